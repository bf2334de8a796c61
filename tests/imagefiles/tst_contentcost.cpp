// What a file's structure says it costs, read before any decoder sees it: the coded
// picture is counted wherever padding lies around it (after a JPEG's end, in a GIF's
// comment, in a box of a JPEG XL's container, in a WebP's unknown chunk), and
// nothing else is.
#include <QtTest>

#include <QBuffer>

#include "bombs.h"
#include "contentcost.h"
#include "fixtures.h"
#include "vipsapi.h"

class ContentCostTest : public QObject
{
    Q_OBJECT

private slots:
    void codedPictureOnly_data();
    void codedPictureOnly();
    void heifPictureIsItsItems_data();
    void heifPictureIsItsItems();
};

namespace {

ContentCost costOf(QByteArray bytes)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    return contentCost(file, 1000, 16 * 1000 * 1000);
}

} // namespace

void ContentCostTest::codedPictureOnly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("pictureBytes");
    // libjpeg's JFIF segment (18 bytes) is the only one before the picture.
    const QByteArray jpeg = bombs::flatGreyJpeg(64);
    const qint64 jpegPicture = jpeg.size() - 18;
    QTest::newRow("JPEG") << jpeg << jpegPicture;
    QTest::newRow("JPEG, a video after its end") << jpeg + QByteArray(100000, '\xff') << jpegPicture;
    QTest::newRow("JPEG cut short: to the file's end") << jpeg.left(jpeg.size() - 2) << jpegPicture - 2;
    // The frame's code size and one sub-block of two bytes, then the empty one.
    QTest::newRow("GIF") << bombs::gifDeclaring(100) << qint64(5);
    QTest::newRow("GIF, a comment before its frame") << bombs::gifDeclaring(100, 100000) << qint64(5);
    const QByteArray codestream = bombs::jpegXlDeclaring12000();
    QTest::newRow("JPEG XL, bare: all of it") << codestream << qint64(-1);
    QTest::newRow("JPEG XL, in a container with a free box")
        << bombs::jpegXlContainerPadded(codestream, 100000) << qint64(codestream.size());
    QTest::newRow("WebP, an unknown chunk before its picture")
        << bombs::paddedLosslessWebp(100, 100000) << qint64(8);
}

void ContentCostTest::codedPictureOnly()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, pictureBytes);
    QCOMPARE(costOf(file).pictureBytes, pictureBytes);
}

void ContentCostTest::heifPictureIsItsItems_data()
{
    QTest::addColumn<QByteArray>("suffix");
    QTest::newRow("HEIC") << QByteArray(".heic");
    QTest::newRow("AVIF") << QByteArray(".avif");
}

// The engine's file with a photo's EXIF block, a long description in it: the picture
// item is counted, the EXIF item is not, and neither is a box after them.
void ContentCostTest::heifPictureIsItsItems()
{
    QFETCH(QByteArray, suffix);
    QVERIFY(ensureImageEngine());
    const QByteArray jpeg = fixtures::withExifOrientation(fixtures::encodedBy(fixtures::quarteredImage(QSize(64, 48)), ".jpg"), 1);
    vips::VImage photo = vips::VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "").copy();
    photo.set("exif-ifd0-ImageDescription", QByteArray(20000, 'x').constData());
    void *saved = nullptr;
    size_t length = 0;
    photo.write_to_buffer(suffix.constData(), &saved, &length);
    const QByteArray heif(static_cast<const char *>(saved), qsizetype(length));
    g_free(saved);
    size_t exifBytes = 0;
    vips::VImage::new_from_buffer(heif.constData(), size_t(heif.size()), "").get_blob(VIPS_META_EXIF_NAME, &exifBytes);
    QVERIFY(exifBytes > 20000);
    const qint64 picture = costOf(heif).pictureBytes;
    QVERIFY2(picture > 0 && picture < heif.size() - qint64(exifBytes), qPrintable(QString::number(picture)));
    QByteArray padded = heif;
    padded += QByteArray::fromHex("000186a8") + "free" + QByteArray(100000, '\0');
    QCOMPARE(costOf(padded).pictureBytes, picture);
}

QTEST_GUILESS_MAIN(ContentCostTest)
#include "tst_contentcost.moc"
