/*
 * Turns the results of a batch into JSON put together by hand, one object to a line, for a single
 * file or for the whole run. Fixed keys are joined with values from small helpers, and paths and
 * messages all end in jsonString(), where the escaping is done. That function works on bytes
 * rather than on QString, so a file name that is no valid UTF-8 keeps its bytes. Outcomes are
 * reduced to a few fixed words, and the totals are counted by the same words, so the file lines
 * and the totals agree. No state is kept between calls.
 */
#include "batchjson.h"

#include <QFile>
#include <QFileInfo>

#include "batchreport.h"
#include "outputformat.h"

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when what is there
// is not one: a stray or overlong byte, a surrogate, beyond U+10FFFF, cut short.
int utf8SequenceAt(const QByteArray &text, qsizetype at)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails the
    // tests below without a length check of its own.
    const auto byte = [&](qsizetype i) { return i < text.size() ? uchar(text.at(i)) : 0; };
    const auto continues = [&](qsizetype i) { return (byte(i) & 0xc0) == 0x80; };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    // Starts at c2 because c0 and c1 could only begin overlong forms.
    if (lead >= 0xc2 && lead <= 0xdf)
        return continues(at + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        const uchar second = byte(at + 1);
        // The second byte alone decides here: after e0 a value below a0 would be overlong, and
        // after ed one above 9f would be a surrogate.
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f))
            return 0;
        return continues(at + 1) && continues(at + 2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        const uchar second = byte(at + 1);
        // The same for four bytes: f0 with less than 90 is overlong, f4 with more than 8f lies
        // beyond U+10FFFF.
        if ((lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
            return 0;
        return continues(at + 1) && continues(at + 2) && continues(at + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

QByteArray jsonString(const QByteArray &bytes)
{
    QByteArray json;
    // Room for the text and its two quotes when nothing needs escaping; escapes make it grow.
    json.reserve(bytes.size() + 2);
    json += '"';
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = utf8SequenceAt(bytes, at);
        const uchar c = uchar(bytes.at(at));
        if (length == 0) {
            json += "\\udc" + QByteArray::number(c, 16).rightJustified(2, '0');
            ++at;
            continue;
        }
        if (c == '"' || c == '\\')
            json += '\\' + QByteArray(1, char(c));
        else if (c == '\n')
            json += "\\n";
        else if (c == '\t')
            json += "\\t";
        else if (c == '\r')
            json += "\\r";
        else if (c < 0x20 || c == 0x7f)
            json += "\\u00" + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            json += bytes.mid(at, length);
        // Moves past the whole character. The escapes above are all for single bytes, whose length
        // is 1.
        at += length;
    }
    json += '"';
    return json;
}

namespace {

QByteArray jsonText(const QString &text)
{
    // A null QString becomes the JSON null, an empty one the string "". Callers pass QString()
    // where they mean that there is no value.
    return text.isNull() ? QByteArrayLiteral("null") : jsonString(text.toUtf8());
}

QByteArray jsonNumber(qint64 number)
{
    return QByteArray::number(number);
}

// {"bytes":..,"width":..,"height":..}; the sides null for an empty size.
QByteArray jsonFile(qint64 bytes, QSize size)
{
    // One missing side is enough to make both null, as QSize counts as empty when either is 0 or
    // less.
    const bool known = !size.isEmpty();
    return "{\"bytes\":" + jsonNumber(bytes) + ",\"width\":" + (known ? jsonNumber(size.width()) : "null")
           + ",\"height\":" + (known ? jsonNumber(size.height()) : "null") + '}';
}

// The format of the file at path, by its extension: the key of a format the program
// writes, else the extension in lower case (a copied original of another type).
QString formatOfFile(const QString &path)
{
    // Reduced colours are a way of writing PNG, not another file type, so the key is plain PNG's
    // in both cases.
    if (const std::optional<OutputFormat> format = outputFormatForFileName(path))
        return outputFormatKey(*format == OutputFormat::PngPalette ? OutputFormat::Png : *format);
    // A copied "scan.TIFF" gives "tiff".
    return QFileInfo(path).suffix().toLower();
}

// The quality a file was encoded at; nothing for a copy and for pixels kept as they are.
std::optional<int> qualityOf(const BatchFileResult &file, const BatchOptions &options)
{
    // With no quality used in the encoding, the number in the result would mislead, so it is left
    // out.
    if (!file.saved() || file.copiedOriginal || options.lossless || outputFormatEntry(options.format).lossless)
        return std::nullopt;
    return file.quality;
}

} // namespace

QString statusWord(const BatchFileResult &file)
{
    switch (file.outcome) {
    case BatchFileResult::Outcome::Saved:
        return file.copiedOriginal ? QStringLiteral("copied") : QStringLiteral("saved");
    case BatchFileResult::Outcome::SkippedAsTaken:
    case BatchFileResult::Outcome::SkippedAsLarger:
        return QStringLiteral("skipped");
    case BatchFileResult::Outcome::Unreadable:
    case BatchFileResult::Outcome::DoesNotFit:
    case BatchFileResult::Outcome::EncodeFailed:
    case BatchFileResult::Outcome::WriteFailed:
    case BatchFileResult::Outcome::Cancelled:
        break;
    }
    // What is neither saved nor skipped counts as failed, a cancelled file included.
    return QStringLiteral("failed");
}

QString reasonWord(const BatchFileResult &file)
{
    // Tested first, so a saved file never shows a reason other than that of a copy.
    if (file.saved())
        return file.copiedOriginal ? QStringLiteral("not-smaller") : QString();
    // A key set for the file is more exact than its outcome, so it goes before the general words
    // below.
    if (!file.reasonKey.isEmpty())
        return file.reasonKey;
    switch (file.outcome) {
    case BatchFileResult::Outcome::Saved:
        break;
    case BatchFileResult::Outcome::SkippedAsTaken:
        return QStringLiteral("name-taken");
    case BatchFileResult::Outcome::SkippedAsLarger:
        return QStringLiteral("not-smaller");
    case BatchFileResult::Outcome::Unreadable:
        return QStringLiteral("unreadable");
    case BatchFileResult::Outcome::DoesNotFit:
        return QStringLiteral("does-not-fit");
    case BatchFileResult::Outcome::EncodeFailed:
        return QStringLiteral("encode-failed");
    case BatchFileResult::Outcome::WriteFailed:
        return QStringLiteral("write-failed");
    case BatchFileResult::Outcome::Cancelled:
        return QStringLiteral("cancelled");
    }
    return QString();
}

QByteArray jsonPath(const QString &path, const QByteArray &ownName)
{
    // Encoding the text back would not give the real name of a file whose name is no valid text,
    // so its own bytes are used when there are any.
    return jsonString(ownName.isEmpty() ? QFile::encodeName(path) : ownName);
}

QByteArray jsonFileLine(const BatchFileResult &file, const BatchOptions &options)
{
    const bool written = file.saved();
    const QString reason = reasonWord(file);
    const std::optional<int> quality = qualityOf(file, options);
    QByteArray line = "{\"type\":\"file\",\"source\":" + jsonPath(file.source, file.sourceName);
    line += ",\"output\":" + (file.output.isEmpty() ? QByteArrayLiteral("null") : jsonPath(file.output));
    line += ",\"status\":" + jsonText(statusWord(file));
    // An empty reason is made a null one, so that the line has null and not "".
    line += ",\"reason\":" + jsonText(reason.isEmpty() ? QString() : reason);
    line += ",\"message\":" + jsonText(reason.isEmpty() ? QString() : batchSavingText(file));
    line += ",\"before\":" + jsonFile(file.sourceBytes, file.sourceSize);
    // A file not written has null here as a whole, while one written with an unknown size still
    // has its bytes.
    line += ",\"after\":" + (written ? jsonFile(file.outputBytes, file.outputSize) : QByteArrayLiteral("null"));
    line += ",\"format\":" + jsonText(written ? formatOfFile(file.output) : QString());
    line += ",\"quality\":" + (quality ? jsonNumber(*quality) : QByteArrayLiteral("null"));
    line += ",\"milliseconds\":" + jsonNumber(file.milliseconds) + '}';
    return line;
}

QByteArray jsonTotalsLine(const BatchResult &result, qint64 milliseconds, bool dryRun)
{
    // Has to hold every word statusWord() can return, as indexOf() gives -1 for a missing one and
    // that is no valid index below. The order is also the order of the keys in the line.
    const QStringList statuses = {QStringLiteral("saved"), QStringLiteral("copied"), QStringLiteral("skipped"),
                                  QStringLiteral("failed")};
    QList<int> counts(statuses.size());
    for (const BatchFileResult &file : result.files)
        ++counts[statuses.indexOf(statusWord(file))];
    QByteArray line = "{\"type\":\"totals\",\"files\":" + jsonNumber(result.files.size());
    for (int status = 0; status < statuses.size(); ++status)
        line += ",\"" + statuses.at(status).toLatin1() + "\":" + jsonNumber(counts.at(status));
    line += ",\"before\":{\"bytes\":" + jsonNumber(result.bytesBefore()) + '}';
    line += ",\"after\":{\"bytes\":" + jsonNumber(result.bytesAfter()) + '}';
    line += ",\"milliseconds\":" + jsonNumber(milliseconds);
    line += ",\"dryRun\":" + QByteArray(dryRun ? "true" : "false") + '}';
    return line;
}
