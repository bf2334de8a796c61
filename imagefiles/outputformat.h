// The file formats the program writes, and how file names and settings name them.
#ifndef FENNICK_OUTPUTFORMAT_H
#define FENNICK_OUTPUTFORMAT_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// In the order the panel and the save dialog list them.
enum class OutputFormat { Jpeg, WebP, Avif, JpegXl };

QList<OutputFormat> outputFormats();

// The file name extensions it is saved under, without the dot, the usual one first:
// "jpg" and "jpeg", "webp", "avif", "jxl".
QStringList outputFormatSuffixes(OutputFormat format);
// Its MIME type, under which the clipboard carries its bytes: "image/jpeg", ...
QString outputFormatMimeType(OutputFormat format);

// Its name for people: "JPEG", "WebP", "AVIF", "JPEG XL".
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
// "jxl"; and back, nothing for an unknown key.
QString outputFormatKey(OutputFormat format);
std::optional<OutputFormat> outputFormatFromKey(const QString &key);

// The format a file name's extension asks for, in any letter case; nothing when it
// names none of these.
std::optional<OutputFormat> outputFormatForFileName(const QString &fileName);

#endif
