// The display commands in a real window: open, fit, Size to Workarea, width by proportion, back to original.
#include <QtTest>

#include <QMessageBox>

#include "fixtures.h"
#include "readouts.h"
#include "scaling.h"

// Drives the display commands of a real window and checks its readouts together: width box, status
// line, save caption, label and pixmap. Much of it hangs on the width box, whose change scales the
// picture in proportion and writes the "Size:" status; when the box already holds the width, no
// change is signalled and other text stays. Fit to Window and Back to Original read the file
// again, while Size to Workarea refits the picture from memory when the window is resized. That
// refit waits for the event loop, so tests that resize must wait for its result. Each test builds
// its own window, and the files share one temporary folder.
class ImageViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstOpenEndsWithSizeReadout();
    void openOfSameWidthKeepsOpenedMessage();
    void anyWidthShowsAtItsOwnSize_data();
    void anyWidthShowsAtItsOwnSize();
    void thinPicturesFitToAPixel();
    void openAppliesExifOrientation();
    void opensGif();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void failedOpenKeepsWorkingOnShownFile();

    void fitToWindow_data();
    void fitToWindow();
    void fitReadsTheFileAgain();
    void sizeToWorkareaFollowsWindow();
    void sizeToWorkareaWorksFromMemoryAfterDelete();
    void uncheckedResizeClearsStatus();
    void resizesRefitOncePerTurn();
    void resizingCountsTheFileSizeAfter();

    void widthZeroShowsNothing();
    void widthEnlargesSmoothly();
    void backToOriginalAfterFit();
    void backToOriginalSwitchesOffWorkarea();
    void backToOriginalShowsFileAsItIsNow_data();
    void backToOriginalShowsFileAsItIsNow();

private:
    QString jpeg(const QString &name, QSize size);
    QTemporaryDir dir;
};

QString ImageViewTest::jpeg(const QString &name, QSize size)
{
    return fixtures::jpegIn(dir, name, size);
}

void ImageViewTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

