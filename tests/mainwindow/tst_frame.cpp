// The Shape row's frame over the picture, and the Image menu's turns: what the user
// drags, steps and removes, and what every save and measure then keeps.
#include <QtTest>

#include <QtWidgets>

#include "comparewindow.h"
#include "comparisonview.h"
#include "fixtures.h"
#include "frameoverlay.h"
#include "imagefile.h"
#include "readouts.h"

class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameDraggedResizedAndStepped();
    void framedPartSavedAndCounted();
    void compareShowsTheFramedPart();
    void escapeRemovesTheFrame();
    void exactSizeAsAsked();
    void turnsFromTheMenu();
    void losslessTurnAsksBeforeTrimming_data();
    void losslessTurnAsksBeforeTrimming();
    void turnedFrameKeepsItsTurnedRatio();

private:
    // The quartered photo opened at width 400, shown 400 × 300.
    void openAt400(WindowUnderTest &w);
    void chooseShape(WindowUnderTest &w, const QString &shape);
    FrameOverlay *overlay(WindowUnderTest &w) { return w.window().findChild<FrameOverlay *>("frameOverlay"); }
    QTemporaryDir dir;
    QString photo;
};

void FrameTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Red top left, green top right, blue bottom left, yellow bottom right.
    photo = fixtures::jpegIn(dir, "quartered.jpg", QSize(800, 600));
}

void FrameTest::openAt400(WindowUnderTest &w)
{
    w.open(photo);
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    QCOMPARE(w.labelSize(), QSize(400, 300));
}

void FrameTest::chooseShape(WindowUnderTest &w, const QString &shape)
{
    auto box = w.control<QComboBox>("comboBoxShape");
    const int index = box->findText(shape);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// As large as fits, centred; dragged inside it moves, by a corner it keeps its ratio,
// and the arrow keys step it by 1 pixel, by 10 with Shift, never out of the picture.
void FrameTest::frameDraggedResizedAndStepped()
{
    WindowUnderTest w;
    openAt400(w);
    QVERIFY(!overlay(w)->isVisible());
    chooseShape(w, "1:1");
    FrameOverlay *frame = overlay(w);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->frame(), QRect(50, 0, 300, 300));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(300 X 300)"));

    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(frame, QPoint(120, 160));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(120, 160));
    QCOMPARE(frame->frame(), QRect(0, 0, 300, 300));

    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(299, 299));
    QTest::mouseMove(frame, QPoint(200, 250));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(200, 250));
    QCOMPARE(frame->frame(), QRect(0, 0, 250, 250));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(250 X 250)"));

    QTest::keyClick(frame, Qt::Key_Right);
    QCOMPARE(frame->frame().topLeft(), QPoint(1, 0));
    QTest::keyClick(frame, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(frame, Qt::Key_Down);
    QCOMPARE(frame->frame().topLeft(), QPoint(11, 1));
    for (int step = 0; step < 30; ++step)
        QTest::keyClick(frame, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(frame->frame(), QRect(11, 50, 250, 250));
}

// Save Current Size writes the framed part at the scale shown, and the figure is its bytes.
void FrameTest::framedPartSavedAndCounted()
{
    WindowUnderTest w;
    openAt400(w);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    chooseShape(w, "4:5");
    FrameOverlay *frame = overlay(w);
    QCOMPARE(frame->frame().size(), QSize(240, 300));
    // To the right edge: the green and yellow quarters.
    for (int step = 0; step < 10; ++step)
        QTest::keyClick(frame, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(frame->frame(), QRect(160, 0, 240, 300));
    const QString out = dir.filePath("framed.jpg");
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    const QImage written = ImageFile(out).readWhole();
    QCOMPARE(written.size(), QSize(240, 300));
    QCOMPARE(written.pixelColor(236, 4).green() > 200 && written.pixelColor(236, 4).red() < 60, true);
    QCOMPARE(w.settledFileSize(), fileSizeText(QFileInfo(out).size()));

    // Save (600 X 450) keeps the framed part too, at its shorter side 450.
    const QString at450 = dir.filePath("framed450.jpg");
    w.dialogs.saveAnswers << at450;
    w.control<QAction>("action_Save")->trigger();
    QCOMPARE(fixtures::imageSizeOf(at450), QSize(450, 563));
}

void FrameTest::compareShowsTheFramedPart()
{
    WindowUnderTest w;
    openAt400(w);
    chooseShape(w, "16:9");
    w.control<QAction>("action_Compare")->trigger();
    auto compare = w.window().findChild<CompareWindow *>(QStringLiteral("compareWindow"));
    QVERIFY(compare);
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    QTRY_COMPARE_WITH_TIMEOUT(view->compressedPicture().size(), QSize(400, 225), 20000);
    QCOMPARE(view->originalPicture().size(), QSize(400, 225));
    compare->close();
}

// Esc, with the frame's focus, or "As it is" takes it away: the window is as before.
void FrameTest::escapeRemovesTheFrame()
{
    WindowUnderTest w;
    openAt400(w);
    chooseShape(w, "1:1");
    QTest::keyClick(overlay(w), Qt::Key_Escape);
    QVERIFY(!overlay(w)->isVisible());
    QCOMPARE(w.control<QComboBox>("comboBoxShape")->currentText(), QString("As it is"));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(400 X 300)"));
    chooseShape(w, "Free");
    QVERIFY(overlay(w)->isVisible());
    chooseShape(w, "As it is");
    QVERIFY(!overlay(w)->isVisible());
    const QString out = dir.filePath("whole.jpg");
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(400, 300));
}

// "Exact size..." frames that many pixels as shown, which its corners do not change.
void FrameTest::exactSizeAsAsked()
{
    WindowUnderTest w;
    openAt400(w);
    w.dialogs.integerAnswers << 200 << 100;
    chooseShape(w, "Exact size...");
    FrameOverlay *frame = overlay(w);
    QCOMPARE(frame->frame(), QRect(100, 100, 200, 100));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(200 X 100)"));
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(299, 199));
    QTest::mouseMove(frame, QPoint(390, 290));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(390, 290));
    QCOMPARE(frame->frame().size(), QSize(200, 100));
    const QString out = dir.filePath("exact.jpg");
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(200, 100));
    // At another width the frame keeps its pixels as shown.
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    QCOMPARE(frame->frame().size(), QSize(200, 100));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(200 X 100)"));
}

