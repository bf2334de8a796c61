#include "failurereasons.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FailureReasons", text);
}

// The system's own words, for errors without words of ours.
QString systemText(int errorNumber)
{
    QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

ReadProblem readProblemForError(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return ReadProblem::Gone;
    case EACCES:
    case EPERM:
        return ReadProblem::NotPermitted;
    default:
        return ReadProblem::Other;
    }
}

QString readProblemText(ReadProblem problem, bool original, int errorNumber)
{
    switch (problem) {
    case ReadProblem::None:
        return QString();
    case ReadProblem::Gone:
        return original ? tr("the original is gone") : tr("the file is gone");
    case ReadProblem::NotPermitted:
        return original ? tr("you may not read the original") : tr("you may not read this file");
    case ReadProblem::NotAFile:
        return original ? tr("the original is no longer a file") : tr("it is not a file");
    case ReadProblem::NotAnImage:
        return original ? tr("the original is no longer an image this program can read")
                        : tr("it is not an image this program can read");
    case ReadProblem::Damaged:
        return original ? tr("the original is damaged") : tr("the file is damaged");
    case ReadProblem::TooLarge:
        return tr("the picture is too large to open");
    case ReadProblem::EngineMissing:
        return tr("the image engine did not start");
    case ReadProblem::Refused:
        return tr("it is not a photo this program reads");
    case ReadProblem::Cancelled:
        return tr("it was stopped");
    case ReadProblem::Other:
        break;
    }
    return systemText(errorNumber);
}

QString writeProblemText(int errorNumber)
{
    switch (errorNumber) {
    case EROFS:
        return tr("the folder is read-only");
    case EACCES:
    case EPERM:
        return tr("you may not write in this folder");
    case ENOSPC:
    case EDQUOT:
        return tr("the disk is full");
    case EFBIG:
        return tr("the file is too large for this disk");
    case ENOENT:
    case ENOTDIR:
        return tr("the folder does not exist");
    case EISDIR:
        return tr("a folder has that name");
    case ENAMETOOLONG:
        return tr("the name is too long");
    case 0:
        return tr("it could not be written");
    default:
        return systemText(errorNumber);
    }
}

QString tooLargeForJpegText()
{
    return tr("the picture is too large to save as JPEG");
}

QString encodingProblemText()
{
    return tr("the image engine could not encode the picture");
}

QString losslessOnlyJpegAndPngText()
{
    return tr("a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG files");
}
