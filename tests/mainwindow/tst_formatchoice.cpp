// The panel's Format box in a real window: what the saves and the file size write,
// how the save dialog offers the formats, and that the choice is remembered.
#include <QtTest>

#include "equallook.h"
#include "filesaves.h"
#include "fixtures.h"
#include "outputformat.h"
#include "readouts.h"

Q_DECLARE_METATYPE(OutputFormat)

class FormatChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void formatBoxBelowQuality();
    void dialogPicksFormat_data();
    void dialogPicksFormat();
    void estimateEqualsSavedFile_data();
    void estimateEqualsSavedFile();
    void save450StaysJpeg();
    void choiceRemembered();
    void qualityGreyedForLosslessPng();
    void formatProposesTheSameLook_data();
    void formatProposesTheSameLook();
    void typedQualityKeptForItsFormat();
    void dialogsFormatSavesAtItsQuality();

private:
    QString jpeg(const QString &name, QSize size) { return fixtures::jpegIn(dir, name, size); }
    QTemporaryDir dir;
};

namespace {

QComboBox *formatBox(WindowUnderTest &w)
{
    return w.control<QComboBox>("comboBoxFormat");
}

void choose(WindowUnderTest &w, OutputFormat format)
{
    formatBox(w)->setCurrentIndex(int(outputFormats().indexOf(format)));
}

OutputFormat chosen(WindowUnderTest &w)
{
    return outputFormats().at(formatBox(w)->currentIndex());
}

} // namespace

void FormatChoiceTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Each test starts from the default choice, which the settings remember.
void FormatChoiceTest::cleanup()
{
    WindowUnderTest w;
    choose(w, OutputFormat::Jpeg);
}

void FormatChoiceTest::formatBoxBelowQuality()
{
    WindowUnderTest w;
    QComboBox *box = formatBox(w);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, QStringList({"JPEG", "WebP", "AVIF", "JPEG XL", "PNG", "PNG, reduced colours"}));
    QCOMPARE(chosen(w), OutputFormat::Jpeg);
    QCOMPARE(w.control<QLabel>("labelFormat")->text(), QString("Format:"));
    const int top = box->mapTo(&w.window(), QPoint(0, 0)).y();
    QVERIFY(w.control<QSpinBox>("spinBox1")->mapTo(&w.window(), QPoint(0, 0)).y() < top);
    QVERIFY(top < w.control<QCheckBox>("checkBoxShowCompression")->mapTo(&w.window(), QPoint(0, 0)).y());
    QVERIFY(!box->isEnabled());
    w.open(jpeg("enables.jpg", QSize(80, 60)));
    QVERIFY(box->isEnabled());
}

void FormatChoiceTest::dialogPicksFormat_data()
{
    QTest::addColumn<OutputFormat>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter"); // the type chosen in the dialog; empty: the one it showed first
    QTest::addColumn<OutputFormat>("written");
    QTest::newRow("the chosen format") << OutputFormat::WebP << "a.webp" << "" << OutputFormat::WebP;
    QTest::newRow("a typed extension") << OutputFormat::Jpeg << "b.avif" << "" << OutputFormat::Avif;
    QTest::newRow("an extension in capitals") << OutputFormat::WebP << "c.JXL" << "" << OutputFormat::JpegXl;
    QTest::newRow("the extension over the filter") << OutputFormat::Avif << "d.jpeg" << "AVIF (*.avif)"
                                                   << OutputFormat::Jpeg;
    QTest::newRow("no extension: the filter") << OutputFormat::Jpeg << "e" << "JPEG XL (*.jxl)"
                                              << OutputFormat::JpegXl;
    QTest::newRow("no extension, no other filter") << OutputFormat::WebP << "f" << "" << OutputFormat::WebP;
}

