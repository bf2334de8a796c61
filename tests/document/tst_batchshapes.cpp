// Save Many's shapes: boxes, fit, fill and pad, where fill cuts, and turns after
// the photo's own orientation, as the files written show them.
#include <QtTest>

#include "batchshapes.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imageengine.h"
#include "imagefile.h"
#include "vipsapi.h"

// Runs pictures through shapedBytes with many sets of shape options, then decodes the bytes and
// checks their size and a few pixels. Small helpers build the marked source pictures and the
// options, and initTestCase writes the sources once into a temporary folder that the tests share.
// In the corner tests, a row names a source, the options, the size expected and four letters,
// which colourOf turns into colours and near compares with the pixels found. Other tests look at
// the orientation left in the file, at how much of a red disk a cut keeps, and at the messages for
// options refused. The option types are declared as metatypes so that they can be columns of test
// data.
Q_DECLARE_METATYPE(BatchOptions)
Q_DECLARE_METATYPE(ShapeAnchor)

namespace {

// A grey picture, or a transparent one, with a marker in each corner: red top left,
// green top right, blue bottom left, yellow bottom right, each a tenth of each side.
QImage markedImage(QSize size, bool transparent)
{
    QImage image(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? QColor(Qt::transparent) : QColor(128, 128, 128));
    // A tenth of each side makes 40 × 30 at 400 × 300. Fitted to 150 × 113 the marker is still
    // about 15 × 11, so a probe 3 pixels in lands on it, while a centred fill of a square cuts it
    // away.
    const QSize marker(size.width() / 10, size.height() / 10);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), marker), Qt::red);
    painter.fillRect(QRect(QPoint(size.width() - marker.width(), 0), marker), Qt::green);
    painter.fillRect(QRect(QPoint(0, size.height() - marker.height()), marker), Qt::blue);
    painter.fillRect(QRect(QPoint(size.width() - marker.width(), size.height() - marker.height()), marker),
                     Qt::yellow);
    return image;
}

// What the letters of a row's corners stand for: the markers, no marker (the grey
// of the picture), white, black, and transparent.
QColor colourOf(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'r': return Qt::red;
    case 'g': return Qt::green;
    case 'b': return Qt::blue;
    case 'y': return Qt::yellow;
    case 'n': return QColor(128, 128, 128);
    case 'w': return Qt::white;
    case 'k': return Qt::black;
    // Letters not listed above mean transparent; the rows write 't' for it.
    default: return Qt::transparent;
    }
}

bool near(QRgb pixel, const QColor &wanted)
{
    // A clear pixel can hold leftover colour, so only its alpha counts here.
    if (wanted.alpha() == 0)
        return qAlpha(pixel) < 16;
    // Wide enough for JPEG loss and scaling, yet the colours cannot be confused: grey at 128 is at
    // least 127 from 0 and from 255, more than twice the tolerance, so no pixel is near two of
    // them.
    constexpr int tolerance = 60;
    return qAlpha(pixel) > 240 && qAbs(qRed(pixel) - wanted.red()) < tolerance
           && qAbs(qGreen(pixel) - wanted.green()) < tolerance && qAbs(qBlue(pixel) - wanted.blue()) < tolerance;
}

// An empty box leaves the size rule at its default, which is what ofRatio needs, as it sets a rule
// of its own afterwards.
BatchOptions inBox(QSize box, ShapeFit fit, ShapeAnchor anchor = ShapeAnchor::Centre)
{
    BatchOptions options;
    if (!box.isEmpty())
        options.sizeRule = SizeRule::Box;
    options.box = box;
    options.shapeFit = fit;
    options.anchor = anchor;
    options.format = OutputFormat::Png;
    return options;
}

BatchOptions ofRatio(QSize ratio, ShapeFit fit, SizeRule rule, int value)
{
    // QSize() is empty, so inBox sets no box rule: the shape comes from the ratio, and the pixels
    // from the rule and value below. A ratio of 16:9 with a longer side of 320 gives 320 × 180.
    BatchOptions options = inBox(QSize(), fit);
    options.shapeRatio = ratio;
    options.sizeRule = rule;
    options.sizeValue = value;
    return options;
}

