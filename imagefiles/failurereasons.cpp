/*
 * Turns system error numbers and read problems into short translated reasons for the user, and
 * read problems also into fixed keys. A failed read takes two steps: its error number is sorted
 * into a ReadProblem, and that into a text, with the number still needed where no problem of ours
 * fits. A failed write goes from number to text in one step. The reasons start in lower case, so
 * they can follow a colon as in cannotEstimateText. Nothing is shared between calls.
 */
#include "failurereasons.h"

#include "sizetexts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cerrno>

namespace {

// The translators' context of this file's texts.
struct Text
{
    // Gives the struct a static tr() with this context. Translations are looked up by it, so
    // another name here would leave the existing ones unfound.
    Q_DECLARE_TR_FUNCTIONS(FailureReasons)
};

// The system's own words, for errors without words of ours; Qt's call for them is
// safe on the worker threads that read and write files.
QString systemText(int errorNumber)
{
    QString text = qt_error_string(errorNumber);
    // Matches the lower-case start of our own texts; the check keeps text[0] off an empty string.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

ReadProblem readProblemForError(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    // A part of the path that should be a folder is not one, so the file cannot be there either.
    case ENOTDIR:
        return ReadProblem::Gone;
    case EACCES:
    case EPERM:
        return ReadProblem::NotPermitted;
    default:
        // The number itself is lost here: pass it on to readProblemText, which needs it for the
        // system's words.
        return ReadProblem::Other;
    }
}

QString readProblemText(ReadProblem problem, bool original, int errorNumber)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // ReadProblem without a text. Only Other leaves the switch, and only it uses errorNumber.
    switch (problem) {
    case ReadProblem::None:
        return QString();
    case ReadProblem::Gone:
        return original ? Text::tr("the original is gone") : Text::tr("the file is gone");
    case ReadProblem::NameNotText:
        return original ? Text::tr("the original's name is not valid UTF-8: Save Many reads it from its folder")
                        : Text::tr("its name is not valid UTF-8: Save Many reads it from its folder");
    case ReadProblem::NotPermitted:
        return original ? Text::tr("you may not read the original") : Text::tr("you may not read this file");
    case ReadProblem::NotAFile:
        return original ? Text::tr("the original is no longer a file") : Text::tr("it is not a file");
    case ReadProblem::NotAnImage:
        return original ? Text::tr("the original is no longer an image this program can read")
                        : Text::tr("it is not an image this program can read");
    case ReadProblem::Damaged:
        return original ? Text::tr("the original is damaged") : Text::tr("the file is damaged");
    case ReadProblem::TooLarge:
        return Text::tr("the picture is too large to open");
    case ReadProblem::EngineMissing:
        return Text::tr("the image engine did not start");
    case ReadProblem::Refused:
        return Text::tr("it is not a photo this program reads");
    case ReadProblem::Cancelled:
        return Text::tr("it was stopped");
    case ReadProblem::Other:
        break;
    }
    // An open may fail without a system error (the number 0), which has no words.
    if (errorNumber == 0)
        return original ? Text::tr("the original could not be read") : Text::tr("it could not be read");
    return systemText(errorNumber);
}

// Unlike readProblemText, the same in every language and for originals and other files alike, so
// these words must not be translated.
QString readProblemKey(ReadProblem problem)
{
    switch (problem) {
    case ReadProblem::None:
        return QString();
    case ReadProblem::Gone:
        return QStringLiteral("gone");
    case ReadProblem::NameNotText:
        return QStringLiteral("name-not-text");
    case ReadProblem::NotPermitted:
        return QStringLiteral("not-permitted");
    case ReadProblem::NotAFile:
        return QStringLiteral("not-a-file");
    case ReadProblem::NotAnImage:
        return QStringLiteral("not-an-image");
    case ReadProblem::Damaged:
        return QStringLiteral("damaged");
    case ReadProblem::TooLarge:
        return QStringLiteral("too-large");
    case ReadProblem::EngineMissing:
        return QStringLiteral("engine-missing");
    case ReadProblem::Refused:
        return QStringLiteral("refused");
    case ReadProblem::Cancelled:
        return QStringLiteral("cancelled");
    case ReadProblem::Other:
        break;
    }
    return QStringLiteral("unreadable");
}

QString writeProblemText(int errorNumber)
{
    switch (errorNumber) {
    case EROFS:
        return Text::tr("the folder is read-only");
    case EACCES:
    case EPERM:
        return Text::tr("you may not write in this folder");
    case ENOSPC:
    // A used-up quota reads as a full disk, though others may still have room on it.
    case EDQUOT:
        return Text::tr("the disk is full");
    case EFBIG:
        return Text::tr("the file is too large for this disk");
    // When writing, a missing path means its folder, since the file itself need not exist yet;
    // readProblemForError takes the same numbers as a missing file.
    case ENOENT:
    case ENOTDIR:
        return Text::tr("the folder does not exist");
    case EISDIR:
        return Text::tr("a folder has that name");
    case ENAMETOOLONG:
        return Text::tr("the name is too long");
    case 0:
        return Text::tr("it could not be written");
    default:
        return systemText(errorNumber);
    }
}

QString tooLargeToSaveText(const QString &formatName)
{
    return Text::tr("the picture is too large to save as %1").arg(formatName);
}

QString tooLargeToEncodeText(const QString &formatName, qint64 memoryBytes)
{
    return Text::tr("the picture is too large to save as %1: it would need %2 of memory")
        .arg(formatName, byteSizeText(memoryBytes));
}

QString tooLargeToEstimateText(const QString &formatName, qint64 pixels, qint64 limitPixels)
{
    const QLocale locale;
    const auto megapixels = [&locale](double value, int decimals) { return locale.toString(value / 1e6, 'f', decimals); };
    // Whole megapixels, but where they would read the same, as just over the limit can.
    int decimals = 0;
    // Compares the texts as shown, rounding included. 100,400,000 pixels against 100,000,000 both
    // read 100, so one decimal is added: 100.4 and 100.0. It ends at two decimals even if they
    // still match, as for 100,001,000 pixels.
    while (decimals < 2 && megapixels(pixels, decimals) == megapixels(limitPixels, decimals))
        ++decimals;
    return Text::tr("%1: too large to estimate (%2 MP; limit %3 MP)")
        .arg(formatName, megapixels(pixels, decimals), megapixels(limitPixels, decimals));
}

QString cannotEstimateText(const QString &formatName, const QString &reason)
{
    // Both are filled in by one arg call, so a "%1" or "%2" inside formatName or reason is not
    // taken for a place to fill.
    return Text::tr("%1: cannot estimate: %2").arg(formatName, reason);
}

QString encodingProblemText()
{
    // The engine's own words are left out here; encodePicture hands them over through its
    // engineText.
    return Text::tr("the image engine could not encode the picture");
}

QString damagedColourProfileText()
{
    return Text::tr("its colour profile is damaged: a JPEG XL file that rebuilds it cannot be made");
}

QString alreadySmallestText()
{
    return Text::tr("it is already as small as Fennick can make it");
}

QString losslessOnlyJpegAndPngText()
{
    return Text::tr("a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG files");
}
