// The image document without a window: opening, showing, saving and estimating.
#include <QPainter>
#include <QtTest>

#include "fixtures.h"
#include "imagedocument.h"
#include "vipsapi.h"

// Puts an ImageDocument through its calls and checks the results against image sizes, pixels,
// outcomes and bytes on disk. Qt Test runs each _data slot first to fill a table, then runs the
// slot of the same name once per row. Each run makes its own document and nearly always its own
// source picture, so no document state passes from one run to the next. The temporary folder is
// shared, though: names such as out.jpg are reused, and later rows write over what earlier ones
// left.
class ImageDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failedOpenChangesNothing();
    void showsFollowTheSource_data();
    void showsFollowTheSource();
    void originalIsTheFileAsItIsNow();
    void estimateIsTheSavedBytes_data();
    void estimateIsTheSavedBytes();
    void quickEstimates();
    void workingCopyLooksLikeTheSource_data();
    void workingCopyLooksLikeTheSource();
    void saveOutcomes_data();
    void saveOutcomes();
    void fullSizeSaveFromTheHeldDecode_data();
    void fullSizeSaveFromTheHeldDecode();
    void everySaveKeepsTheResolution_data();
    void everySaveKeepsTheResolution();

private:
    // Removed with everything in it when the test object is destroyed, so the tests need not
    // delete their own files.
    QTemporaryDir dir;
};

using Outcome = SaveResult::Outcome;
// Lets a test table carry Outcome as a column type. It has to stand at file scope, ahead of the
// first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(Outcome)

void ImageDocumentTest::initTestCase()
{
    // A failure in initTestCase keeps the other tests from running, so they can use the folder
    // without checking it again.
    QVERIFY(dir.isValid());
}

// A failed open reports its reason in the result and leaves the document on its earlier file:
// name, source and shown picture all stay.
void ImageDocumentTest::failedOpenChangesNothing()
{
    ImageDocument document;
    const QString good = fixtures::jpegIn(dir, "good.jpg", QSize(300, 200));
    QVERIFY(document.open(good).failure.isEmpty());
    // The cache key identifies the image data itself, so an equal key later means the held source
    // was neither replaced nor decoded again, which comparing sizes could not tell.
    const qint64 sourceKey = document.sourceImage().cacheKey();

    const ImageDocument::OpenResult failed = document.open(dir.filePath("missing.jpg"));
    QVERIFY(failed.image.isNull());
    QVERIFY(!failed.failure.isEmpty());
    QCOMPARE(document.fileName(), good);
    QCOMPARE(document.sourceImage().cacheKey(), sourceKey);
    QCOMPARE(document.shownImage().size(), QSize(300, 200));
}

void ImageDocumentTest::showsFollowTheSource_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("atWidth");
    QTest::addColumn<QSize>("fitted");
    // The source is 600x400 and fitting leaves 4 pixels of the area free each way: 504 gives a 500
    // box, and 500 x 400 / 600 = 333.
    QTest::newRow("smaller") << 300 << QSize(504, 504) << QSize(300, 200) << QSize(500, 333);
    // Asking for a width may enlarge: 1200 is twice the source. The fit has a 200x400 box, where
    // the width is the tighter limit, so the height is 200 x 400 / 600 = 133.
    QTest::newRow("larger") << 1200 << QSize(204, 404) << QSize(1200, 800) << QSize(200, 133);
    // Width 0, and an area that the 4 pixels use up entirely, both show an empty picture rather
    // than failing or keeping the previous one.
    QTest::newRow("zero") << 0 << QSize(4, 4) << QSize(0, 0) << QSize(0, 0);
}

void ImageDocumentTest::showsFollowTheSource()
{
    QFETCH(int, width);
    QFETCH(QSize, area);
    QFETCH(QSize, atWidth);
    QFETCH(QSize, fitted);
    ImageDocument document;
    document.open(fixtures::jpegIn(dir, "shows.jpg", QSize(600, 400)));
    document.showAtWidth(width);
    QCOMPARE(document.shownImage().size(), atWidth);
    document.showFitted(area);
    QCOMPARE(document.shownImage().size(), fitted);
}

void ImageDocumentTest::originalIsTheFileAsItIsNow()
{
    ImageDocument document;
    const QString path = fixtures::jpegIn(dir, "rewritten.jpg", QSize(500, 400));
    document.open(path);
    document.showAtWidth(250);
    // The new picture has another shape as well as another size, so neither the old decode nor the
    // 250 wide view could pass for it.
    QVERIFY(fixtures::writeJpeg(path, QSize(800, 100)));
    // Going back to the original reads the file again, and the held source follows along with the
    // shown picture.
    document.showOriginal();
    QCOMPARE(document.shownImage().size(), QSize(800, 100));
    QCOMPARE(document.sourceImage().size(), QSize(800, 100));
}