// The angle is passed on unchecked, so optionProblems_data can also use this to build a turn that
// must be refused.
BatchOptions turned(int rotate, bool flipHorizontal = false, bool flipVertical = false)
{
    BatchOptions options;
    options.sizeRule = SizeRule::KeepSize;
    options.rotate = rotate;
    options.flipHorizontal = flipHorizontal;
    options.flipVertical = flipVertical;
    options.format = OutputFormat::Png;
    return options;
}

// Works on its own copy of the options. The format is replaced too, by PNG unless another is
// given, whatever the options held before.
BatchOptions withColour(BatchOptions options, const QColor &colour, OutputFormat format = OutputFormat::Png)
{
    options.padColour = colour;
    options.format = format;
    return options;
}

} // namespace

class BatchShapesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    void initTestCase();
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row.
    void shapeWritten_data();
    void shapeWritten();
    void writtenUpright();
    void interestingPartKept_data();
    void interestingPartKept();
    void optionProblems_data();
    void optionProblems();

private:
    // Removed with its contents when the test object goes. Tests also write files of their own
    // here, so a new file needs a name not yet used.
    QTemporaryDir dir;
    // Row name of a source to the path of its file. A misspelt name would give an empty path
    // rather than an error at the lookup.
    QMap<QString, QString> sources;
};

void BatchShapesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    // QVERIFY returns from the lambda alone, so after a failed save the path is not entered and
    // the lines below still run, but the test is marked as failed.
    const auto png = [this](const QString &name, const QImage &image) {
        const QString path = dir.filePath(name + ".png");
        QVERIFY(image.save(path, "png"));
        sources[name] = path;
    };
    png("landscape", markedImage(QSize(400, 300), false));
    png("portrait", markedImage(QSize(300, 400), false));
    png("transparent", markedImage(QSize(400, 300), true));
    // Stored on its side: upright, it is 300 × 400 with red at the top right.
    const QString exif = dir.filePath("exif-turned.jpg");
    // Orientation 6 asks for a quarter turn to the right when shown. The markers are placed in the
    // stored picture, before that turn, which brings blue to the top left.
    QVERIFY(fixtures::writeFile(
        exif, fixtures::withExifOrientation(fixtures::jpegBytes(markedImage(QSize(400, 300), false), 95), 6)));
    sources["exif-turned"] = exif;
}

