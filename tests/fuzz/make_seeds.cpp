// Writes the fuzz target's seed corpus: the tests' image fixtures, one file each, in
// every format the program reads.
#include <QCoreApplication>
#include <QDir>

#include "fixtures.h"

// Derives the seeds from one small quartered picture, so each file stays cheap for the fuzzer to
// mutate. Expects the target folder as its one argument, and creates it when absent.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: make_seeds FOLDER");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    const QImage picture = fixtures::quarteredImage(QSize(48, 32));
    const QByteArray jpeg = fixtures::jpegBytes(picture, 80);
    fixtures::writeFile(folder.filePath("plain.jpg"), jpeg);
    fixtures::writeFile(folder.filePath("camera.jpg"), fixtures::withCameraExif(jpeg, 6));
    fixtures::writeFile(folder.filePath("turned.jpg"), fixtures::withExifOrientation(jpeg, 8));
    // The size is only declared in the header, so the seed stays small while claiming ten billion
    // pixels.
    fixtures::writeFile(folder.filePath("declares-huge.png"), fixtures::pngDeclaringSize(100000, 100000));
    for (const char *suffix : {".png", ".gif", ".webp", ".tif", ".heic", ".avif", ".jxl"})
        fixtures::writeFile(folder.filePath(QStringLiteral("picture") + QLatin1String(suffix)),
                            fixtures::encodedBy(picture, suffix));
    // Qt's own writers make these formats; the loop above goes through libvips' savers.
    for (const char *format : {"bmp", "ppm", "xpm", "ico"})
        picture.save(folder.filePath(QStringLiteral("picture.") + QLatin1String(format)), format);
    return 0;
}
