// Save Losslessly in a real window: every pixel kept, and what it refuses or leaves unwritten.
#include <QtTest>

#include "outputcommandsfixture.h"

Q_DECLARE_METATYPE(OutputFormat)

class SaveLosslesslyTest : public OutputCommandsFixture
{
    Q_OBJECT

private slots:
    void saveLosslesslyKeepsEveryPixel_data();
    void saveLosslesslyKeepsEveryPixel();
    void saveLosslesslyWritesNothingNotSmaller();
    void saveLosslesslyRefusesOtherFormats();
    void saveLosslesslyAsJpegXlSaysTheLocationGoes();
    void saveLosslesslyTellsTheWidthDoesNotApply();
};

void SaveLosslesslyTest::saveLosslesslyKeepsEveryPixel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("JPEG") << "photo.jpg" << OutputFormat::Jpeg;
    QTest::newRow("PNG") << "drawing.png" << OutputFormat::Png;
}

// Through the menu: the dialog proposes a name beside the original in its own
// format, and the file written decodes to the original's pixels, at its size.
void SaveLosslesslyTest::saveLosslesslyKeepsEveryPixel()
{
    QFETCH(QString, name);
    QFETCH(OutputFormat, format);
    // A PNG written without compression, which a lossless save makes smaller.
    const QString source = format == OutputFormat::Jpeg ? fixtures::noisyJpegIn(dir, name, QSize(320, 200))
                                                        : dir.filePath(name);
    if (format == OutputFormat::Png)
        QVERIFY(fixtures::quarteredImage(QSize(320, 200)).save(source, "PNG", 100));
    WindowUnderTest w;
    w.open(source);
    QCOMPARE(w.labelSize(), QSize(320, 200));
    const QFileInfo original(source);
    const QString proposed = original.dir().filePath(original.completeBaseName() + "-lossless." + original.suffix());
    QTemporaryDir out;
    const QString written = out.filePath(original.completeBaseName() + "-lossless." + original.suffix());
    w.dialogs.saveAnswers << written;
    QAction *command = w.control<QAction>("actionSaveLosslessly");
    QCOMPARE(command->text(), QString("Save &Losslessly..."));
    command->trigger();
    QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + proposed});
    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(w.status(), "Saved: " + written);
    const QByteArray bytes = fixtures::fileBytes(written);
    QVERIFY(fixtures::looksLike(bytes, format));
    QVERIFY(isMadeByFennick(QFile::encodeName(written)));
    QCOMPARE(QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32),
             QImage(source).convertToFormat(QImage::Format_ARGB32));
}

// With JPEG XL chosen, a photo whose location the metadata rules take out: the save
// dialog says the file rebuilds the original without it, before it is written.
void SaveLosslesslyTest::saveLosslesslyAsJpegXlSaysTheLocationGoes()
{
    const QString source = dir.filePath("located.jpg");
    QVERIFY(fixtures::writeFile(source, fixtures::withCameraExif(fixtures::jpegBytes(fixtures::noise(QSize(160, 120))))));
    WindowUnderTest w;
    w.open(source);
    w.control<QComboBox>("comboBoxFormat")->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::JpegXl)));
    QTemporaryDir out;
    const QString written = out.filePath("located-lossless.jxl");
    w.dialogs.saveAnswers << written;
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.dialogs.saveQuestions,
             QStringList{"Save the file, which rebuilds the original without its location, as...|"
                         + dir.filePath("located-lossless.jxl")});
    QCOMPARE(w.status(), "Saved: " + written);
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(written), OutputFormat::JpegXl));
}

// A file the lossless save cannot make smaller is left as it is, and the user told:
// a PNG the lossless save itself made (the search finds nothing smaller than what it
// found before; noise as Qt writes it, it now makes smaller).
void SaveLosslesslyTest::saveLosslesslyWritesNothingNotSmaller()
{
    const QString noise = fixtures::noisyPngIn(dir, "noise-qt.png", QSize(64, 48));
    const QString source = dir.filePath("noise.png");
    QVERIFY(fixtures::writeFile(source, losslessBytes(noise, MetadataPolicy::KeepDescriptive).bytes));
    WindowUnderTest w;
    w.open(source);
    w.dialogs.saveAnswers << dir.filePath("noise-lossless.png");
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|" + source + " is already as small as Fennick can make it."});
    QCOMPARE(w.dialogs.saveQuestions, QStringList());
    QVERIFY(!QFile::exists(dir.filePath("noise-lossless.png")));
}

// A WebP cannot keep its size and format in a lossless save: the user is told why,
// and not asked where to write.
void SaveLosslesslyTest::saveLosslesslyRefusesOtherFormats()
{
    const QString source = dir.filePath("picture.webp");
    QVERIFY(fixtures::writeFile(source, fixtures::encodedBy(fixtures::noise(QSize(120, 80)), ".webp")));
    WindowUnderTest w;
    w.open(source);
    QCOMPARE(w.labelSize(), QSize(120, 80));
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot save " + source
                         + ": a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG "
                           "files."});
    QCOMPARE(w.dialogs.saveQuestions, QStringList());
    QCOMPARE(w.status(), "Not saved: " + source
                             + ": a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG "
                               "files");
}

// The width shown does not apply: the file keeps the picture's own, and says so.
void SaveLosslesslyTest::saveLosslesslyTellsTheWidthDoesNotApply()
{
    WindowUnderTest w;
    w.open(jpeg("wide.jpg", QSize(1600, 1000)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    QCOMPARE(w.labelSize(), QSize(400, 250));
    QTemporaryDir out;
    const QString written = out.filePath("wide.jpg");
    w.dialogs.saveAnswers << written;
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.status(), "Saved: " + written
                             + " (at the picture's own width, 1600 pixels: a lossless save keeps the size)");
    QCOMPARE(fixtures::imageSizeOf(written), QSize(1600, 1000));
    QCOMPARE(w.labelSize(), QSize(400, 250));
}

QTEST_MAIN(SaveLosslesslyTest)
#include "tst_savelosslessly.moc"