void BatchShapesTest::shapeWritten_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<BatchOptions>("options");
    QTest::addColumn<QSize>("written");
    // The colours just inside the corners written: top left, top right, bottom
    // left, bottom right.
    QTest::addColumn<QString>("corners");

    const QSize square(150, 150);
    // The width decides: 150 / 400 is 0.375, and 300 × 0.375 is 112.5, rounded up to 113.
    QTest::newRow("fit in a box") << "landscape" << inBox(square, ShapeFit::Fit) << QSize(150, 113) << "rgby";
    // Filling scales by the height to 200 × 150 and cuts 50 columns. From the centre that is 25 on
    // each side, more than the 20 of a marker, so no marker is left.
    QTest::newRow("fill, centre") << "landscape" << inBox(square, ShapeFit::Fill) << square << "nnnn";
    QTest::newRow("fill, left") << "landscape" << inBox(square, ShapeFit::Fill, ShapeAnchor::Left) << square << "rnbn";
    QTest::newRow("fill, right") << "landscape" << inBox(square, ShapeFit::Fill, ShapeAnchor::Right) << square
                                 << "ngny";
    // Only columns are left over here, so the top half of the anchor has nothing to decide and the
    // result is that of the left anchor.
    QTest::newRow("fill, top left cuts sideways at the left")
        << "landscape" << inBox(square, ShapeFit::Fill, ShapeAnchor::TopLeft) << square << "rnbn";
    // The picture has the width of the box already, so only rows are cut: 200 of the 300, all from
    // the bottom.
    QTest::newRow("fill, top") << "landscape" << inBox(QSize(400, 100), ShapeFit::Fill, ShapeAnchor::Top)
                               << QSize(400, 100) << "rgnn";
    QTest::newRow("fill, bottom right")
        << "landscape" << inBox(QSize(400, 100), ShapeFit::Fill, ShapeAnchor::BottomRight) << QSize(400, 100) << "nnby";
    // Scaled by 800 / 300 to about 1067 × 800, then cut by some 133 columns on each side, past
    // markers about 107 wide.
    QTest::newRow("fill enlarges to the box") << "landscape" << inBox(QSize(800, 800), ShapeFit::Fill)
                                              << QSize(800, 800) << "nnnn";
    // The picture takes 150 × 113 of the square, which leaves bars of about 18 rows above and
    // below; the probes fall in the bars.
    QTest::newRow("pad, white") << "landscape" << withColour(inBox(square, ShapeFit::Pad), Qt::white) << square
                                << "wwww";
    // No colour is set here, and the bars of a PNG are then transparent.
    QTest::newRow("pad, transparent") << "landscape" << inBox(square, ShapeFit::Pad) << square << "tttt";
    QTest::newRow("pad never enlarges by default")
        << "landscape" << withColour(inBox(QSize(500, 500), ShapeFit::Pad), Qt::black) << QSize(500, 500) << "kkkk";
    QTest::newRow("ratio 1:1 filled, shorter side")
        << "landscape" << ofRatio(QSize(1, 1), ShapeFit::Fill, SizeRule::ShorterSide, 150) << square << "nnnn";
    // Scaled to 320 × 240, then cut by 30 rows at the top and at the bottom, past markers 24 high.
    QTest::newRow("ratio 16:9 filled, longer side")
        << "landscape" << ofRatio(QSize(16, 9), ShapeFit::Fill, SizeRule::LongerSide, 320) << QSize(320, 180)
        << "nnnn";
    // The height of 200 is that of the square, not of the picture: fitted in 200 × 200, a 4:3
    // picture comes out 150 high.
    QTest::newRow("ratio 1:1 fitted, height")
        << "landscape" << ofRatio(QSize(1, 1), ShapeFit::Fit, SizeRule::Height, 200) << QSize(200, 150) << "rgby";
    QTest::newRow("turned right") << "landscape" << turned(90) << QSize(300, 400) << "bryg";
    QTest::newRow("turned over") << "landscape" << turned(180) << QSize(400, 300) << "ybgr";
    QTest::newRow("flipped horizontally") << "landscape" << turned(0, true) << QSize(400, 300) << "gryb";
    QTest::newRow("flipped vertically") << "landscape" << turned(0, false, true) << QSize(400, 300) << "byrg";
    // The letters show the order. Turning right gives "bryg", and flipping that gives "rbgy";
    // flipping first and turning afterwards would give "ygbr".
    QTest::newRow("turned right, then flipped") << "landscape" << turned(90, true) << QSize(300, 400) << "rbgy";
    QTest::newRow("portrait, fill, top") << "portrait" << inBox(square, ShapeFit::Fill, ShapeAnchor::Top) << square
                                         << "rgnn";
    QTest::newRow("portrait, fill, centre") << "portrait" << inBox(square, ShapeFit::Fill) << square << "nnnn";
    QTest::newRow("portrait, ratio 1:1 padded black")
        << "portrait" << withColour(ofRatio(QSize(1, 1), ShapeFit::Pad, SizeRule::ShorterSide, 150), Qt::black)
        << square << "kkkk";
    QTest::newRow("exif-turned, as it is") << "exif-turned" << turned(0) << QSize(300, 400) << "bryg";
    // The top is that of the upright picture, 300 × 400 with blue and red above. It is scaled to
    // 150 × 200 and loses 50 rows at the bottom.
    QTest::newRow("exif-turned, fill, top") << "exif-turned" << inBox(square, ShapeFit::Fill, ShapeAnchor::Top)
                                            << square << "brnn";
    // The turn of 270 degrees is added to the photo's own quarter turn, a full circle together, so
    // the stored picture comes back.
    QTest::newRow("exif-turned, turned back") << "exif-turned" << turned(270) << QSize(400, 300) << "rgby";
    QTest::newRow("transparent, fill, left")
        << "transparent" << inBox(square, ShapeFit::Fill, ShapeAnchor::Left) << square << "rtbt";
    QTest::newRow("transparent, padded") << "transparent" << inBox(square, ShapeFit::Pad) << square << "tttt";
    // JPEG holds no transparency, so with an invalid colour, which stands for none chosen, the
    // bars have to become opaque.
    QTest::newRow("transparent bars on a JPEG are white")
        << "transparent" << withColour(inBox(square, ShapeFit::Pad), QColor(), OutputFormat::Jpeg) << square
        << "wwww";
}

