#include "widthpictures.h"

#include "scaling.h"

ScaledPicture WidthPictures::at(const QString &path, int width, OutputFormat format, SaveResult *problem,
                                const QImage &source, const FileIdentity &decodedAs, const std::atomic<bool> *cancel,
                                double headroom, const EngineUse &use)
{
    const std::lock_guard<std::mutex> lock(mutex);
    const FileIdentity now = fileIdentity(path);
    const bool sameFile = holdsFile(path, now);
    // A picture held serves every format that takes its size, as a new read does.
    if (sameFile && !picture.isNull() && picture.size().width() == width) {
        if (!canSaveSize(picture.size(), format, problem))
            return ScaledPicture();
        return picture;
    }
    ImageFile file(path, cancel);
    const QSize target = scaledSizeToWidth(file.uprightSize(), width);
    if (!canSaveAt(file, target, format, problem))
        return ScaledPicture();
    if (!(sameFile && decodeServes(target))) {
        // Twice the target reaches the whole picture: a 100-megapixel decode held
        // for the view saves seconds of decoding it again.
        const bool readsWhole = 2 * target.width() >= file.uprightSize().width()
                                || 2 * target.height() >= file.uprightSize().height();
        const bool sourceServes = readsWhole && !source.isNull() && decodedAs.exists && decodedAs == now;
        reduced = sourceServes ? file.pictureFromWhole(source) : ScaledPicture();
        const QSize atLeast = target * 2 * headroom;
        if (reduced.isNull() && affordsRead(file, file.reducedSize(atLeast), encodeCost(format, target), use, problem))
            reduced = file.readReduced(atLeast, use);
    }
    picture = reduced.scaledTo(target, use);
    readFrom = path;
    identity = now;
    fileSize = file.uprightSize();
    if (picture.isNull())
        failedToRead(file, problem);
    return picture;
}

bool WidthPictures::holdsDecodeFor(const QString &path, int width)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (!holdsFile(path, fileIdentity(path)))
        return false;
    return (!picture.isNull() && picture.size().width() == width) || decodeServes(scaledSizeToWidth(fileSize, width));
}

void WidthPictures::keep(const QString &path, const ScaledPicture &kept)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (readFrom == path && !kept.isNull())
        picture = kept;
}

bool WidthPictures::holdsFile(const QString &path, const FileIdentity &now) const
{
    return readFrom == path && identity == now;
}

// Twice the size or more, or the whole picture when that is less; and no more than
// four times, beyond which decoding again costs less than scaling from it.
bool WidthPictures::decodeServes(QSize target) const
{
    const QSize decoded = reduced.size();
    const bool largeEnough = decoded == fileSize
                             || (decoded.width() >= 2 * target.width() && decoded.height() >= 2 * target.height());
    return !reduced.isNull() && largeEnough && decoded.width() <= 4 * target.width();
}
