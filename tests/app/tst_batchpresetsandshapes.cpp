// fennick-batch's choices reaching the files: quality, shape, colours and size, and
// the presets that hold them.
#include <QtTest>

#include "batchcommandfixture.h"

// Runs fennick-batch with different choices and judges them by what comes out: exit status,
// printed lines, and the bytes, size, pixels or PNG chunks of the files written. The run function,
// the shared landscape and portrait pictures, and the environment holding a user's presets come
// from the fixture base class. Quality is checked by writing the same picture two ways that should
// agree and comparing bytes, shape by size and one corner pixel, and presets by comparing them
// with the options they stand for. Output goes to temporary folders made within each test, so no
// test depends on files another one wrote.
class BatchPresetsAndShapesTest : public BatchCommandFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data before the slot of the same name, which then runs once
    // for each row added. The two names must therefore stay in step, as must the column names and
    // types with the QFETCH lines.
    void qualityIsTheLookOfJpeg_data();
    void qualityIsTheLookOfJpeg();
    void presetQualityOnItsOwnScale();
    void optionsReachTheEngine();
    void shapeOptions_data();
    void shapeOptions();
    void fewerColours_data();
    void fewerColours();
    void enlargesOnlyWhenAsked();
    void presetAloneRepeatedAndChanged();
    void listPresets();
    void unknownPresetNamesThoseThatExist();
};

void BatchPresetsAndShapesTest::qualityIsTheLookOfJpeg_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("ownQuality"); // the format's own quality for the look of JPEG 70
    // JPEG is its own scale, so this row expects 70 to stay 70, while the rows below ask
    // qualityForJpegLook for the number.
    QTest::newRow("jpeg") << "jpeg" << "jpg" << 70;
    QTest::newRow("webp") << "webp" << "webp" << qualityForJpegLook(OutputFormat::WebP, 70);
    QTest::newRow("avif") << "avif" << "avif" << qualityForJpegLook(OutputFormat::Avif, 70);
    QTest::newRow("jxl") << "jxl" << "jxl" << qualityForJpegLook(OutputFormat::JpegXl, 70);
}

// --quality 70 writes in each format the file --quality-as-is writes at that
// format's quality for the look of JPEG 70; the default is the look of JPEG 85.
void BatchPresetsAndShapesTest::qualityIsTheLookOfJpeg()
{
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    QFETCH(int, ownQuality);
    // Gives the bytes written for one set of quality options, or an empty array when the run does
    // not exit 0. Each call has a folder of its own, so the name is never taken by an earlier
    // call, and the bytes are read before the folder is removed on return.
    const auto written = [&](const QStringList &quality) {
        QTemporaryDir out;
        const Run saved = run(QStringList{"-f", format} << quality << "-o" << out.path() << landscape);
        return saved.status == 0 ? fixtures::fileBytes(out.filePath("landscape." + suffix)) : QByteArray();
    };
    const QByteArray looked = written({"-q", "70"});
    // Two failed runs would both give empty bytes and compare equal, so the first result has to
    // hold something before it is compared.
    QVERIFY(!looked.isEmpty());
    QCOMPARE(looked, written({"--quality-as-is", "-q", QString::number(ownQuality)}));
    // The key is turned back into a format and dereferenced unchecked, so each row's format must
    // be a key that outputFormatFromKey knows.
    const int own85 = qualityForJpegLook(*outputFormatFromKey(format), 85);
    QCOMPARE(written({}), written({"--quality-as-is", "-q", QString::number(own85)}));
    // Where the two scales give different numbers, a plain 70 must give a different file, which
    // shows that --quality-as-is is not ignored. The JPEG row is passed over, since there both
    // runs ask for the same thing.
    if (ownQuality != 70)
        QVERIFY(written({"--quality-as-is", "-q", "70"}) != looked);
}