void ImageDocumentTest::estimateIsTheSavedBytes_data()
{
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::newRow("the shown width") << 400 << 400 << 85;
    // Estimates a width that is not the one on show, so the answer cannot lean on the shown
    // picture's size.
    QTest::newRow("another width") << 400 << 333 << 50;
    QTest::newRow("whole, best quality") << 900 << 900 << 100;
}

void ImageDocumentTest::estimateIsTheSavedBytes()
{
    QFETCH(int, shownWidth);
    QFETCH(int, width);
    QFETCH(int, quality);
    ImageDocument document;
    document.open(fixtures::jpegIn(dir, "estimate.jpg", QSize(900, 600)));
    document.showAtWidth(shownWidth);
    const QString out = dir.filePath("estimate-out.jpg");
    // Taken before the save, so it cannot be read off the finished file. It has to match to the
    // byte, which means an approximation fails here, and so does any difference between how the
    // estimate and the save scale or encode.
    const qint64 estimate = document.estimateBytes(width, quality);
    QCOMPARE(document.saveAtWidth(out, width, quality).outcome, Outcome::Saved);
    QCOMPARE(QFileInfo(out).size(), estimate);
}

// Quick: a picture of up to 2 megapixels, from a file as small or from a decode the
// document holds for that width and that file as it is now.
void ImageDocumentTest::quickEstimates()
{
    ImageDocument document;
    document.open(fixtures::jpegIn(dir, "small.jpg", QSize(1600, 1200)));
    // 1600x1200 is 1.92 megapixels, just under the limit; 2000 wide would be 2000x1500, or 3
    // megapixels.
    QVERIFY(document.estimatesQuickly(1600));
    QVERIFY(!document.estimatesQuickly(2000));

    const QString large = fixtures::jpegIn(dir, "large.jpg", QSize(3000, 2000));
    document.open(large);
    QVERIFY(!document.estimatesQuickly(3000));
    // The result would be only 600x400, but the source has 6 megapixels and no decode is held for
    // this width yet.
    QVERIFY(!document.estimatesQuickly(600));
    // This call is a step of the test as well as a check: it leaves behind the decode that makes
    // the next two widths quick.
    QVERIFY(document.estimateBytes(600, 85) > 0);
    QVERIFY(document.estimatesQuickly(600));
    QVERIFY(document.estimatesQuickly(500));
    // The decode held for 600 also serves 500, but neither a much smaller width nor a larger one.
    QVERIFY(!document.estimatesQuickly(200));
    QVERIFY(!document.estimatesQuickly(1000));

    // Same dimensions at another quality: the file changes while the picture's size does not, so a
    // held decode matched by size alone would wrongly still count.
    QVERIFY(fixtures::writeJpeg(large, QSize(3000, 2000), 50));
    QVERIFY(!document.estimatesQuickly(600));
}

void ImageDocumentTest::workingCopyLooksLikeTheSource_data()
{
    QTest::addColumn<QString>("path");
    const QString photo = "/usr/share/backgrounds/mate/nature/Garden.jpg";
    // Skipping in the data function skips the whole test, so a machine without the photo reports a
    // skip and not a failure.
    if (!QFile::exists(photo))
        QSKIP("Debian's mate-backgrounds photos are not installed");
    QTest::newRow("Garden") << photo;
}

// Fits and width steps scale from a reduced working copy; what they show must look
// as scaling the whole source does.
void ImageDocumentTest::workingCopyLooksLikeTheSource()
{
    QFETCH(QString, path);
    ImageDocument document;
    const QImage source = document.open(path).image;
    // The widths go downwards on one document, so later steps can meet a working copy made for an
    // earlier one; 590 is only just below 600.
    for (const int width : {600, 590, 333, 120}) {
        document.showAtWidth(width);
        const QImage shown = document.shownImage().convertToFormat(QImage::Format_RGB32);
        // Takes the size from the shown picture and ignores the aspect ratio, so both images have
        // equal dimensions however the document rounded the height.
        const QImage direct = source.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        const double psnr = fixtures::psnr(shown, direct);
        // By the usual definition, with a peak of 255, 40 dB is a root mean square difference of
        // about 2.5 levels.
        QVERIFY2(psnr >= 40, qPrintable(QString("width %1: %2 dB").arg(width).arg(psnr)));
    }
}

