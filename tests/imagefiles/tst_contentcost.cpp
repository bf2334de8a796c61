// What a file's structure says it costs, read before any decoder sees it: the coded
// picture is counted wherever padding lies around it (after a JPEG's end, in a GIF's
// comment, in a box of a JPEG XL's container, in a WebP's unknown chunk), and
// nothing else is.
#include <QtTest>

#include <QBuffer>

#include "bombs.h"
#include "contentcost.h"

class ContentCostTest : public QObject
{
    Q_OBJECT

private slots:
    void codedPictureOnly_data();
    void codedPictureOnly();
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

QTEST_GUILESS_MAIN(ContentCostTest)
#include "tst_contentcost.moc"