// A preset's quality is its format's own, as Save Many keeps it; a --quality given
// with it is the look of JPEG.
void BatchPresetsAndShapesTest::presetQualityOnItsOwnScale()
{
    // Like the helper above, but it reads landscape.webp whatever the arguments are, so each call
    // must choose WebP, by preset or by -f.
    const auto written = [&](const QStringList &arguments) {
        QTemporaryDir out;
        const Run saved = run(QStringList(arguments) << "-o" << out.path() << landscape);
        return saved.status == 0 ? fixtures::fileBytes(out.filePath("landscape.webp")) : QByteArray();
    };
    const QByteArray preset = written({"--preset", "Web page"});
    QVERIFY(!preset.isEmpty());
    // Spells out the preset Web page as plain options: longer side 1600, WebP, quality 80 on
    // WebP's own scale. Without --quality-as-is the 80 would be taken as a look of JPEG and
    // converted.
    QCOMPARE(preset, written({"-l", "1600", "-f", "webp", "--quality-as-is", "-q", "80"}));
    // Only the quality changes here: 70 is converted from the look of JPEG, while the preset's
    // size and format still hold.
    QCOMPARE(written({"--preset", "Web page", "-q", "70"}),
             written({"-l", "1600", "-f", "webp", "--quality-as-is", "-q",
                      QString::number(qualityForJpegLook(OutputFormat::WebP, 70))}));
}

// Size, name, subfolders and metadata all reach the files written.
void BatchPresetsAndShapesTest::optionsReachTheEngine()
{
    QTemporaryDir top, out;
    QVERIFY(QDir(top.path()).mkpath("trip/day1"));
    // The source carries camera Exif, so that finding none in the output shows it was removed
    // rather than never there.
    QVERIFY(fixtures::writeFile(top.filePath("trip/day1/camera.jpg"),
                                fixtures::withCameraExif(fixtures::jpegBytes(fixtures::quarteredImage(QSize(1000, 500))))));
    // The folder given is top, so the subfolders kept are those below it, trip/day1. A longer side
    // of 300 turns 1000 × 500 into 300 × 150, the numbers {width} and {height} must then put in
    // the name.
    const Run saved = run({"--longer", "300", "--quality", "70", "--name", "{name}-{width}x{height}",
                           "--keep-subfolders", "--remove-metadata", "-o", out.path(), top.path()});
    QCOMPARE(saved.status, 0);
    const QString written = out.filePath("trip/day1/camera-300x150.jpg");
    QCOMPARE(fixtures::imageSizeOf(written), QSize(300, 150));
    // filter keeps the fields whose text contains "exif", so other metadata fields would not fail
    // this check.
    QCOMPARE(fixtures::metadataFields(fixtures::fileBytes(written)).filter("exif"), QStringList());


    // A shorter side of 450 takes the 1600 × 1200 landscape to 600 × 450, since 1600 * 450 / 1200
    // = 600.
    const Run webp = run({"--shorter", "450", "--format", "webp", "-o", out.path(), landscape});
    QCOMPARE(webp.status, 0);
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out.filePath("landscape.webp")), OutputFormat::WebP));
    QCOMPARE(readImage(out.filePath("landscape.webp")).size(), QSize(600, 450));
}

void BatchPresetsAndShapesTest::shapeOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("written");
    // The colour just inside the top left corner; invalid when any will do.
    QTest::addColumn<QColor>("topLeft");
    QTest::newRow("box, filled") << QStringList{"--box", "300x300", "--fill"} << QSize(300, 300) << QColor();
    // Fitting keeps the whole picture: 1600 × 1200 within 300 × 300 becomes 300 × 225, its red
    // corner still at the top left.
    QTest::newRow("box, fitted") << QStringList{"--box", "300x300"} << QSize(300, 225) << QColor(Qt::red);
    QTest::newRow("box, filled at the interesting part")
        << QStringList{"--box", "300x300", "--fill", "--anchor", "interesting"} << QSize(300, 300) << QColor();
    // The box is as wide as the picture, so filling it cuts a strip 300 pixels high. Anchored at
    // the bottom, that strip begins in the blue lower left quarter; cut from the top it would
    // begin in the red one.
    QTest::newRow("box, filled at the bottom right")
        << QStringList{"--box", "1600x300", "--fill", "--anchor", "bottom-right", "--enlarge"} << QSize(1600, 300)
        << QColor(Qt::blue);
    QTest::newRow("square, filled") << QStringList{"--shape", "1:1", "--fill", "--shorter", "200"} << QSize(200, 200)
                                    << QColor();
    // A 4:3 picture inside a 200 × 200 square is 200 × 150, so 50 rows are padding and the corner
    // shows the padding colour instead of red.
    QTest::newRow("square, padded black") << QStringList{"--shape", "1:1", "--pad=black", "--shorter", "200"}
                                          << QSize(200, 200) << QColor(Qt::black);
    QTest::newRow("square, padded white") << QStringList{"--shape", "1:1", "--pad", "--shorter", "200"}
                                          << QSize(200, 200) << QColor(Qt::white);
    // Turning right brings the lower left quarter to the top left, hence blue, and swaps the
    // default 600 × 450 to 450 × 600.
    QTest::newRow("turned right") << QStringList{"--rotate", "90"} << QSize(450, 600) << QColor(Qt::blue);
    QTest::newRow("flipped") << QStringList{"--flip", "h"} << QSize(600, 450) << QColor(Qt::green);
    // Without loss the picture is not scaled to the default size: 1600 × 1200 only swaps its
    // sides.
    QTest::newRow("turned right without loss") << QStringList{"--rotate", "90", "--lossless"} << QSize(1200, 1600)
                                               << QColor(Qt::blue);
    QTest::newRow("a square without loss") << QStringList{"--shape", "1:1", "--fill", "--lossless"}
                                           << QSize(1200, 1200) << QColor();
    // A second --flip adds to the first instead of replacing it: the yellow lower right quarter
    // comes to the top left, where a single flip would show green or blue.
    QTest::newRow("flipped both ways") << QStringList{"--flip", "h", "--flip", "v"} << QSize(600, 450)
                                       << QColor(Qt::yellow);
}