// The open sets the width box to 640, and that change writes the size over any earlier status
// text. Label and pixmap are compared separately, since a label can have the right size and still
// hold a picture of another.
void ImageViewTest::firstOpenEndsWithSizeReadout()
{
    WindowUnderTest w;
    const QString path = jpeg("first.jpg", QSize(640, 480));
    w.open(path);
    QCOMPARE(w.widthBox(), 640);
    QCOMPARE(w.status(), QString("Size:  640 X 480"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(640 X 480)"));
    QCOMPARE(w.labelSize(), QSize(640, 480));
    QCOMPARE(w.pixmapSize(), QSize(640, 480));
    for (const char *name : {"tabpushButton1", "tabpushButton2", "checkBox1", "spinBox1", "labelQuality",
                             "groupBoxProportion", "labelWidth", "spinBoxWidth", "checkBoxShowCompression",
                             "pushButtonRevert"})
        QVERIFY2(w.control<QWidget>(name)->isEnabled(), name);
    QVERIFY(w.control<QAction>("action_Save")->isEnabled());
    // The file size label stays greyed, as its check box is not ticked in this test.
    QVERIFY(!w.control<QLabel>("labelTest")->isEnabled());
}

// Both pictures are 640 wide, so the second open leaves the width box as it is. No size readout
// follows and "Opened:" stays in the status line, yet label, pixmap and caption must still take
// the new height of 200.
void ImageViewTest::openOfSameWidthKeepsOpenedMessage()
{
    WindowUnderTest w;
    w.open(jpeg("a.jpg", QSize(640, 480)));
    const QString second = jpeg("b.jpg", QSize(640, 200));
    w.open(second);
    QCOMPARE(w.status(), "Opened: " + second);
    QCOMPARE(w.labelSize(), QSize(640, 200));
    QCOMPARE(w.pixmapSize(), QSize(640, 200));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(640 X 200)"));
}

void ImageViewTest::anyWidthShowsAtItsOwnSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("panorama beyond 20000") << QSize(25000, 200);
    QTest::newRow("JPEG's widest, one pixel high") << QSize(65500, 1);
}

// Open and Back to Original show any readable picture at its own size.
void ImageViewTest::anyWidthShowsAtItsOwnSize()
{
    QFETCH(QSize, size);
    WindowUnderTest w;
    // Written as PNG, so the picture's size does not depend on what a JPEG encoder accepts. Each
    // row overwrites the file of the one before.
    const QString path = dir.filePath("wide.png");
    QImage wide(size, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    QVERIFY(wide.save(path, "PNG"));
    w.open(path);
    const QString readout = QString("Size:  %1 X %2").arg(size.width()).arg(size.height());
    QCOMPARE(w.widthBox(), size.width());
    QCOMPARE(w.labelSize(), size);
    QCOMPARE(w.status(), readout);
    // Fitting first moves the width box away from the picture's own width, so Back to Original has
    // to bring the full width back and not merely keep it.
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);
    QTest::mouseClick(w.control<QPushButton>("pushButtonRevert"), Qt::LeftButton);
    QCOMPARE(w.widthBox(), size.width());
    QCOMPARE(w.labelSize(), size);
    QCOMPARE(w.status(), readout);
}

// A fitted picture keeps at least one pixel a side, and Save Current Size writes it.
void ImageViewTest::thinPicturesFitToAPixel()
{
    WindowUnderTest w;
    const QString path = dir.filePath("thin.png");
    // Fitted to a height of 600, for example, this picture would be 1 * 600 / 3000 = 0.2 pixels
    // wide, which rounds to nothing. The width has to stop at 1.
    QImage thin(1, 3000, QImage::Format_RGB32);
    thin.fill(Qt::darkRed);
    QVERIFY(thin.save(path, "PNG"));
    w.open(path);
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);
    QCOMPARE(w.labelSize().width(), 1);
    QVERIFY(w.labelSize().height() > 1);
    const QString out = dir.filePath("thin-out.jpg");
    // The answers are queued before the click, because the save asks for them while the click is
    // still being handled.
    w.dialogs.saveAnswers << out;
    // A flat PNG is smaller than any JPEG of it: the save asks first.
    w.dialogs.questionAnswers << int(QMessageBox::Yes);
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.join('\n')));
    QCOMPARE(fixtures::imageSizeOf(out).width(), 1);
}