// Ctrl+R and Ctrl+Shift+R turn the view, the frame and the save; the flips mirror them.
void FrameTest::turnsFromTheMenu()
{
    WindowUnderTest w;
    openAt400(w);
    auto right = w.control<QAction>("action_RotateRight");
    QCOMPARE(right->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(w.control<QAction>("action_RotateLeft")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    right->trigger();
    QCOMPARE(w.labelSize(), QSize(300, 400));
    QCOMPARE(w.widthBox(), 300);
    w.control<QAction>("action_FlipHorizontal")->trigger();
    const QString out = dir.filePath("turned.jpg");
    w.dialogs.saveAnswers << out;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    const QImage written = ImageFile(out).readWhole();
    QCOMPARE(written.size(), QSize(300, 400));
    // Turned right, blue is at the top left; flipped, red.
    const QColor topLeft = written.pixelColor(4, 4);
    QVERIFY2(topLeft.red() > 200 && topLeft.blue() < 60, qPrintable(topLeft.name()));
    w.control<QAction>("action_FlipHorizontal")->trigger();
    w.control<QAction>("action_RotateLeft")->trigger();
    QCOMPARE(w.labelSize(), QSize(400, 300));
    w.control<QAction>("action_FlipVertical")->trigger();
    QCOMPARE(w.labelSize(), QSize(400, 300));
}

void FrameTest::losslessTurnAsksBeforeTrimming_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("trim") << int(QMessageBox::Yes);
    QTest::newRow("do not") << int(QMessageBox::No);
}

// A turn that would move a partial edge block asks first; without a yes nothing is
// written, and nothing is ever coded again with loss.
void FrameTest::losslessTurnAsksBeforeTrimming()
{
    QFETCH(int, answer);
    const QString partial = dir.filePath("partial.jpg");
    QVERIFY(fixtures::writeFile(partial, fixtures::jpegBytes(fixtures::noise(QSize(330, 203)), 90)));
    WindowUnderTest w;
    w.open(partial);
    w.control<QAction>("action_RotateRight")->trigger();
    const QString out = dir.filePath(QString("partial-%1.jpg").arg(QTest::currentDataTag()));
    w.dialogs.questionAnswers << answer;
    w.dialogs.saveAnswers << out;
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.dialogs.questions.size(), 1);
    QVERIFY2(w.dialogs.questions.first().contains("Trim that edge"), qPrintable(w.dialogs.questions.first()));
    if (answer != int(QMessageBox::Yes)) {
        QVERIFY(!QFileInfo::exists(out));
        return;
    }
    // 203 rows are 12 whole blocks of 16 and part of one, which the turn trims.
    QCOMPARE(fixtures::imageSizeOf(out), QSize(192, 330));
    QCOMPARE(QProcess::execute("jpegtran", {"-rotate", "90", "-trim", "-outfile", out + ".reference.jpg", partial}), 0);
    QCOMPARE(ImageFile(out).readWhole(), ImageFile(out + ".reference.jpg").readWhole());
}

// A 4:5 frame turned a quarter is 5:4, and its corner keeps it so.
void FrameTest::turnedFrameKeepsItsTurnedRatio()
{
    WindowUnderTest w;
    openAt400(w);
    chooseShape(w, "4:5");
    FrameOverlay *frame = overlay(w);
    QCOMPARE(frame->frame(), QRect(80, 0, 240, 300));
    w.control<QAction>("action_RotateRight")->trigger();
    QCOMPARE(w.labelSize(), QSize(300, 400));
    QCOMPARE(frame->frame(), QRect(0, 80, 300, 240));
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(299, 319));
    QTest::mouseMove(frame, QPoint(250, 300));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(250, 300));
    QCOMPARE(frame->frame(), QRect(0, 80, 275, 220));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(275 X 220)"));
    // Turned back, it is 4:5 again.
    w.control<QAction>("action_RotateLeft")->trigger();
    const QRect back = frame->frame();
    QTest::mousePress(frame, Qt::LeftButton, {}, back.bottomRight());
    QTest::mouseMove(frame, back.bottomRight() - QPoint(20, 0));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, back.bottomRight() - QPoint(20, 0));
    const QSize resized = frame->frame().size();
    QVERIFY2(qAbs(resized.height() - resized.width() * 5.0 / 4) <= 1,
             qPrintable(QString("%1 × %2").arg(resized.width()).arg(resized.height())));
}

QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