// Each shape option reaches the file written, which {width} and {height} name.
void BatchPresetsAndShapesTest::shapeOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, written);
    QFETCH(QColor, topLeft);
    QTemporaryDir out;
    const Run saved = run(arguments + QStringList{"--name", "{name}-{width}x{height}", "-o", out.path(), landscape});
    QCOMPARE(saved.status, 0);
    // The expected size is part of the path, so a wrong {width} or {height} leaves no file here to
    // read.
    const QString path = out.filePath(QString("landscape-%1x%2.jpg").arg(written.width()).arg(written.height()));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), written);
    if (topLeft.isValid()) {
        const QColor found = image.pixelColor(3, 3);
        // The differences of the three channels are added up. Less than 90 leaves room for JPEG
        // loss yet tells the expected colours apart, since the closest of them, such as red and
        // yellow, are 255 apart.
        QVERIFY2(qAbs(found.red() - topLeft.red()) + qAbs(found.green() - topLeft.green())
                         + qAbs(found.blue() - topLeft.blue()) < 90,
                 qPrintable(found.name()));
    }
}

// The data of the first chunk of that type in a PNG file; empty when it has none.
static QByteArray pngChunk(const QByteArray &png, const char *type)
{
    // Chunks start after the 8 bytes of the PNG signature. Each has 12 bytes besides its data:
    // length, type and checksum, 4 each, so the condition keeps the reads of length and type
    // inside the file.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type)
            return png.mid(at + 8, length);
        // Steps over the whole chunk: an IHDR at 8 with 13 bytes of data puts the next chunk at 8
        // + 12 + 13 = 33.
        at += 12 + length;
    }
    return QByteArray();
}

void BatchPresetsAndShapesTest::fewerColours_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("bitDepth"); // the smallest that holds them
    // A palette PNG has 1, 2, 4 or 8 bits a pixel, for up to 2, 4, 16 or 256 colours. The rows 16
    // and 17 stand on either side of a step: 17 no longer fits in 4 bits and goes straight to 8.
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("16") << 16 << 4;
    QTest::newRow("17") << 17 << 8;
    QTest::newRow("200") << 200 << 8;
    QTest::newRow("256") << 256 << 8;
}

