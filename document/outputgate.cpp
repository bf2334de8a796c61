/*
 * Decides which bytes of a save may be written, then writes them. gatedBytes compares the new file
 * with its original and answers with the new bytes, a sifted copy of the original, or none, with
 * the reason in its kind; writeGated puts that answer at a destination or in a waiting file. Empty
 * bytes are the signal between the two that nothing is to be written.
 */
#include "outputgate.h"

#include <QFile>
#include <QFileInfo>

#include "siftedoriginal.h"

Q_LOGGING_CATEGORY(lcOutputGate, "fennick.output", QtWarningMsg)

namespace {

// Words for the debug log. The switch has no default, so a compiler can warn when a new kind is
// left out.
const char *kindName(GatedBytes::Kind kind)
{
    switch (kind) {
    case GatedBytes::Kind::NewFile:
        return "the new file";
    case GatedBytes::Kind::SiftedOriginal:
        return "the original, sifted";
    case GatedBytes::Kind::NewFileForCopy:
        return "the new file for a copy";
    case GatedBytes::Kind::Larger:
    case GatedBytes::Kind::NotSmaller:
    case GatedBytes::Kind::OriginalGone:
        break;
    }
    return "nothing";
}

// Works on a copy of the half-filled answer: suffix and date stay, the bytes go.
GatedBytes nothing(GatedBytes gated, GatedBytes::Kind kind)
{
    gated.kind = kind;
    gated.bytes.clear();
    return gated;
}

} // namespace

GatedBytes gatedBytes(const GateRequest &request)
{
    GatedBytes gated;
    gated.bytes = request.bytes;
    gated.suffix = request.suffix;
    gated.datedAs = request.keepDate ? request.original : QString();
    // With no new bytes, no original or no size rule there is nothing to compare, and the answer
    // keeps its first kind, NewFile.
    if (request.bytes.isEmpty() || request.original.isEmpty() || request.ifNotSmaller == IfNotSmaller::WriteIt)
        return gated;
    // A size given with the request wins, and the check for a changed original below uses the same
    // figure.
    const qint64 originalBytes = request.originalBytes >= 0 ? request.originalBytes : QFileInfo(request.original).size();
    const qint64 newBytes = request.bytes.size();
    switch (request.ifNotSmaller) {
    case IfNotSmaller::WriteIt:
        return gated;
    case IfNotSmaller::RefuseLarger:
        // Equal sizes pass here, 500 against 500 bytes, while RefuseNotSmaller and Skip refuse
        // them.
        return newBytes > originalBytes ? nothing(gated, GatedBytes::Kind::Larger) : gated;
    case IfNotSmaller::RefuseNotSmaller:
    case IfNotSmaller::Skip:
        return newBytes >= originalBytes ? nothing(gated, GatedBytes::Kind::NotSmaller) : gated;
    case IfNotSmaller::CopyOriginal:
        break;
    }
    if (newBytes < originalBytes)
        return gated;
    QFile file(request.original);
    const QByteArray original = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // An original that cannot be opened reads as empty and ends here too; a size other than the
    // one compared means it has changed.
    if (original.isEmpty() || original.size() != originalBytes)
        return nothing(gated, GatedBytes::Kind::OriginalGone);
    const QByteArray sifted = siftedOriginal(original, request.metadata);
    if (sifted.isEmpty()) {
        gated.kind = GatedBytes::Kind::NewFileForCopy;
        return gated;
    }
    gated.kind = GatedBytes::Kind::SiftedOriginal;
    gated.bytes = sifted;
    gated.suffix = request.originalSuffix.isEmpty() ? QFileInfo(request.original).suffix() : request.originalSuffix;
    return gated;
}

GateOutcome writeGated(const GatedBytes &gated, const GatePlace &place)
{
    GateOutcome outcome;
    if (gated.bytes.isEmpty())
        return outcome;
    if (!place.destination.isEmpty()) {
        outcome.written = writeFileAtomically(place.destination, gated.bytes, &outcome.error, gated.datedAs,
                                              FileMark::MadeByFennick);
    } else {
        // The caller receives ownership through the outcome, even when the write failed.
        outcome.waiting = std::make_unique<WaitingFile>(place.folder, gated.bytes, gated.datedAs, FileMark::MadeByFennick);
        outcome.written = outcome.waiting->isWritten();
        outcome.error = outcome.waiting->error();
    }
    if (outcome.written)
        qCDebug(lcOutputGate).noquote() << "written:" << (place.destination.isEmpty() ? place.folder : place.destination)
                                        << kindName(gated.kind) << gated.bytes.size() << "bytes";
    return outcome;
}
