#include "filesaves.h"

#include "widthpictures.h"

SaveResult saveFileShorterSide450(const QString &source, const QString &destination, MetadataPolicy metadata,
                                  OutputFormat format)
{
    SaveResult result;
    const QByteArray bytes = shorterSide450Bytes(source, metadata, &result, format);
    if (bytes.isEmpty())
        return result;
    GateRequest request;
    request.bytes = bytes;
    request.suffix = outputFormatSuffixes(format).first();
    request.original = source;
    request.metadata = metadata;
    return writeBytes(request, result.size, destination);
}

QByteArray shorterSide450Bytes(const QString &source, MetadataPolicy metadata, SaveResult *problem,
                               OutputFormat format)
{
    return scaledBytes(source, shorterSideSaveSize, shorterSideSaveQuality, metadata, problem, format);
}

QByteArray scaledBytes(const QString &source, const TargetSize &targetFor, int quality, MetadataPolicy metadata,
                       SaveResult *problem, OutputFormat format, const EngineUse &use, int colours,
                       const std::atomic<bool> *cancel)
{
    const ShapeFor shapeFor = [&targetFor](QSize upright) { return PictureShape::ofSize(targetFor(upright)); };
    return shapedBytes(source, shapeFor, quality, metadata, problem, format, use, colours, cancel);
}

QByteArray shapedBytes(const QString &source, const ShapeFor &shapeFor, int quality, MetadataPolicy metadata,
                       SaveResult *problem, OutputFormat format, const EngineUse &use, int colours,
                       const std::atomic<bool> *cancel)
{
    const auto readAndEncode = [&](const EngineUse &engineUse, SaveResult *result) {
        const ScaledPicture picture = readShapedPicture(source, shapeFor, format, result, cancel, engineUse);
        return picture.isNull() ? QByteArray()
                                : encodedPicture(picture, format, quality, metadata, result, cancel, engineUse, colours);
    };
    // A JPEG encoded once on one core is encoded as the file is read, without a
    // copy of the picture in between: a small photo's save takes a twentieth less.
    // Should that fail, the picture is read first, as any other, which tells a
    // damaged file from a failed encode and says which.
    if (format == OutputFormat::Jpeg && use.threads == 1 && !use.progressiveTrial) {
        EngineUse asEncoded = use;
        asEncoded.streamed = true;
        SaveResult streamedProblem;
        const QByteArray bytes = readAndEncode(asEncoded, &streamedProblem);
        if (!bytes.isEmpty() || streamedProblem.outcome == SaveResult::Outcome::Cancelled) {
            *problem = streamedProblem;
            return bytes;
        }
    }
    return readAndEncode(use, problem);
}

// The search reads the file itself; what it decodes serves no command after it.
UnderSizeResult fileUnderSize(const QString &source, int width, qint64 limitBytes, MetadataPolicy metadata,
                              OutputFormat format, const EngineUse &use, const std::atomic<bool> *cancel)
{
    WidthPictures pictures;
    return UnderSizeSearch(pictures, source, metadata, use).find(width, limitBytes, format, cancel);
}