// --colours N writes a palette PNG of at most N colours, in the fewest bits a pixel,
// keeping what is transparent, and what is opaque where there is a colour to spare,
// from a picture of thousands of colours and graded transparency.
void BatchPresetsAndShapesTest::fewerColours()
{
    QFETCH(int, colours);
    QFETCH(int, bitDepth);
    QImage picture(300, 120, QImage::Format_ARGB32);
    const QImage colourful = fixtures::noise(picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Three bands of 100 columns: fully transparent, graded, and opaque. In the middle one
            // x = 150 gives 50 * 255 / 100 = 127. The points tested below rely on these borders.
            const int alpha = x < 100 ? 0 : x < 200 ? (x - 100) * 255 / 100 : 255;
            // The first two bands hold a smooth gradient and the opaque one noise, so the picture
            // has far more colours than any row allows.
            const QRgb colour = x < 200 ? qRgb(x, y, 255 - x) : colourful.pixel(x, y);
            picture.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    QTemporaryDir in, out;
    const QString source = in.filePath("drawing.png");
    QVERIFY(picture.save(source));

    const Run saved = run({"--format", "png", "--colours", QString::number(colours), "-o", out.path(), source});
    QCOMPARE(saved.status, 0);
    const QByteArray png = fixtures::fileBytes(out.filePath("drawing.png"));
    const QByteArray header = pngChunk(png, "IHDR");
    // IHDR data is 13 bytes long, with the bit depth at 8 and the colour type at 9. Checking the
    // size first keeps both reads in range.
    QCOMPARE(header.size(), 13);
    QCOMPARE(int(header.at(9)), 3); // colour type: palette
    QCOMPARE(int(header.at(8)), bitDepth);
    const QByteArray palette = pngChunk(png, "PLTE");
    QVERIFY(!palette.isEmpty());
    // A PLTE entry takes 3 bytes, so 17 colours would fill 51.
    QVERIFY2(palette.size() / 3 <= colours, qPrintable(QString::number(palette.size() / 3)));
    // tRNS holds the alpha of the palette entries; without it the whole picture would be opaque.
    QVERIFY(!pngChunk(png, "tRNS").isEmpty());

    const QImage written = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), picture.size());
    // Counts colours as decoded, alpha included, so one colour at two alphas counts twice, as it
    // would need two palette entries.
    QSet<QRgb> used;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            used.insert(written.pixel(x, y));
    QVERIFY2(used.size() <= colours, qPrintable(QString::number(used.size())));
    // At least two must be in use, or a picture flattened to a single colour would pass the upper
    // limit.
    QVERIFY(used.size() >= qMin(colours, 2));
    for (const QPoint at : {QPoint(10, 10), QPoint(90, 110)})
        QCOMPARE(qAlpha(written.pixel(at)), 0);
    // Two colours are the transparent one and one for all the rest.
    if (colours > 2) {
        for (const QPoint at : {QPoint(210, 10), QPoint(290, 110)})
            QCOMPARE(qAlpha(written.pixel(at)), 255);
    }
}

