// A JPEG XL file's Exif box, found wherever it stands and read without holding the file.
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "fixtures.h"
#include "imageengine.h"
#include "jpegxlcontainer.h"
#include "vipsapi.h"

class JpegXlContainerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exifBlock_data();
    void exifBlock();
    void largeFileIsNeverHeld();

private:
    QTemporaryDir dir;
};

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray box(const char *type, const QByteArray &payload)
{
    return bigEndian32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// The boxes every container starts with: its signature and its file type.
QByteArray containerStart()
{
    return QByteArray("\0\0\0\x0cJXL \r\n\x87\n", 12) + box("ftyp", QByteArray("jxl \0\0\0\0jxl ", 12));
}

// TIFF data, which the reading hands on as it is: a header and bytes that tell
// where they were cut.
QByteArray tiffOfSize(qsizetype size)
{
    QByteArray tiff = QByteArray("MM\0\x2a", 4) + bigEndian32(8);
    for (int i = 0; tiff.size() < size; ++i)
        tiff += QByteArray::number(i) + ' ';
    return tiff.left(size);
}

// The payload of an Exif box: the TIFF header's offset (none), then tiff.
QByteArray exifPayload(const QByteArray &tiff)
{
    return bigEndian32(0) + tiff;
}

// A codestream of a small picture, as the engine writes one.
QByteArray codestream()
{
    return fixtures::encodedBy(fixtures::quarteredImage(QSize(64, 48)), ".jxl");
}

// The block read from the file at path, with the file's offset checked unmoved.
QByteArray blockOfFile(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QByteArray("cannot open");
    ::lseek(descriptor, 5, SEEK_SET);
    QByteArray block = jpegXlExifBlock(descriptor);
    if (::lseek(descriptor, 0, SEEK_CUR) != 5)
        block = "the offset moved";
    ::close(descriptor);
    return block;
}

} // namespace

void JpegXlContainerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}

void JpegXlContainerTest::exifBlock_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("block");
    const QByteArray tiff = tiffOfSize(300);
    const QByteArray start = containerStart();
    const QByteArray exif = box("Exif", exifPayload(tiff));
    const QByteArray code = box("jxlc", codestream());
    QTest::newRow("before the codestream, as this program writes it") << start + exif + code << tiff;
    QTest::newRow("after the codestream") << start + code + exif << tiff;
    vips::VImage picture = vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 3));
    QTest::newRow("compressed (brob)") << fixtures::jpegXlWithCompressedExif(picture, tiff) << tiff;
    QTest::newRow("with its TIFF header further in")
        << start + box("Exif", bigEndian32(6) + QByteArray("Exif\0\0", 6) + tiff) + code << tiff;
    QTest::newRow("none in the container") << start + code << QByteArray();
    QTest::newRow("a bare codestream") << codestream() << QByteArray();
    QTest::newRow("the file cut short in the box") << start + code + exif.left(exif.size() - 40) << QByteArray();
    const QByteArray compressed = fixtures::jpegXlWithCompressedExif(picture, tiffOfSize(40000));
    QTest::newRow("the file cut short in the compressed box")
        << compressed.left(compressed.indexOf("brob") + 40) << QByteArray();
    // Larger than any block the engine takes: its first 8 MB.
    const QByteArray huge = tiffOfSize(9 << 20);
    QTest::newRow("larger than 8 MB") << start + box("Exif", exifPayload(huge)) + code << huge.left((8 << 20) - 4);
}

void JpegXlContainerTest::exifBlock()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, block);
    const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".jxl");
    QVERIFY(fixtures::writeFile(path, file));
    QCOMPARE(blockOfFile(path), block);
}

// Behind a box of 256 MB, the Exif box is found while the most memory the process
// has held grows by little: the file is read a piece at a time. The box is a hole
// in the file, which takes no room on the disk.
void JpegXlContainerTest::largeFileIsNeverHeld()
{
    constexpr qint64 boxBytes = qint64(256) << 20;
    const QByteArray tiff = tiffOfSize(300);
    const QByteArray start = containerStart() + box("jxlc", codestream());
    const QString path = dir.filePath("behind-256-mb.jxl");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(start + bigEndian32(quint32(8 + boxBytes)) + "skip") > 0);
    QVERIFY(file.seek(start.size() + 8 + boxBytes));
    QVERIFY(file.write(box("Exif", exifPayload(tiff))) > 0);
    file.close();

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QCOMPARE(blockOfFile(path), tiff);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Kilobytes: far less than the file.
    const long grownKb = after.ru_maxrss - before.ru_maxrss;
    QVERIFY2(grownKb < 64 * 1024, qPrintable(QString::number(grownKb)));
}

QTEST_MAIN(JpegXlContainerTest)
#include "tst_jpegxlcontainer.moc"