void ImageViewTest::openAppliesExifOrientation()
{
    WindowUnderTest w;
    const QString path = dir.filePath("phone.jpg");
    // The stored pixels are 400 wide and 300 high. Orientation 6 asks for a quarter turn when
    // shown, so every readout must give 300 X 400.
    const QByteArray stored = fixtures::jpegBytes(fixtures::quarteredImage(QSize(400, 300)));
    QVERIFY(fixtures::writeFile(path, fixtures::withExifOrientation(stored, 6)));
    w.open(path);
    QCOMPARE(w.status(), QString("Size:  300 X 400"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(300 X 400)"));
    QCOMPARE(w.labelSize(), QSize(300, 400));
}

void ImageViewTest::opensGif()
{
    WindowUnderTest w;
    const QString path = dir.filePath("dot.gif");
    // Qt reads GIF but does not write it, so the picture is given as bytes.
    QVERIFY(fixtures::writeFile(path, QByteArray::fromHex("474946383961010001008000000000ffffffff"
                                                          "2c00000000010001000002024401003b")));
    w.open(path);
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.status(), QString("Size:  1 X 1"));
}

// Rows shared by the two tests of opens that must change nothing. Both start once from an empty
// window and once from one that shows a picture.
static void addWithAndWithoutImage()
{
    QTest::addColumn<bool>("imageOpen");
    QTest::newRow("fresh window") << false;
    QTest::newRow("image open") << true;
}

void ImageViewTest::cancelChangesNothing_data()
{
    addWithAndWithoutImage();
}

void ImageViewTest::cancelChangesNothing()
{
    QFETCH(bool, imageOpen);
    WindowUnderTest w;
    if (imageOpen)
        w.open(jpeg("kept.jpg", QSize(300, 200)));
    // Taken before the open, as the text differs between the rows; afterwards it only has to be
    // the same.
    const QString status = w.status();
    const QString caption = w.caption();
    // An empty path is what a cancelled file dialog gives.
    w.open(QString());
    QCOMPARE(w.status(), status);
    QCOMPARE(w.caption(), caption);
    // Without a picture the label has no size, and its commands stay greyed; with one, the old
    // picture and its commands remain.
    QCOMPARE(w.labelSize(), imageOpen ? QSize(300, 200) : QSize(0, 0));
    QCOMPARE(w.control<QPushButton>("tabpushButton1")->isEnabled(), imageOpen);
    QVERIFY(w.dialogs.messages.isEmpty());
}

void ImageViewTest::unreadableFileChangesNothing_data()
{
    addWithAndWithoutImage();
}

void ImageViewTest::unreadableFileChangesNothing()
{
    QFETCH(bool, imageOpen);
    WindowUnderTest w;
    if (imageOpen)
        w.open(jpeg("kept.jpg", QSize(300, 200)));
    const QString status = w.status();
    const QString broken = dir.filePath("broken.jpg");
    // The extension promises a picture and the content is text, so the failure comes from reading
    // the file, not from its name.
    QVERIFY(fixtures::writeFile(broken, "this is no picture"));
    w.open(broken);
    // Comparing the whole list also checks that the failure is reported just once.
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot load " + broken + ": it is not an image this program can read."});
    QCOMPARE(w.status(), status);
    QCOMPARE(w.labelSize(), imageOpen ? QSize(300, 200) : QSize(0, 0));
    QCOMPARE(w.control<QPushButton>("tabpushButton1")->isEnabled(), imageOpen);
    QCOMPARE(w.control<QAction>("action_Save")->isEnabled(), imageOpen);
}

// The saves and the estimate go on with the file whose picture is shown.
void ImageViewTest::failedOpenKeepsWorkingOnShownFile()
{
    WindowUnderTest w;
    const QString good = jpeg("shown.jpg", QSize(800, 600));
    w.open(good);
    const QString broken = dir.filePath("not-a-picture.jpg");
    QVERIFY(fixtures::writeFile(broken, "this is no picture"));
    w.open(broken);
    // Drops the message of the failed open, so that the check below sees only what the save
    // reports.
    w.dialogs.messages.clear();

    const QString saved = dir.filePath("after-failed-open.jpg");
    w.dialogs.saveAnswers << saved;
    w.control<QAction>("action_Save")->trigger();
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.join('\n')));
    // The size proves which file was read: the shown one is 800x600 and is saved at 600x450, while
    // the broken one has no picture to save.
    QCOMPARE(fixtures::imageSizeOf(saved), QSize(600, 450));
    QCOMPARE(w.status(), "Saved: " + saved);

    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    QVERIFY(w.control<QLabel>("labelTest")->text().startsWith("File Size:  "));
}

// The wide picture is limited by the width of the work area and the tall one by its height. The
// small one shows that fitting also enlarges.
void ImageViewTest::fitToWindow_data()
{
    QTest::addColumn<QSize>("source");
    QTest::newRow("wide") << QSize(3000, 1000);
    QTest::newRow("tall") << QSize(1000, 3000);
    QTest::newRow("square") << QSize(1500, 1500);
    QTest::newRow("small, enlarged") << QSize(60, 40);
}

