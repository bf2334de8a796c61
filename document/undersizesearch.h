// Save Under Size's search: the file of the highest quality, or else of the widest
// picture, that fits a size in bytes.
#ifndef FENNICK_UNDERSIZESEARCH_H
#define FENNICK_UNDERSIZESEARCH_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>

#include "decodedimagecache.h"
#include "encoding.h"
#include "imageengine.h"
#include "outputformat.h"
#include "savesteps.h"
#include "shaping.h"

class WidthPictures;

// What the search found: the file, as it is to be written, or why there is none.
struct UnderSizeResult
{
    SaveResult saved; // the picture's size and bytes, outcome Saved, once found
    int quality = 0;
    int encodes = 0;  // how many encodes it took to find
    QByteArray bytes; // the file found
};

class UnderSizeSearch
{
public:
    constexpr static int lowestQuality = 20;
    constexpr static int highestQuality = 95;
    constexpr static int shrinkingQuality = 75;
    constexpr static int narrowestWidth = 16;
    enum class Step { Quality, Width };
    // Told of each quality or width before it is tried.
    using Trying = std::function<void(Step step, int value)>;

    // Searches the file at path through pictures, which keeps what the search made
    // for the commands that follow it; the file's metadata leaves as policy says,
    // and it is read and encoded as use allows.
    UnderSizeSearch(WidthPictures &pictures, const QString &path, MetadataPolicy policy, const EngineUse &use = {});
    // A whole decode of the file already held, decoded when the file was as
    // decodedAs says, to scale from instead of decoding again.
    void useWholeDecode(const QImage &whole, const FileIdentity &decodedAs);

    // Each picture turned and cut as shapeAt gives for its width (the width shown),
    // as Save Current Size makes it.
    void useShapes(std::function<PictureShape(int width)> shapeAt);

    // At width, the highest quality from 20 to 95 whose file in format takes at most
    // limitBytes; when none does, the largest width at which quality 75 does. Higher
    // qualities give files larger than the photo for little gain. trying is told of
    // each quality or width before it is tried; once cancel is set, the search stops
    // before its next encode, Cancelled.
    UnderSizeResult find(int width, qint64 limitBytes, OutputFormat format, const std::atomic<bool> *cancel = nullptr,
                         const Trying &trying = {});

private:
    ScaledPicture pictureAt(int width, OutputFormat format, SaveResult *problem, const std::atomic<bool> *cancel,
                            double headroom) const;
    QByteArray encoded(const ScaledPicture &picture, OutputFormat format, int quality,
                       const std::atomic<bool> *cancel) const;

    WidthPictures &pictures;
    const QString path;
    const MetadataPolicy metadata;
    const EngineUse use;
    QImage whole;
    FileIdentity wholeDecodedAs;
    std::function<PictureShape(int width)> shapes;
};

#endif
