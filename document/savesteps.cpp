/*
 * Carries a save from source file to written file, noting in a SaveResult why it stopped. Sizes
 * and memory are checked before the decode, so a picture that cannot be saved costs no reading.
 * encodedPicture then takes the picture that was read, and writeBytes passes the encoded bytes
 * through the gate. A null picture or empty bytes tell the caller to stop and look at the result.
 */
#include "savesteps.h"

#include "failurereasons.h"

namespace {

void tooLargeToSave(OutputFormat format, SaveResult *result)
{
    result->outcome = SaveResult::Outcome::EncodeFailed;
    result->failure = tooLargeToSaveText(outputFormatName(format));
    result->reasonKey = QStringLiteral("too-large");
}

bool fitsTheFormat(QSize size, OutputFormat format)
{
    return qMax(size.width(), size.height()) <= largestSide(format);
}

} // namespace

bool canSaveAt(const ImageFile &file, QSize target, OutputFormat format, SaveResult *result)
{
    // Readability comes first: an unreadable file has no usable size, and would otherwise be
    // reported as too large.
    if (!file.isReadable()) {
        failedToRead(file, result);
        return false;
    }
    return canSaveSize(target, format, result);
}

bool canSaveSize(QSize size, OutputFormat format, SaveResult *result)
{
    if (!canWriteOutputOfSize(size) || !fitsTheFormat(size, format)) {
        tooLargeToSave(format, result);
        return false;
    }
    return true;
}

// A read stopped by its flag is no fault of the file's.
void failedToRead(const ImageFile &file, SaveResult *result)
{
    // Asked before the file's problem, so that a stopped read carries no failure text to show the
    // user.
    if (file.wasCancelled()) {
        result->outcome = SaveResult::Outcome::Cancelled;
        result->failure.clear();
        return;
    }
    result->outcome = SaveResult::Outcome::SourceUnreadable;
    result->failure = file.failureOfOriginal();
    result->reasonKey = readProblemKey(file.problem());
    result->readProblem = file.problem();
    result->detail = file.engineText();
}

qint64 encodeCost(OutputFormat format, QSize size)
{
    // An encode beyond the encoders' own limit is refused in their words.
    return encodeFitsInMemory(format, size) ? encodeMemoryBytes(format, size) : 0;
}

bool affordsRead(ImageFile &file, QSize target, qint64 encodeBytes, const EngineUse &use, SaveResult *result)
{
    // The decode and the encode after it are counted together, so a read is refused when only the
    // encode would exceed the budget. The reason is then taken from file by failedToRead.
    if (file.affords(file.decodingBytes(false), file.readMemoryBytes(false, target) + encodeBytes, use.memoryBudget))
        return true;
    failedToRead(file, result);
    return false;
}

ScaledPicture readScaledPicture(const QString &source, const TargetSize &targetFor, OutputFormat format,
                                SaveResult *result, const std::atomic<bool> *cancel, const EngineUse &use)
{
    // Holds targetFor by reference, which is enough because shapeFor is used only during this
    // call.
    const ShapeFor shapeFor = [&targetFor](QSize upright) { return PictureShape::ofSize(targetFor(upright)); };
    return readShapedPicture(source, shapeFor, format, result, cancel, use);
}

ScaledPicture readShapedPicture(const QString &source, const ShapeFor &shapeFor, OutputFormat format,
                                SaveResult *result, const std::atomic<bool> *cancel, const EngineUse &use)
{
    ImageFile file(source, cancel);
    // An unreadable file gets an empty shape without shapeFor being called; canSaveAt below then
    // reports the read failure before it looks at the size.
    const PictureShape shape = file.isReadable() ? shapeFor(file.uprightSize()) : PictureShape();
    // The finished size and shape.scaled are checked separately, since one within the limits does
    // not prove that the other is.
    if (!canSaveAt(file, shape.outputSize(), format, result) || !canSaveSize(shape.scaled, format, result))
        return ScaledPicture();
    if (!affordsRead(file, uprightReadSize(shape), encodeCost(format, shape.outputSize()), use, result))
        return ScaledPicture();
    const ScaledPicture picture = file.readShaped(shape, use);
    if (picture.isNull())
        failedToRead(file, result);
    return picture;
}

QByteArray encodedPicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                          SaveResult *result, const std::atomic<bool> *cancel, const EngineUse &use, int colours)
{
    result->size = picture.size();
    // Checked here as well because pictures also arrive without readShapedPicture, as the batch's
    // shared decode does.
    if (!fitsTheFormat(picture.size(), format)) {
        tooLargeToSave(format, result);
        return QByteArray();
    }
    // This is where a size that encodeCost counted as 0 is turned down, with a text that states
    // the memory needed.
    if (!encodeFitsInMemory(format, picture.size())) {
        result->outcome = SaveResult::Outcome::EncodeFailed;
        result->failure = tooLargeToEncodeText(outputFormatName(format), encodeMemoryBytes(format, picture.size()));
        result->reasonKey = QStringLiteral("too-large");
        return QByteArray();
    }
    // Side by side in a batch, big encodes take turns; once cancelled, the encode
    // below stops at once.
    const EncodeMemoryHold memory(encodeMemoryBytes(format, picture.size()), cancel);
    const QByteArray encoded = encodePicture(picture, format, quality, metadata, cancel, use, &result->detail, colours);
    // Empty bytes are the only sign of failure, so the flag is read afterwards to tell a stopped
    // encode from a failed one. cancel may be null.
    if (encoded.isEmpty()) {
        const bool cancelled = cancel && cancel->load();
        result->outcome = cancelled ? SaveResult::Outcome::Cancelled : SaveResult::Outcome::EncodeFailed;
        result->failure = cancelled ? QString() : encodingProblemText();
    }
    return encoded;
}

SaveResult writeBytes(const GateRequest &request, QSize size, const QString &destination)
{
    // Starts as WriteFailed, the default outcome, so the paths for a vanished original and a
    // failed write set only the text.
    SaveResult result;
    result.size = size;
    const GatedBytes gated = gatedBytes(request);
    switch (gated.kind) {
    case GatedBytes::Kind::Larger:
        result.outcome = SaveResult::Outcome::DoesNotFit;
        result.bytes = request.bytes.size();
        return result;
    case GatedBytes::Kind::NotSmaller:
        result.outcome = SaveResult::Outcome::NotSmaller;
        result.failure = alreadySmallestText();
        return result;
    case GatedBytes::Kind::OriginalGone:
        result.failure = readProblemText(ReadProblem::Gone, true);
        return result;
    case GatedBytes::Kind::NewFile:
    case GatedBytes::Kind::SiftedOriginal:
    case GatedBytes::Kind::NewFileForCopy:
        break;
    }
    const GateOutcome written = writeGated(gated, {destination, QString()});
    if (!written.written) {
        result.failure = writeProblemText(written.error);
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    // Counts the gate's bytes, not the request's, as the gate may have chosen others to write.
    result.bytes = gated.bytes.size();
    return result;
}