void BatchShapesTest::shapeWritten()
{
    QFETCH(QString, source);
    QFETCH(BatchOptions, options);
    QFETCH(QSize, written);
    QFETCH(QString, corners);
    // Options that are refused would make the row meaningless, so a mistake in the table shows
    // here with its message.
    QVERIFY2(batchOptionsProblem(options).isEmpty(), qPrintable(batchOptionsProblem(options)));
    SaveResult result;
    // The shape is asked for by a callback, since it depends on the size of the upright picture,
    // which is known only once the file is opened.
    const QByteArray bytes = shapedBytes(
        sources[source], [&](QSize upright) { return batchPictureShape(upright, options); }, 90,
        MetadataPolicy::KeepDescriptive, &result, options.format);
    QVERIFY2(!bytes.isEmpty(), qPrintable(result.failure));
    QCOMPARE(result.size, written);
    // Converted so that pixels carry alpha in one known layout, whether the file had an alpha
    // channel or not.
    const QImage image = decodedImage(bytes).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), written);
    // Inside each corner by a little, past the scaling's ringing at the edge.
    const int in = 3;
    const QPoint probes[] = {{in, in},
                             {written.width() - 1 - in, in},
                             {in, written.height() - 1 - in},
                             {written.width() - 1 - in, written.height() - 1 - in}};
    for (int corner = 0; corner < 4; ++corner) {
        const QRgb pixel = image.pixel(probes[corner]);
        QVERIFY2(near(pixel, colourOf(corners[corner])),
                 qPrintable(QString("corner %1 is #%2, not %3")
                                .arg(corner)
                                .arg(pixel, 8, 16, QLatin1Char('0'))
                                .arg(corners[corner])));
    }
}

// The turn is in the pixels: the file says nothing more of turning them.
void BatchShapesTest::writtenUpright()
{
    // Two quarter turns meet here, the photo's own and the one asked for: stored 400 × 300,
    // upright 300 × 400, and 400 × 300 again once turned.
    BatchOptions options = turned(90);
    options.format = OutputFormat::Jpeg;
    SaveResult result;
    const QByteArray bytes = shapedBytes(
        sources["exif-turned"], [&](QSize upright) { return batchPictureShape(upright, options); }, 90,
        MetadataPolicy::KeepDescriptive, &result, options.format);
    QVERIFY2(!bytes.isEmpty(), qPrintable(result.failure));
    QCOMPARE(result.size, QSize(400, 300));
    const QString path = dir.filePath("upright.jpg");
    QVERIFY(fixtures::writeFile(path, bytes));
    const QImage written = ImageFile(path).readWhole();
    QCOMPARE(written.size(), QSize(400, 300));
    // Upright turned right once more: yellow top left.
    QVERIFY(near(written.pixel(3, 3), Qt::yellow));
    // Read with libvips directly, which reports the tag as stored. A leftover 6 would make viewers
    // turn the picture once more.
    const vips::VImage header = vips::VImage::new_from_file(path.toUtf8().constData());
    // The type is asked first because get_int throws when the field is absent. No tag and a tag of
    // 1 both mean upright.
    QVERIFY(!header.get_typeof(VIPS_META_ORIENTATION) || header.get_int(VIPS_META_ORIENTATION) == 1);
}

