// ImageFile's reading of the formats the engine does not read, through Qt's readers.
#include "imagefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <cerrno>

#include <unistd.h>

#include "filestructure.h"
#include "formatpolicy.h"

// Formats the engine lacks or does not trust (BMP, ICO, XPM, PBM and others).
bool ImageFile::openThroughQt()
{
    QFile file;
    ::lseek(descriptor, 0, SEEK_SET);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        fail(ReadProblem::Other, errno);
        return false;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        fail(ReadProblem::NotAnImage);
        return false;
    }
    if (isDrawingFormat(reader.format())) {
        refuse(QCoreApplication::translate("ImageFile", "it is a drawing, not a photo"));
        return false;
    }
    if (!isPhotoFormatOfQt(reader.format())) {
        fail(ReadProblem::NotAnImage);
        return false;
    }
    qtFormat = reader.format();
    // The engine's words were of a file it does not read; the reader's own tell more.
    engineFailure.clear();
    upright = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        upright.transpose();
    // An icon's directory may say anything of the PNG it holds, which is decoded
    // at its own size.
    if (qtFormat == "ico" || qtFormat == "cur") {
        const QSize inner = iconPngSize(file);
        if (inner.isValid())
            upright = inner;
    }
    // Qt's reader fills the rows a cut-short bitmap lacks in black, and says nothing.
    if (qtFormat == "bmp" && bitmapIsCutShort(file)) {
        fail(ReadProblem::Damaged);
        return false;
    }
    // A header that declares no size is checked on the decoded image instead.
    if (!upright.isValid())
        upright = QSize(1, 1);
    return true;
}

QImage ImageFile::readWholeThroughQt()
{
    QFile file;
    ::lseek(descriptor, 0, SEEK_SET);
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    // The format found on opening, so that no other reader is chosen for new content.
    QImageReader reader(&file, qtFormat);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The decoded size holds over the declared one.
    if (image.isNull() || !fitsInMemory(image.size())) {
        if (image.isNull())
            engineFailure = reader.errorString();
        fail(image.isNull() ? ReadProblem::Damaged : ReadProblem::TooLarge);
        return QImage();
    }
    upright = image.size();
    return image;
}
