/*
 * Turns, flips or cuts a JPEG by moving its coded blocks, then puts the metadata rules on the
 * outcome and, if asked, codes that as JPEG XL. Each step takes the bytes the one before produced,
 * and an empty array ends the work as a failure. The memory check on the coefficients comes before
 * the file's bytes are read whole.
 */
#include "losslessturns.h"

#include <QCoreApplication>
#include <QFile>

#include "encodememory.h"
#include "failurereasons.h"
#include "imagefile.h"
#include "jpegsegments.h"
#include "jpegturns.h"
#include "jpegxltranscode.h"

namespace {

// The translators' context of the saves' texts.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(LosslessSave)
};

} // namespace

LosslessBytes turnedLosslessBytes(const QString &source, const PictureTurn &turn, const KeptPart &keptFor, bool trim,
                                  MetadataPolicy metadata, bool asJpegXl, bool *partialEdge,
                                  const std::atomic<bool> *cancel, qint64 memoryBudget)
{
    LosslessBytes made;
    // Cleared at the start, so that an early return leaves the caller no old value.
    if (partialEdge)
        *partialEdge = false;
    ImageFile file(source, cancel);
    if (!file.isReadable()) {
        failedToRead(file, &made.result);
        return made;
    }
    // The turn holds the coefficients, as a recode does.
    const qint64 needed = losslessJpegMemoryBytes(file.jpegCoefficientBytes(), asJpegXl);
    // A file without coefficients skips the memory check and is refused by its signature below.
    if (file.jpegCoefficientBytes() > 0 && !file.affords(needed, needed, memoryBudget)) {
        failedToRead(file, &made.result);
        return made;
    }
    QFile input(source);
    const QByteArray original = input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
    if (!original.startsWith("\xff\xd8\xff")) {
        made.result.outcome = SaveResult::Outcome::EncodeFailed;
        made.result.failure = Text::tr("only a JPEG file is turned or cut without loss");
        return made;
    }
    const QSize turned = turnedSize(file.uprightSize(), turn);
    // keptFor is asked in the turned picture's measures: a 4000 by 3000 picture given a quarter
    // turn asks it about 3000 by 4000. A null QRect stands for the whole picture.
    const TurnedJpeg moved = turnedJpeg(original, turn, keptFor ? keptFor(turned) : QRect(), trim);
    made.result.detail = moved.engineText;
    if (moved.bytes.isEmpty()) {
        made.result.outcome = SaveResult::Outcome::EncodeFailed;
        made.result.failure =
            moved.partialEdge
                ? Text::tr("its right or bottom edge holds part of a block, which a turn without loss cannot "
                           "move: trimming that edge turns it")
                : encodingProblemText();
        // Lets the caller tell a refusal that trimming resolves from a plain failure.
        if (partialEdge)
            *partialEdge = moved.partialEdge;
        return made;
    }
    // Taken from the turned file and not from the size worked out above, which knows of no cut or
    // trimmed edge.
    made.result.size = moved.size;
    made.format = OutputFormat::Jpeg;
    // The blocks as the turn wrote them, not searched again for the smallest coding:
    // a turn takes the time of jpegtran's, a search four times that.
    made.bytes = jpegUnderMetadataRules(moved.bytes, metadata, true).bytes;
    if (!made.bytes.isEmpty() && asJpegXl) {
        made.format = OutputFormat::JpegXl;
        made.bytes = jpegXlOfJpeg(made.bytes, &made.result.detail, cancel);
    }
    if (made.bytes.isEmpty()) {
        // The flag counts only when there are no bytes, and a cancelled save carries no failure
        // text.
        const bool cancelled = cancel && cancel->load();
        made.result.outcome = cancelled ? SaveResult::Outcome::Cancelled : SaveResult::Outcome::EncodeFailed;
        made.result.failure = cancelled ? QString() : encodingProblemText();
        return made;
    }
    made.result.outcome = SaveResult::Outcome::Saved;
    made.result.bytes = made.bytes.size();
    return made;
}
