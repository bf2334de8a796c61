// The file formats the program writes, and how file names and settings name them.
#ifndef FENNICK_OUTPUTFORMAT_H
#define FENNICK_OUTPUTFORMAT_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// In the order the panel, Save Many and the save dialog list them.
enum class OutputFormat { Jpeg, WebP, Avif, JpegXl, Png, PngPalette };

// One format the program writes and what goes with it: the one list the panel, Save
// Many, fennick-batch and the save dialogs are made from, so that another format is
// one more entry.
struct OutputFormatEntry
{
    OutputFormat format;
    // For settings and command lines.
    const char *key;
    // For people, in English; outputFormatName() translates it.
    const char *name;
    // Extensions without the dot, the usual first.
    QStringList suffixes;
    // The longest side a file can hold.
    int largestSide;
    // Whether a file keeps the picture's transparency (else it is flattened onto white).
    bool holdsTransparency;
    // Whether its pixels are exactly the picture's, whatever the quality.
    bool lossless;
    // The largest picture whose estimate is counted before a command returns: a few
    // tens of milliseconds of encoding (fennick-bench formats).
    qint64 quickEncodePixels;
};

const QList<OutputFormatEntry> &outputFormatEntries();
const OutputFormatEntry &outputFormatEntry(OutputFormat format);
QList<OutputFormat> outputFormats();
bool holdsTransparency(OutputFormat format);

// The file name extensions it is saved under, without the dot, the usual one first:
// "jpg" and "jpeg", "webp", "avif", "jxl", "png".
QStringList outputFormatSuffixes(OutputFormat format);
// Its MIME type, under which the clipboard carries its bytes: "image/jpeg", ...
QString outputFormatMimeType(OutputFormat format);

// Its name for people, translated: "JPEG", "WebP", "AVIF", "JPEG XL", "PNG", "PNG,
// reduced colours".
QString outputFormatName(OutputFormat format);

// The longest side a file of that format can hold: JPEG's 65500, WebP's 16383.
int largestSide(OutputFormat format);

// The longest side of any picture the program makes: JPEG's limit, the default
// format's, and so the width box's.
constexpr int largestOutputSide = 65500;
// Whether a picture of size may be made for any output: within the memory limit
// and no side beyond largestOutputSide.
bool canWriteOutputOfSize(QSize size);

// A short lower-case key for settings and command lines: "jpeg", "webp", "avif",
// "jxl", "png", "png-palette"; and back, nothing for an unknown key.
QString outputFormatKey(OutputFormat format);
std::optional<OutputFormat> outputFormatFromKey(const QString &key);

// The format a file name's extension asks for, in any letter case, the first of the
// list that takes it; nothing when it names none of these.
std::optional<OutputFormat> outputFormatForFileName(const QString &fileName);

#endif