// Both saves that use the quality ask with the formats listed, the chosen one first,
// and propose its extension; the name and the filter chosen pick the format, and the
// Format box follows.
void FormatChoiceTest::dialogPicksFormat()
{
    QFETCH(OutputFormat, before);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(OutputFormat, written);
    WindowUnderTest w;
    w.open(jpeg("pick.jpg", QSize(160, 120)));
    choose(w, before);
    for (const char *command : {"saveCurrent", "saveUnderSize"}) {
        choose(w, before);
        w.dialogs.saveQuestions.clear();
        w.dialogs.saveFilters.clear();
        const QString out = dir.filePath(QString("%1-%2").arg(command, typed));
        w.dialogs.saveAnswers << out;
        if (!filter.isEmpty())
            w.dialogs.saveFilterAnswers << filter;
        if (qstrcmp(command, "saveUnderSize") == 0) {
            w.dialogs.integerAnswers << 1000;
            QMetaObject::invokeMethod(&w.window(), command);
        } else {
            QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
        }
        const QString suffix = outputFormatSuffixes(before).first();
        const QString proposed = qstrcmp(command, "saveUnderSize") == 0 ? "pick-under-1000KB." : "pick-160x120.";
        QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath(proposed + suffix)});
        QCOMPARE(w.dialogs.saveFilters.size(), 1);
        const QStringList filters = w.dialogs.saveFilters.first().split(";;");
        QCOMPARE(filters.size(), int(outputFormats().size()) + 1);
        QCOMPARE(filters.last(), QString("All Files (*)"));
        QVERIFY2(filters.first().startsWith(formatBox(w)->itemText(int(before)) + " (*." + suffix),
                 qPrintable(filters.first()));
        QVERIFY(filters.contains("WebP (*.webp)") && filters.contains("JPEG XL (*.jxl)"));
        QVERIFY(filters.contains("PNG (*.png)") && filters.contains("PNG, reduced colours (*.png)"));
        QVERIFY2(fixtures::looksLike(fixtures::fileBytes(out), written), command);
        QCOMPARE(chosen(w), written);
    }
}

void FormatChoiceTest::estimateEqualsSavedFile_data()
{
    QTest::addColumn<OutputFormat>("format");
    for (OutputFormat format : outputFormats())
        QTest::newRow(qPrintable(outputFormatKey(format))) << format;
}

// The file size shown is counted in the chosen format and follows a change of it.
void FormatChoiceTest::estimateEqualsSavedFile()
{
    QFETCH(OutputFormat, format);
    WindowUnderTest w;
    w.open(jpeg("estimate.jpg", QSize(640, 480)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString jpegFigure = w.settledFileSize();
    choose(w, format);
    const QString figure = w.settledFileSize();
    QCOMPARE(figure == jpegFigure, format == OutputFormat::Jpeg);
    const QString out = dir.filePath("estimate-out." + outputFormatSuffixes(format).first());
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out), format));
    QCOMPARE(figure, fileSizeText(QFileInfo(out).size()));
}

// Save (600 X 450) writes JPEG at quality 85 whatever the Format box says, and
// leaves the box as it was.
void FormatChoiceTest::save450StaysJpeg()
{
    WindowUnderTest w;
    w.open(jpeg("fixed.jpg", QSize(800, 600)));
    choose(w, OutputFormat::Avif);
    const QString out = dir.filePath("fixed-out.jpg");
    w.dialogs.saveAnswers << out;
    w.control<QAction>("action_Save")->trigger();
    QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath("fixed-600x450.jpg")});
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(out), OutputFormat::Jpeg));
    QCOMPARE(chosen(w), OutputFormat::Avif);
    const QString reference = dir.filePath("fixed-reference.jpg");
    QCOMPARE(saveFileShorterSide450(dir.filePath("fixed.jpg"), reference, MetadataPolicy::KeepDescriptive)
                 .outcome,
             SaveResult::Outcome::Saved);
    QCOMPARE(fixtures::fileBytes(out), fixtures::fileBytes(reference));
}

void FormatChoiceTest::choiceRemembered()
{
    {
        WindowUnderTest first;
        choose(first, OutputFormat::JpegXl);
    }
    {
        WindowUnderTest second(WindowUnderTest::Settings::Kept);
        QCOMPARE(chosen(second), OutputFormat::JpegXl);
    }
    // A setting the program does not know, from a later version say, gives JPEG.
    QSettings().setValue("output/format", "heic");
    WindowUnderTest third(WindowUnderTest::Settings::Kept);
    QCOMPARE(chosen(third), OutputFormat::Jpeg);
}

// Lossless PNG has no quality: the box is greyed while it is chosen, also for the
// next picture opened, and serves every other format.
void FormatChoiceTest::qualityGreyedForLosslessPng()
{
    WindowUnderTest w;
    auto quality = w.control<QSpinBox>("spinBox1");
    auto label = w.control<QLabel>("labelQuality");
    choose(w, OutputFormat::Png);
    QVERIFY(!quality->isEnabled());
    w.open(jpeg("quality.jpg", QSize(80, 60)));
    QVERIFY(!quality->isEnabled());
    QVERIFY(!label->isEnabled());
    for (OutputFormat format : outputFormats()) {
        choose(w, format);
        QCOMPARE(quality->isEnabled(), format != OutputFormat::Png);
        QCOMPARE(label->isEnabled(), format != OutputFormat::Png);
    }
    choose(w, OutputFormat::Png);
    w.open(jpeg("quality again.jpg", QSize(80, 60)));
    QVERIFY(!quality->isEnabled());
    choose(w, OutputFormat::PngPalette);
    QVERIFY(quality->isEnabled());
}