void ImageViewTest::fitToWindow()
{
    QFETCH(QSize, source);
    WindowUnderTest w;
    w.open(jpeg("fit.jpg", source));
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);

    // The expected values are computed from the work area, whose size depends on the window and
    // the platform's style, so no fixed numbers could stand here.
    const QSize fitted = workAreaFitSize(source, w.workArea());
    // The width box hands the fitted width to the proportional scaling, which decides the height.
    const QSize shown = scaledSizeToWidth(source, fitted.width());
    QCOMPARE(w.widthBox(), fitted.width());
    QCOMPARE(w.labelSize(), shown);
    QCOMPARE(w.pixmapSize(), shown);
    QCOMPARE(w.caption(), QString("Save Current Size...\n(%1 X %2)").arg(shown.width()).arg(shown.height()));
    QCOMPARE(w.status(), QString("Size:  %1 X %2").arg(shown.width()).arg(shown.height()));
}

// The rewritten file is tall where the opened one was wide, so the two fit to different widths. A
// fit of the picture in memory would leave the width box at the wrong value.
void ImageViewTest::fitReadsTheFileAgain()
{
    WindowUnderTest w;
    const QString path = jpeg("changing.jpg", QSize(2000, 1000));
    w.open(path);
    QVERIFY(fixtures::writeJpeg(path, QSize(1000, 2000)));
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);
    QCOMPARE(w.widthBox(), workAreaFitSize(QSize(1000, 2000), w.workArea()).width());
}

// Dragging the window's edge: many resizes before the event loop turns give one
// refit, to the size the last one left.
void ImageViewTest::resizesRefitOncePerTurn()
{
    WindowUnderTest w;
    const QSize source(4000, 2000);
    w.open(jpeg("dragged.jpg", source));
    w.control<QCheckBox>("checkBox1")->setChecked(true);
    // Set up after the box is ticked, because ticking already changes the width once. Each refit
    // to a new size sets the width box, so its signal counts the refits.
    QSignalSpy refits(w.control<QSpinBox>("spinBoxWidth"), &QSpinBox::valueChanged);
    // Goes from 880x610 down to 700x520 without turning the event loop.
    for (int step = 1; step <= 10; ++step)
        w.window().resize(900 - 20 * step, 620 - 10 * step);
    // Still none: a resize only asks for a refit, which is done later.
    QCOMPARE(refits.size(), 0);
    QTRY_COMPARE(refits.size(), 1);
    // Gives a surplus refit the chance to run before the count is checked again.
    QApplication::processEvents();
    QCOMPARE(refits.size(), 1);
    QCOMPARE(w.widthBox(), workAreaFitSize(source, w.workArea()).width());
}

// While the window is being resized the picture keeps up with it and the file
// size follows once counted, for the size the resizing left.
void ImageViewTest::resizingCountsTheFileSizeAfter()
{
    WindowUnderTest w;
    const QString path = jpeg("resized.jpg", QSize(1600, 1200));
    w.open(path);
    w.control<QCheckBox>("checkBox1")->setChecked(true);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    auto fileSize = w.control<QLabel>("labelTest");
    // Once the box is ticked the figure is there at once. Only resizing puts it off, as the checks
    // below show.
    QVERIFY(fileSize->text() != fileSizeCountingText());
    for (int step = 1; step <= 5; ++step) {
        w.window().resize(900 - 40 * step, 620 - 20 * step);
        // Unlike in resizesRefitOncePerTurn(), the events are handled after each step, as when an
        // edge is dragged slowly, so the picture can follow every step.
        QApplication::processEvents();
    }
    QTRY_COMPARE(w.widthBox(), workAreaFitSize(QSize(1600, 1200), w.workArea()).width());
    // The picture already has its final width while its file size is still being counted, and the
    // label says so instead of showing a figure for an earlier size.
    QCOMPARE(fileSize->text(), fileSizeCountingText());
    const QString shown = w.settledFileSize();
    const QString saved = dir.filePath("resized-current.jpg");
    w.dialogs.saveAnswers << saved;
    // Saving the shown size gives the true byte count, so the figure is proved to belong to the
    // last size and not to one passed on the way.
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QCOMPARE(fixtures::imageSizeOf(saved), w.labelSize());
    QCOMPARE(shown, fileSizeText(QFileInfo(saved).size()));
}

