// The file size estimate in a real window: equal to the saved file, following the choices,
// the latest only, and never in the way.
#include <QtTest>

#include "outputcommandsfixture.h"

// Drives a real window through its controls and compares the text of the file size label with the
// size of a file written at the same width and quality. For pictures under 2 megapixels the tests
// read the label straight after changing a control, which holds only while such figures are
// counted before the change returns. Larger pictures first show the counting text, so those tests
// wait with settledFileSize() or for the pointer to turn back into an arrow. Each test opens its
// own window, while the source pictures share one folder and so have different names.
class EstimateShownTest : public OutputCommandsFixture
{
    Q_OBJECT

private slots:
    void estimateEqualsSavedFile_data();
    void estimateEqualsSavedFile();
    void estimateFollowsCheckBoxAndQuality();
    void estimateFollowsWidth();
    void estimateSaysWhyWhenImpossible();
    void largeEstimateFollowsItsCommand();
    void onlyTheLatestEstimateShows();
    void closingWhileCounting();
    void nothingWrittenToWorkingDirectory();
};

// The source is 1200 x 900. Width 333 gives a height of 249.75, so the estimate and the save must
// round it alike; width 2000 enlarges the picture to 2000 x 1500.
void EstimateShownTest::estimateEqualsSavedFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::newRow("full width, 85") << 1200 << 85;
    QTest::newRow("640, 10") << 640 << 10;
    QTest::newRow("333, 100") << 333 << 100;
    QTest::newRow("enlarged 2000, 50") << 2000 << 50;
}

void EstimateShownTest::estimateEqualsSavedFile()
{
    QFETCH(int, width);
    QFETCH(int, quality);
    WindowUnderTest w;
    w.open(jpeg("estimate.jpg", QSize(1200, 900)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(width);
    w.control<QSpinBox>("spinBox1")->setValue(quality);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString out = savePath("estimated.jpg");
    saveAs(w, "current", out);
    // Both sides are compared as the label's text, so a difference in bytes that this text does
    // not show would pass.
    QCOMPARE(w.settledFileSize(), fileSizeText(QFileInfo(out).size()));
}

void EstimateShownTest::estimateFollowsCheckBoxAndQuality()
{
    WindowUnderTest w;
    w.open(jpeg("follow.jpg", QSize(800, 600)));
    auto fileSize = w.control<QLabel>("labelTest");
    auto showFileSize = w.control<QCheckBox>("checkBoxShowCompression");
    auto quality = w.control<QSpinBox>("spinBox1");

    // Changed before the box is ticked: a quality step alone must neither fill the label nor
    // enable it.
    quality->setValue(20);
    QCOMPARE(fileSize->text(), QString());
    QVERIFY(!fileSize->isEnabled());

    showFileSize->setChecked(true);
    QVERIFY(fileSize->isEnabled());
    // Read without waiting: 800 x 600 is 0.48 megapixels, well below the size that is counted
    // later.
    const QString at20 = fileSize->text();
    QVERIFY(at20.startsWith("File Size:  ") && at20.endsWith("K"));

    quality->setValue(95);
    const QString at95 = fileSize->text();
    QVERIFY(at95 != at20);

    showFileSize->setChecked(false);
    QCOMPARE(fileSize->text(), QString());
    QVERIFY(!fileSize->isEnabled());
    // Changed while the figure is hidden, so that ticking the box again must count at 20 and
    // cannot show the figure kept from 95.
    quality->setValue(20);
    QCOMPARE(fileSize->text(), QString());

    showFileSize->setChecked(true);
    QCOMPARE(fileSize->text(), at20);
}

void EstimateShownTest::estimateFollowsWidth()
{
    WindowUnderTest w;
    // 1600 x 1200 is 1.92 megapixels, just under the 2 at which counting moves past the command; a
    // larger source here would need a wait before each reading.
    w.open(jpeg("width.jpg", QSize(1600, 1200)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    auto fileSize = w.control<QLabel>("labelTest");
    const QString full = fileSize->text();
    w.control<QSpinBox>("spinBoxWidth")->setValue(200);
    QVERIFY(fileSize->text() != full);
    // 85 is the quality a new window starts with, as this test never sets one.
    QCOMPARE(fileSize->text(),
             fileSizeText(fixtures::savedBytesAtWidth(dir.filePath("width.jpg"), 200, 85)));
}

// No width asks for no file; a file that cannot be made says why.
void EstimateShownTest::estimateSaysWhyWhenImpossible()
{
    WindowUnderTest w;
    const QString source = jpeg("gone.jpg", QSize(800, 600));
    w.open(source);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    auto fileSize = w.control<QLabel>("labelTest");
    w.control<QSpinBox>("spinBoxWidth")->setValue(0);
    QCOMPARE(fileSize->text(), QString());
    // A figure at 400 shows that the empty label came from the width 0, and that the source could
    // still be read before it is removed.
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    QVERIFY(!fileSize->text().isEmpty());
    QVERIFY(QFile::remove(source));
    // The quality step asks for a new estimate. It must notice the missing original even though a
    // figure at this same width has just been counted.
    w.control<QSpinBox>("spinBox1")->setValue(50);
    QCOMPARE(fileSize->text(), QString("JPEG: cannot estimate: the original is gone"));
    QCOMPARE(w.status(), QString("JPEG: cannot estimate: the original is gone"));
}

// Past 2 megapixels the figure is counted after the command returns; meanwhile the
// label says so and the pointer is busy.
void EstimateShownTest::largeEstimateFollowsItsCommand()
{
    WindowUnderTest w;
    const QString source = jpeg("large.jpg", QSize(2400, 1600));
    w.open(source);
    auto fileSize = w.control<QLabel>("labelTest");
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // 2400 x 1600 is 3.84 megapixels. The counting text, the empty tooltip and the busy pointer
    // are checked before anything waits, since they last only until the figure arrives.
    QCOMPARE(fileSize->text(), fileSizeCountingText());
    QCOMPARE(fileSize->toolTip(), QString());
    QCOMPARE(w.window().cursor().shape(), Qt::BusyCursor);
    const qint64 estimate = fixtures::savedBytesAtWidth(source, 2400, 85);
    QCOMPARE(w.settledFileSize(), fileSizeText(estimate));
    QCOMPARE(fileSize->toolTip(), fileSizeComparisonText(QFileInfo(source).size(), estimate));
    QCOMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
}

// Figures asked for earlier never replace a later one. Once the picture for a width
// is made, quality steps at that width are counted before they return.
void EstimateShownTest::onlyTheLatestEstimateShows()
{
    WindowUnderTest w;
    const QString source = jpeg("latest.jpg", QSize(2400, 1600));
    w.open(source);
    auto fileSize = w.control<QLabel>("labelTest");
    auto quality = w.control<QSpinBox>("spinBox1");
    auto width = w.control<QSpinBox>("spinBoxWidth");
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // The steps follow each other with no wait between them, so figures for 85, 20 and 50 may
    // still be on their way when 90 is asked for.
    for (int q : {20, 50, 90})
        quality->setValue(q);
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(source, 2400, 90)));

    width->setValue(400);
    QCOMPARE(fileSize->text(), fileSizeCountingText());
    // Replaces the request for 400 while that one is still being counted.
    width->setValue(1000);
    const QString at1000 = fileSizeText(fixtures::savedBytesAtWidth(source, 1000, 90));
    QCOMPARE(w.settledFileSize(), at1000);
    // The arrow returns when no counting is left. Reading the label again after that catches a
    // late figure for 400 that overwrote the one for 1000.
    QTRY_COMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fileSize->text(), at1000);

    quality->setValue(40);
    QCOMPARE(fileSize->text(), fileSizeText(fixtures::savedBytesAtWidth(source, 1000, 40)));

    width->setValue(400);
    // Unticked while 400 is being counted: the figure that arrives afterwards must not fill the
    // cleared label.
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(false);
    QTRY_COMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fileSize->text(), QString());
}