void FormatChoiceTest::formatProposesTheSameLook_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<int>("jpegQuality");
    QTest::addColumn<int>("proposed");
    QTest::addColumn<QString>("tooltip");
    for (int jpegQuality : {85, 60}) {
        const QString look = QString("About the look of JPEG %1").arg(jpegQuality);
        for (OutputFormat format : {OutputFormat::WebP, OutputFormat::Avif, OutputFormat::JpegXl})
            QTest::newRow(qPrintable(QString("%1 from JPEG %2").arg(outputFormatKey(format)).arg(jpegQuality)))
                << format << jpegQuality << qualityForJpegLook(format, jpegQuality) << look;
        // The palette's quality is its own, whatever JPEG's look.
        QTest::newRow(qPrintable(QString("png-palette from JPEG %1").arg(jpegQuality)))
            << OutputFormat::PngPalette << jpegQuality << jpegQuality << QString();
    }
}

// Changing the format shows the quality that looks as JPEG's did, and says which
// look of JPEG it gives; back to JPEG, the quality it had.
void FormatChoiceTest::formatProposesTheSameLook()
{
    QFETCH(OutputFormat, format);
    QFETCH(int, jpegQuality);
    QFETCH(int, proposed);
    QFETCH(QString, tooltip);
    WindowUnderTest w;
    w.open(jpeg("look.jpg", QSize(160, 120)));
    auto quality = w.control<QSpinBox>("spinBox1");
    QCOMPARE(quality->value(), 85);
    QCOMPARE(quality->toolTip(), QString("About the look of JPEG 85"));
    quality->setValue(jpegQuality);
    choose(w, format);
    QCOMPARE(quality->value(), proposed);
    QCOMPARE(quality->toolTip(), tooltip);
    QVERIFY(proposed != jpegQuality || format == OutputFormat::PngPalette);
    // The file size is counted at the quality shown.
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    QCOMPARE(w.settledFileSize(),
             fileSizeText(fixtures::savedBytesAtWidth(dir.filePath("look.jpg"), 160, proposed, format)));
    choose(w, OutputFormat::Jpeg);
    QCOMPARE(quality->value(), jpegQuality);
}

// A quality set for a format is that format's from then on, in this run and the
// next; a format without one follows the look of the quality last shown.
void FormatChoiceTest::typedQualityKeptForItsFormat()
{
    {
        WindowUnderTest w;
        w.open(jpeg("typed.jpg", QSize(160, 120)));
        auto quality = w.control<QSpinBox>("spinBox1");
        choose(w, OutputFormat::Avif);
        quality->setValue(40);
        QCOMPARE(quality->toolTip(),
                 QString("About the look of JPEG %1").arg(std::lround(jpegLookOfQuality(OutputFormat::Avif, 40))));
        choose(w, OutputFormat::WebP);
        QCOMPARE(quality->value(),
                 qualityForJpegLook(OutputFormat::WebP, jpegLookOfQuality(OutputFormat::Avif, 40)));
        choose(w, OutputFormat::Avif);
        QCOMPARE(quality->value(), 40);
        choose(w, OutputFormat::Jpeg);
        quality->setValue(90);
        // Set for AVIF, AVIF keeps it, whatever JPEG's look is now.
        choose(w, OutputFormat::Avif);
        QCOMPARE(quality->value(), 40);
    }
    WindowUnderTest next(WindowUnderTest::Settings::Kept);
    auto quality = next.control<QSpinBox>("spinBox1");
    QCOMPARE(chosen(next), OutputFormat::Avif);
    QCOMPARE(quality->value(), 40);
    choose(next, OutputFormat::Jpeg);
    QCOMPARE(quality->value(), 90);
    choose(next, OutputFormat::JpegXl);
    QCOMPARE(quality->value(), qualityForJpegLook(OutputFormat::JpegXl, 90));
}

// A format the save dialog picks is written at that format's quality, which the box
// then shows, as the estimate counts it.
void FormatChoiceTest::dialogsFormatSavesAtItsQuality()
{
    WindowUnderTest w;
    const QString source = jpeg("picked.jpg", QSize(160, 120));
    w.open(source);
    const QString out = dir.filePath("picked-out.avif");
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QCOMPARE(chosen(w), OutputFormat::Avif);
    const int avifQuality = qualityForJpegLook(OutputFormat::Avif, 85);
    QCOMPARE(w.control<QSpinBox>("spinBox1")->value(), avifQuality);
    QCOMPARE(QFileInfo(out).size(), fixtures::savedBytesAtWidth(source, 160, avifQuality, OutputFormat::Avif));
}

QTEST_MAIN(FormatChoiceTest)
#include "tst_formatchoice.moc"