void ImageViewTest::sizeToWorkareaFollowsWindow()
{
    WindowUnderTest w;
    const QSize source(4000, 2000);
    w.open(jpeg("workarea.jpg", source));
    w.control<QCheckBox>("checkBox1")->setChecked(true);
    QCOMPARE(w.widthBox(), workAreaFitSize(source, w.workArea()).width());
    QCOMPARE(w.status(), QString("Size:  %1 X %2").arg(w.labelSize().width()).arg(w.labelSize().height()));

    w.window().resize(1200, 900);
    // The new window size reaches the central widget through the layout. The fit is compared only
    // once the work area has it, or the expected value would come from the old size.
    QTRY_COMPARE(w.workArea().width(), w.window().centralWidget()->width());
    QTRY_COMPARE(w.widthBox(), workAreaFitSize(source, w.workArea()).width());
    QCOMPARE(w.labelSize(), scaledSizeToWidth(source, w.widthBox()));
    QCOMPARE(w.status(), QString("Size:  %1 X %2").arg(w.labelSize().width()).arg(w.labelSize().height()));

    w.control<QCheckBox>("checkBox1")->setChecked(false);
    // With the box unticked a resize must leave the picture alone.
    const QSize kept = w.labelSize();
    w.window().resize(800, 600);
    // The emptied status shows that the resize has been handled. Checking the label before that
    // would pass even if a refit were still to come.
    QTRY_COMPARE(w.status(), QString());
    QCOMPARE(w.labelSize(), kept);
}

void ImageViewTest::sizeToWorkareaWorksFromMemoryAfterDelete()
{
    WindowUnderTest w;
    const QString path = jpeg("deleted.jpg", QSize(3000, 1500));
    w.open(path);
    w.control<QCheckBox>("checkBox1")->setChecked(true);
    // Removed after the picture was loaded and fitted. The refit must work without the file,
    // unlike Fit to Window, which reads it again.
    QVERIFY(QFile::remove(path));
    // Smaller than before, so the fit has to change; the pixmap check then makes sure that a
    // picture is still shown.
    w.window().resize(700, 500);
    QTRY_COMPARE(w.widthBox(), workAreaFitSize(QSize(3000, 1500), w.workArea()).width());
    QVERIFY(!w.control<QLabel>("label")->pixmap().isNull());
}

// The status line is cleared when the window is resized without Size to Workarea, while the
// picture keeps its size.
void ImageViewTest::uncheckedResizeClearsStatus()
{
    WindowUnderTest w;
    w.open(jpeg("status.jpg", QSize(300, 200)));
    QCOMPARE(w.status(), QString("Size:  300 X 200"));
    w.window().resize(1000, 700);
    QTRY_COMPARE(w.status(), QString());
    QCOMPARE(w.labelSize(), QSize(300, 200));
}