// A window closed while a figure is being counted waits for it and goes quietly.
void EstimateShownTest::closingWhileCounting()
{
    const QString source = jpeg("closing.jpg", QSize(2400, 1600));
    // Held by pointer so that the window can be destroyed in the middle of the test, with events
    // still handled afterwards.
    auto w = std::make_unique<WindowUnderTest>();
    w->open(source);
    w->control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // Makes sure the count is still under way; otherwise closing the window would test nothing.
    QCOMPARE(w->control<QLabel>("labelTest")->text(), fileSizeCountingText());
    w.reset();
    // Delivers what the count may have queued, so that a result reaching for the destroyed window
    // would show up here.
    QApplication::processEvents();
}

void EstimateShownTest::nothingWrittenToWorkingDirectory()
{
    // The relative name puts this file in the working directory, under a name that a scratch file
    // could take; its bytes are compared at the end to show that it was not overwritten.
    QVERIFY(fixtures::writeFile("tmp.jpg", "the user's own file"));
    WindowUnderTest w;
    w.open(jpeg("quiet.jpg", QSize(800, 600)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    w.control<QSpinBox>("spinBox1")->setValue(30);
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    // Hidden files are listed too, so a scratch file starting with a dot is caught. The working
    // directory must hold no other file when the test starts, and the pictures' folder must be
    // elsewhere, or quiet.jpg would be listed.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{"tmp.jpg"});
    QCOMPARE(fixtures::fileBytes("tmp.jpg"), QByteArray("the user's own file"));
}

QTEST_MAIN(EstimateShownTest)
#include "tst_estimateshown.moc"
