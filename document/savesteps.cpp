#include "savesteps.h"

#include <QCoreApplication>

#include "atomicwrite.h"
#include "failurereasons.h"

bool canSaveAt(const ImageFile &file, QSize target, SaveResult *result)
{
    if (!file.isReadable()) {
        failedToRead(file, result);
        return false;
    }
    if (!canWriteOutputOfSize(target)) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = tooLargeForJpegText();
        return false;
    }
    return true;
}

void failedToRead(const ImageFile &file, SaveResult *result)
{
    result->outcome = SaveResult::Outcome::SourceUnreadable;
    result->failure = file.failureOfOriginal();
    result->detail = file.engineText();
}

ScaledPicture readScaledPicture(const QString &source, const TargetSize &targetFor, SaveResult *result,
                                const std::atomic<bool> *cancel, const EngineUse &use)
{
    ImageFile file(source, cancel);
    const QSize target = file.isReadable() ? targetFor(file.uprightSize()) : QSize();
    if (!canSaveAt(file, target, result))
        return ScaledPicture();
    const ScaledPicture picture = file.readScaled(target, use);
    if (picture.isNull())
        failedToRead(file, result);
    return picture;
}

QByteArray encodedPicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                          SaveResult *result, const std::atomic<bool> *cancel, const EngineUse &use, int colours)
{
    result->size = picture.size();
    if (qMax(picture.size().width(), picture.size().height()) > largestSide(format)) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = QCoreApplication::translate("ImageDocument", "the picture is too large for this format");
        return QByteArray();
    }
    if (!encodeFitsInMemory(format, picture.size())) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = tooLargeToEncodeText(outputFormatName(format), encodeMemoryBytes(format, picture.size()));
        return QByteArray();
    }
    // Side by side in a batch, big encodes take turns; once cancelled, the encode
    // below stops at once.
    const EncodeMemoryHold memory(encodeMemoryBytes(format, picture.size()), cancel);
    const QByteArray encoded = encodePicture(picture, format, quality, metadata, cancel, use, &result->detail, colours);
    if (encoded.isEmpty()) {
        result->outcome = SaveResult::Outcome::WriteFailed;
        result->failure = encodingProblemText();
    }
    return encoded;
}

SaveResult writeBytes(const QByteArray &bytes, QSize size, const QString &destination, const QString &datedAs)
{
    SaveResult result;
    result.size = size;
    int error = 0;
    if (!writeFileAtomically(destination, bytes, &error, datedAs)) {
        result.failure = writeProblemText(error);
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    result.bytes = bytes.size();
    return result;
}