void ImageDocumentTest::saveOutcomes_data()
{
    QTest::addColumn<bool>("deleteSource");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("width");
    QTest::addColumn<Outcome>("shorterSide");
    QTest::addColumn<Outcome>("atWidth");
    QTest::newRow("saved") << false << false << "out.jpg" << 200 << Outcome::Saved << Outcome::Saved;
    QTest::newRow("source gone") << true << false << "out.jpg" << 200 << Outcome::SourceUnreadable
                                 << Outcome::SourceUnreadable;
    // The folder "missing" is never created, and a save does not create it either.
    QTest::newRow("no such folder") << false << false << "missing/out.jpg" << 200 << Outcome::WriteFailed
                                    << Outcome::WriteFailed;
    // The shorter side save takes no width, so it succeeds; only the save at a width has nothing
    // to encode.
    QTest::newRow("width 0") << false << false << "out.jpg" << 0 << Outcome::Saved << Outcome::EncodeFailed;
    // Stopped as the window closes: no fault of the file's, and nothing said of it.
    QTest::newRow("cancelled") << false << true << "cancelled.jpg" << 200 << Outcome::Cancelled
                               << Outcome::Cancelled;
}

void ImageDocumentTest::saveOutcomes()
{
    QFETCH(bool, deleteSource);
    QFETCH(bool, cancelled);
    QFETCH(QString, destination);
    QFETCH(int, width);
    QFETCH(Outcome, shorterSide);
    QFETCH(Outcome, atWidth);
    ImageDocument document;
    const QString source = fixtures::jpegIn(dir, "outcome.jpg", QSize(800, 600));
    document.open(source);
    // Deleted after the open: holding the decoded picture is not enough, since both saves also
    // need the source file to be there.
    if (deleteSource)
        QVERIFY(QFile::remove(source));
    // Set before either save starts, so the cancelled row covers a stop that is already pending,
    // not one that arrives midway.
    const std::atomic<bool> stop{cancelled};
    const SaveResult shorter = document.saveShorterSide450(dir.filePath(destination), nullptr, &stop);
    QCOMPARE(shorter.outcome, shorterSide);
    const SaveResult wide = document.saveAtWidth(dir.filePath(destination), width, 85, OutputFormat::Jpeg, &stop);
    QCOMPARE(wide.outcome, atWidth);
    if (cancelled) {
        QVERIFY(shorter.failure.isEmpty() && wide.failure.isEmpty());
        // That row has a destination name of its own, because out.jpg may be left over from
        // earlier rows and would make this check fail.
        QVERIFY(!QFile::exists(dir.filePath(destination)));
    }
}

// At its own size the picture is made from the decode the document holds, not
// decoded again: its colours, greyness, transparency and camera metadata must
// survive as a file decode keeps them, and the preview is those very bytes.
void ImageDocumentTest::fullSizeSaveFromTheHeldDecode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("camera");
    const QImage colour = fixtures::quarteredImage(QSize(320, 240));
    QTest::newRow("colour photo") << fixtures::withCameraExif(fixtures::jpegBytes(colour)) << false << true;
    QTest::newRow("grey photo") << fixtures::jpegBytes(colour.convertToFormat(QImage::Format_Grayscale8))
                                << true << false;
    // The clear corner has black beneath its zero alpha, so dropping the alpha without blending
    // would show as a black square instead of white.
    QImage transparent = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            transparent.setPixel(x, y, qRgba(0, 0, 0, 0));
    QTest::newRow("transparent png") << fixtures::encodedBy(transparent, ".png") << false << false;
}