void BatchPresetsAndShapesTest::enlargesOnlyWhenAsked()
{
    QTemporaryDir out;
    const QString small = fixtures::jpegIn(dir, "small.jpg", QSize(300, 200));
    QCOMPARE(run({"--width", "600", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(300, 200));
    // The name is taken by the run before, so replace is needed: otherwise the size check would
    // read the earlier file and not this run's.
    QCOMPARE(run({"--width", "600", "--never-enlarge", "--on-clash", "replace", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(300, 200));
    QCOMPARE(run({"--width", "600", "--enlarge", "--on-clash", "replace", "-o", out.path(), small}).status, 0);
    QCOMPARE(fixtures::imageSizeOf(out.filePath("small.jpg")), QSize(600, 400));
    // The two options contradict each other, which is a usage error with status 2 rather than the
    // last one winning.
    QCOMPARE(run({"--enlarge", "--never-enlarge", "-o", out.path(), small}).status, 2);
}

// One preset, then two for two outputs of each file, and a preset's choices
// changed by the options given with it.
void BatchPresetsAndShapesTest::presetAloneRepeatedAndChanged()
{
    const QProcessEnvironment environment = withPresets("[Thumb]\nwidth=320\nformat=avif\n");
    QTemporaryDir out;
    const Run alone = run({"--preset", "Web page", "-o", out.filePath("alone"), landscape}, QString(), environment);
    QCOMPARE(alone.status, 0);
    QCOMPARE(readImage(out.filePath("alone/landscape.webp")).size(), QSize(1600, 1200));

    // The preset is found as "e-mail" whatever the case, while {preset} writes its own spelling,
    // E-mail. Both presets write to one folder, so {preset} in the name keeps their outputs apart,
    // and --output overrides E-mail's place beside each original.
    const Run twice = run({"--preset", "e-mail", "--preset", "Thumb", "--name", "{name}-{preset}", "--output",
                           out.filePath("twice"), landscape, portrait},
                          QString(), environment);
    QCOMPARE(twice.status, 0);
    QCOMPARE(QDir(out.filePath("twice")).entryList(QDir::Files, QDir::Name),
             QStringList({"landscape-E-mail.jpg", "landscape-Thumb.avif", "portrait-E-mail.jpg", "portrait-Thumb.avif"}));
    QCOMPARE(readImage(out.filePath("twice/portrait-E-mail.jpg")).size(), QSize(450, 600));
    // A width of 320 makes the height 1200 * 320 / 1600 = 240.
    QCOMPARE(readImage(out.filePath("twice/landscape-Thumb.avif")).size(), QSize(320, 240));
    // The count is of outputs, not sources: two pictures times two presets.
    QVERIFY2(twice.out.last().startsWith("Saved 4 of 4 files to "), qPrintable(twice.out.last()));

    // The options replace the preset's size and quality, but its format stays, so the file is
    // still landscape.webp.
    const Run changed = run({"--preset", "Web page", "--longer", "800", "--quality", "40", "-o",
                             out.filePath("changed"), landscape},
                            QString(), environment);
    QCOMPARE(changed.status, 0);
    QCOMPARE(readImage(out.filePath("changed/landscape.webp")).size(), QSize(800, 600));
    // E-mail saves beside each original unless told where.
    QTemporaryDir originals;
    const QString photo = fixtures::jpegIn(originals, "photo.jpg", QSize(900, 600));
    const Run beside = run({"--preset", "E-mail", photo}, QString(), environment);
    QCOMPARE(beside.status, 0);
    // Place and name both come from the preset here: a shorter side of 450 makes 900 × 600 into
    // 675 × 450, and the pattern {name}-{width}x{height} puts that in the name.
    QCOMPARE(readImage(originals.filePath("photo-675x450.jpg")).size(), QSize(675, 450));
}

void BatchPresetsAndShapesTest::listPresets()
{
    const Run listed =
        run({"--list-presets"}, QString(), withPresets("[Thumb]\nwidth=320\nformat=avif\n\n[Later]\nformat=heif\n"));
    QCOMPARE(listed.status, 0);
    // The order is part of the check: the built-in presets first, then the user's by name, so
    // Later precedes Thumb although it was written after it. A preset that cannot be used is still
    // listed, with the reason, and the status stays 0. Thumb sets no quality and shows 85.
    QCOMPARE(listed.out, QStringList({"E-mail: shorter side 450, JPEG 85, named {name}-{width}x{height}, beside each original",
                                      "Web page: longer side 1600, WebP 80", "Chat: own size, JPEG under 500 KB",
                                      "Square post: filling 1080 × 1080, JPEG 90",
                                      "Archive: lossless, JPEG XL",
                                      "Later: cannot be used: this version does not know the format heif",
                                      "Thumb: width 320, AVIF 85"}));
}

void BatchPresetsAndShapesTest::unknownPresetNamesThoseThatExist()
{
    QTemporaryDir out;
    const QProcessEnvironment environment = withPresets("[Thumb]\nwidth=320\n\n[Later]\nformat=heif\n");
    const Run unknown = run({"--preset", "Poster", "-o", out.filePath("none"), landscape}, QString(), environment);
    QCOMPARE(unknown.status, 2);
    // Later is among the names offered although it cannot be used; asking for it, as below, gives
    // its own reason instead of "there is no preset".
    QVERIFY2(unknown.err.contains("there is no preset named \"Poster\"; the presets are: E-mail, Web page, Chat, "
                                  "Square post, Archive, Later, Thumb."),
             qPrintable(unknown.err));
    const Run greyed = run({"--preset", "Later", "-o", out.filePath("none"), landscape}, QString(), environment);
    QCOMPARE(greyed.status, 2);
    QVERIFY2(greyed.err.contains("the preset Later cannot be used: this version does not know the format heif"),
             qPrintable(greyed.err));
    // Both runs named this folder, so its absence shows that each was refused before anything was
    // made.
    QVERIFY(!QFileInfo::exists(out.filePath("none")));
}

// Makes the main function that runs the slots. The class is declared in a .cpp file, so the moc
// output for its Q_OBJECT has to be included after it.
QTEST_MAIN(BatchPresetsAndShapesTest)
#include "tst_batchpresetsandshapes.moc"