void BatchShapesTest::interestingPartKept_data()
{
    QTest::addColumn<ShapeAnchor>("anchor");
    QTest::addColumn<bool>("wholeDisk");
    QTest::newRow("interesting") << ShapeAnchor::Interesting << true;
    // The control row: a cut from the centre keeps columns 300 to 599, and the disk ends near
    // column 230. Without it, a cut that kept the disk by chance of position would prove little.
    QTest::newRow("centre") << ShapeAnchor::Centre << false;
}

// A red disk on grey noise, in the left third: the interesting part keeps all of it.
void BatchShapesTest::interestingPartKept()
{
    QFETCH(ShapeAnchor, anchor);
    const QString path = dir.filePath("disk.png");
    // Made by whichever row runs first and read again by the next.
    if (!QFileInfo::exists(path)) {
        QImage picture(900, 300, QImage::Format_RGB32);
        // A fixed seed gives the same noise in each run, so the part chosen does not vary with it.
        QRandomGenerator random(7);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // From 110 to 139, too far from red's 255 for near to count any noise as disk.
                const int grey = 110 + int(random.bounded(30));
                picture.setPixel(x, y, qRgb(grey, grey, grey));
            }
        QPainter painter(&picture);
        // Hard edges keep blended pixels, which might or might not count as red, out of the
        // totals.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QPoint(150, 150), 80, 80);
        painter.end();
        QVERIFY(picture.save(path, "png"));
    }
    const auto redPixels = [](const QImage &image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += near(image.pixel(x, y), Qt::red);
        return red;
    };
    // Counted in the source file by the same measure as the result, rather than worked out from
    // the radius.
    const int diskPixels = redPixels(QImage(path));

    // The box has the height of the picture, so nothing is scaled and the anchor alone decides
    // which 300 of the 900 columns stay.
    const BatchOptions options = inBox(QSize(300, 300), ShapeFit::Fill, anchor);
    SaveResult result;
    const QByteArray bytes = shapedBytes(
        path, [&](QSize upright) { return batchPictureShape(upright, options); }, 90, MetadataPolicy::RemoveAll,
        &result, OutputFormat::Png);
    QVERIFY2(!bytes.isEmpty(), qPrintable(result.failure));
    const QImage kept = decodedImage(bytes);
    QCOMPARE(kept.size(), QSize(300, 300));
    const int keptRed = redPixels(kept);
    QFETCH(bool, wholeDisk);
    // The small allowance is for the disk's edge; the other row asks for less than half, so the
    // two outcomes cannot overlap.
    if (wholeDisk)
        QVERIFY2(keptRed >= diskPixels * 0.98, qPrintable(QString("%1 of %2").arg(keptRed).arg(diskPixels)));
    else
        QVERIFY2(keptRed < diskPixels / 2, qPrintable(QString("%1 of %2").arg(keptRed).arg(diskPixels)));
}

void BatchShapesTest::optionProblems_data()
{
    QTest::addColumn<BatchOptions>("options");
    QTest::addColumn<QString>("problem");
    // No box and no ratio are set, so there is nothing to fill.
    BatchOptions fillAlone;
    fillAlone.shapeFit = ShapeFit::Fill;
    QTest::newRow("fill without a box") << fillAlone << "filling and padding need a shape or a box to fill";
    BatchOptions badTurn = turned(45);
    QTest::newRow("a turn of 45 degrees") << badTurn << "a turn is of 90, 180 or 270 degrees, not 45";
    BatchOptions losslessPad = inBox(QSize(10, 10), ShapeFit::Pad);
    losslessPad.lossless = true;
    QTest::newRow("lossless padding") << losslessPad << "a lossless file keeps its own pixels and cannot be padded";
    // An empty message means that the options are accepted.
    QTest::newRow("a plain box") << inBox(QSize(10, 10), ShapeFit::Fit) << "";
}

void BatchShapesTest::optionProblems()
{
    QFETCH(BatchOptions, options);
    QFETCH(QString, problem);
    QCOMPARE(batchOptionsProblem(options), problem);
}

// The class is declared in a .cpp file, so the moc output is included below it; the test would not
// link without it.
QTEST_MAIN(BatchShapesTest)
#include "tst_batchshapes.moc"