void ImageDocumentTest::fullSizeSaveFromTheHeldDecode()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, grey);
    QFETCH(bool, camera);
    // Has no suffix, as the rows hold both JPEG and PNG data: the type has to be found from the
    // content.
    const QString source = dir.filePath(QStringLiteral("held"));
    QVERIFY(fixtures::writeFile(source, file));
    ImageDocument document;
    QVERIFY(document.open(source).failure.isEmpty());
    // previewWork returns the work as a callable; the final pair of brackets runs it here at once,
    // before the save.
    const SavePreview preview = document.previewWork(320, 90, OutputFormat::Jpeg, true)();
    const QString out = dir.filePath(QStringLiteral("held-out.jpg"));
    QCOMPARE(document.saveAtWidth(out, 320, 90).outcome, Outcome::Saved);
    QCOMPARE(fixtures::fileBytes(out), preview.bytes);
    QCOMPARE(preview.decoded, readImage(out));

    const QImage written(out);
    // isGrayscale alone would also accept a colour JPEG whose pixels happen to be grey; the format
    // check asks for a file stored with a single channel.
    QCOMPARE(written.isGrayscale() && written.format() == QImage::Format_Grayscale8, grey);
    // JPEG has no transparency, so a source with alpha is expected to be blended onto white. The
    // painter is a temporary that ends with its statement, so painting is finished before the
    // image is returned.
    const QImage expected = document.sourceImage().hasAlphaChannel()
                                ? [&] {
                                      QImage white(document.sourceImage().size(), QImage::Format_RGB32);
                                      white.fill(Qt::white);
                                      QPainter(&white).drawImage(0, 0, document.sourceImage());
                                      return white;
                                  }()
                                : document.sourceImage().convertToFormat(QImage::Format_RGB32);
    // Leaves room for the loss of JPEG at quality 90, but not for a wrong background or shifted
    // colours.
    QVERIFY2(fixtures::psnr(readImage(out), expected) > 35, "the saved picture is not the source's");
    // Checked both ways: the date must survive where the source had one, and must not appear where
    // it had none.
    QCOMPARE(fixtures::metadataFields(preview.bytes).contains("exif-ifd2-DateTimeOriginal"), camera);
}

enum class SaveKind { AtItsOwnWidth, AtHalfItsWidth, ShorterSide450 };
// As with Outcome, needed at file scope before the table below uses the type as a column.
Q_DECLARE_METATYPE(SaveKind)

// The source's own resolution goes into every output, with and without its metadata.
void ImageDocumentTest::everySaveKeepsTheResolution_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<SaveKind>("save");
    QTest::addColumn<bool>("removeAll");
    const QList<std::pair<const char *, SaveKind>> saves = {{"its own width", SaveKind::AtItsOwnWidth},
                                                           {"half its width", SaveKind::AtHalfItsWidth},
                                                           {"shorter side 450", SaveKind::ShorterSide450}};
    // Two formats, three saves and two metadata choices make 12 rows. Each format has its own
    // resolution, so a fixed value written to every output could not pass them all.
    for (const auto &[format, dpi] : {std::pair<const char *, int>{"JPEG", 300}, {"PNG", 150}}) {
        for (const auto &[name, save] : saves) {
            for (bool removeAll : {false, true})
                QTest::addRow("%s, %d dpi, %s%s", format, dpi, name, removeAll ? ", no metadata" : "")
                    << format << dpi << save << removeAll;
        }
    }
}

void ImageDocumentTest::everySaveKeepsTheResolution()
{
    QFETCH(QString, format);
    QFETCH(int, dpi);
    QFETCH(SaveKind, save);
    QFETCH(bool, removeAll);
    QImage picture = fixtures::noise(QSize(1200, 900));
    // Qt counts dots per metre and an inch is 0.0254 m: 300 dpi becomes 11811 and 150 dpi becomes
    // 5906.
    picture.setDotsPerMeterX(qRound(dpi / 0.0254));
    picture.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QString source = dir.filePath(QStringLiteral("resolution-%1.%2").arg(dpi).arg(format.toLower()));
    QVERIFY(picture.save(source, qPrintable(format)));
    ImageDocument document;
    QVERIFY(document.open(source).failure.isEmpty());
    // Set after the open and before the save. RemoveAll must still leave the resolution in place.
    document.setMetadataPolicy(removeAll ? MetadataPolicy::RemoveAll : MetadataPolicy::KeepDescriptive);
    const QString out = dir.filePath("resolution-out.jpg");
    SaveResult saved;
    switch (save) {
    case SaveKind::AtItsOwnWidth:
        saved = document.saveAtWidth(out, 1200, 85, OutputFormat::Jpeg);
        break;
    case SaveKind::AtHalfItsWidth:
        saved = document.saveAtWidth(out, 600, 85, OutputFormat::Jpeg);
        break;
    case SaveKind::ShorterSide450:
        saved = document.saveShorterSide450(out);
        break;
    }
    QCOMPARE(saved.outcome, SaveResult::Outcome::Saved);
    // Read back with libvips, which gives the resolution in pixels per millimetre, hence the 25.4.
    // For 150 dpi, 5.906 x 25.4 = 150.01, and rounding takes up the small error of whole dots per
    // metre.
    const vips::VImage written = vips::VImage::new_from_file(qPrintable(out));
    QCOMPARE(qRound(written.xres() * 25.4), dpi);
    QCOMPARE(qRound(written.yres() * 25.4), dpi);
}

QTEST_MAIN(ImageDocumentTest)
#include "tst_imagedocument.moc"