void ImageViewTest::widthZeroShowsNothing()
{
    WindowUnderTest w;
    w.open(jpeg("zero.jpg", QSize(400, 300)));
    // Zero is a value the box accepts. It gives an empty label and a null pixmap, and the readouts
    // say 0 X 0.
    w.control<QSpinBox>("spinBoxWidth")->setValue(0);
    QCOMPARE(w.labelSize(), QSize(0, 0));
    QVERIFY(w.control<QLabel>("label")->pixmap().isNull());
    QCOMPARE(w.status(), QString("Size:  0 X 0"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(0 X 0)"));

    // The way back shows that the picture was kept in memory: 200 of 400 is one half, so the
    // height is 150 of 300.
    w.control<QSpinBox>("spinBoxWidth")->setValue(200);
    QCOMPARE(w.labelSize(), QSize(200, 150));
    QCOMPARE(w.status(), QString("Size:  200 X 150"));
}

void ImageViewTest::widthEnlargesSmoothly()
{
    WindowUnderTest w;
    w.open(jpeg("enlarge.jpg", QSize(40, 30)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    QCOMPARE(w.pixmapSize(), QSize(400, 300));
    // A smooth enlargement blends the quarters where they meet; a plain one would not.
    const QImage shown = w.control<QLabel>("label")->pixmap().toImage();
    // In the 400x300 result this point lies halfway across and in the middle of the upper half, on
    // the border between the two upper quarters. It must hold a share of both red and green, where
    // a plain enlargement would show one quarter's colour.
    const QColor middle = shown.pixelColor(200, 75);
    QVERIFY2(middle.red() > 40 && middle.green() > 40, qPrintable(middle.name()));
}

void ImageViewTest::backToOriginalAfterFit()
{
    WindowUnderTest w;
    w.open(jpeg("revert.jpg", QSize(1000, 500)));
    // 600 of 1000 takes the height from 500 to 300. The revert then has a real change to undo in
    // the width box.
    w.control<QSpinBox>("spinBoxWidth")->setValue(600);
    QCOMPARE(w.labelSize(), QSize(600, 300));
    QTest::mouseClick(w.control<QPushButton>("pushButtonRevert"), Qt::LeftButton);
    QCOMPARE(w.widthBox(), 1000);
    QCOMPARE(w.labelSize(), QSize(1000, 500));
    QCOMPARE(w.status(), QString("Size:  1000 X 500"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(1000 X 500)"));
}


void ImageViewTest::backToOriginalShowsFileAsItIsNow_data()
{
    QTest::addColumn<QSize>("rewritten");
    // The width box already holds the width, so the picture read from the file stays on screen.
    QTest::newRow("same width") << QSize(500, 100);
    // Not the old picture stretched to the new width (800x640).
    QTest::newRow("new width") << QSize(800, 100);
}

// A 500x400 file rewritten on disk shows as it is now, whole, with its readouts.
void ImageViewTest::backToOriginalShowsFileAsItIsNow()
{
    QFETCH(QSize, rewritten);
    WindowUnderTest w;
    const QString path = jpeg("changed.jpg", QSize(500, 400));
    w.open(path);
    // Written over the opened file, so the window still holds the old 500x400 picture when Back to
    // Original is clicked.
    QVERIFY(fixtures::writeJpeg(path, rewritten));
    QTest::mouseClick(w.control<QPushButton>("pushButtonRevert"), Qt::LeftButton);
    const QString size = QString("%1 X %2").arg(rewritten.width()).arg(rewritten.height());
    QCOMPARE(w.labelSize(), rewritten);
    // Checked beside the label's size, since a label of the right size could still hold the old
    // picture.
    QCOMPARE(w.pixmapSize(), rewritten);
    QCOMPARE(w.widthBox(), rewritten.width());
    QCOMPARE(w.status(), "Size:  " + size);
    QCOMPARE(w.caption(), "Save Current Size...\n(" + size + ")");
}

void ImageViewTest::backToOriginalSwitchesOffWorkarea()
{
    WindowUnderTest w;
    w.open(jpeg("switch.jpg", QSize(3000, 1500)));
    auto workarea = w.control<QCheckBox>("checkBox1");
    workarea->setChecked(true);
    // The revert has to untick the box as well; left ticked, the next resize would fit the picture
    // to the work area again.
    QTest::mouseClick(w.control<QPushButton>("pushButtonRevert"), Qt::LeftButton);
    QVERIFY(!workarea->isChecked());
    QCOMPARE(w.labelSize(), QSize(3000, 1500));
    w.window().resize(800, 600);
    // Waits until the resize has been handled, so the full size below is what remains after it.
    QTRY_COMPARE(w.status(), QString());
    QCOMPARE(w.labelSize(), QSize(3000, 1500));
}

// Makes main() with a QApplication and runs the slots above. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(ImageViewTest)
#include "tst_imageview.moc"
