// The window as users see it: a panel whose captions fit at any font and scale
// factor, "Quality:" read right, a first size that fits the screen, a status readout
// that menus leave alone, a width box that waits for Enter, and a centred picture.
// Run once at each of the scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR).
#include <QtTest>

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStatusTipEvent>

#include "fixtures.h"

class PanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captionsFitTheirControls();
    void panelScrollsInAShortWindow();
    void qualityReadsAsWritten();
    void firstWindowFitsTheScreen();
    void statusReadoutSurvivesMenus();
    void typedWidthRescalesOnce();
    void smallPictureSitsCentred();

private:
    QTemporaryDir dir;
};

void PanelTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void PanelTest::captionsFitTheirControls()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "caption.jpg", QSize(12000, 40)));
    QApplication::processEvents();
    const QList<QWidget *> controls = w.control<QWidget>("layoutWidget")->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->objectName().startsWith("qt_") || control->objectName() == "labelTest")
            continue;
        QVERIFY2(control->width() >= control->sizeHint().width(),
                 qPrintable(QString("%1: %2 < %3").arg(control->objectName()).arg(control->width()).arg(control->sizeHint().width())));
    }
    // Five digits: the width box shows 12000 whole.
    auto width = w.control<QSpinBox>("spinBoxWidth");
    QCOMPARE(width->value(), 12000);
    QVERIFY(width->width() >= width->sizeHint().width());
    auto fileSize = w.control<QLabel>("labelTest");
    fileSize->setText("File Size:  12345.67K");
    QVERIFY(fileSize->width() >= fileSize->sizeHint().width());
}

void PanelTest::panelScrollsInAShortWindow()
{
    WindowUnderTest w;
    w.window().resize(700, 250);
    QApplication::processEvents();
    auto scroll = w.control<QScrollArea>("panelScrollArea");
    auto panel = w.control<QWidget>("layoutWidget");
    QVERIFY(panel->height() >= panel->minimumSizeHint().height());
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // Show File Size, the lowest control, can be scrolled to.
    scroll->ensureWidgetVisible(w.control<QWidget>("checkBoxShowCompression"));
    QApplication::processEvents();
    const QWidget *lowest = w.control<QWidget>("checkBoxShowCompression");
    const QPoint bottom = lowest->mapTo(scroll->viewport(), QPoint(0, lowest->height()));
    QVERIFY(bottom.y() <= scroll->viewport()->height());
}

// The runs of columns with ink in a label drawn onto white, left to right.
static QList<QPair<int, int>> inkRuns(QLabel *label)
{
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 200;
        if (ink && !runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else if (ink)
            runs.append({x, x});
    }
    return runs;
}

// ":Quality" in a right-to-left label reads "Quality:", right-aligned: the narrow
// colon is the last glyph, and the text ends at the label's right edge.
void PanelTest::qualityReadsAsWritten()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "quality.jpg", QSize(30, 20)));
    auto quality = w.control<QLabel>("labelQuality");
    QCOMPARE(quality->text(), QString(":Quality"));
    const QList<QPair<int, int>> runs = inkRuns(quality);
    QVERIFY(runs.size() >= 2);
    const int firstWidth = runs.first().second - runs.first().first;
    const int lastWidth = runs.last().second - runs.last().first;
    QVERIFY2(lastWidth < firstWidth, qPrintable(QString("first %1, last %2").arg(firstWidth).arg(lastWidth)));
    QVERIFY(quality->width() - runs.last().second < quality->width() / 4);
}

void PanelTest::firstWindowFitsTheScreen()
{
    nuvex window;
    const QRect available = window.screen()->availableGeometry();
    if (available.width() >= 1000 && available.height() >= 720)
        QCOMPARE(window.size(), QSize(950, 650));
    QVERIFY2(available.contains(window.geometry()),
             qPrintable(QString("%1x%2 on %3x%4").arg(window.width()).arg(window.height()).arg(available.width()).arg(available.height())));
}

void PanelTest::statusReadoutSurvivesMenus()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "status.jpg", QSize(300, 200)));
    const QString readout = w.status();
    QCOMPARE(readout, QString("Size:  300 X 200"));
    QMenu *file = w.control<QMenu>("menu_File");
    file->popup(w.window().mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    for (QAction *action : file->actions()) {
        const QRect area = file->actionGeometry(action);
        if (!area.isEmpty())
            QTest::mouseMove(file, area.center());
    }
    QStatusTipEvent emptyTip{QString()};
    QApplication::sendEvent(&w.window(), &emptyTip);
    file->close();
    QCOMPARE(w.status(), readout);
}

void PanelTest::typedWidthRescalesOnce()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "typed.jpg", QSize(1600, 1200)));
    auto width = w.control<QSpinBox>("spinBoxWidth");
    QSignalSpy changes(width, &QSpinBox::valueChanged);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "800");
    QCOMPARE(changes.size(), 0);
    QCOMPARE(w.labelSize(), QSize(1600, 1200));
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(w.labelSize(), QSize(800, 600));
    // The arrow keys still apply at once.
    QTest::keyClick(width, Qt::Key_Up);
    QCOMPARE(w.labelSize().width(), 801);
}

void PanelTest::smallPictureSitsCentred()
{
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "small.jpg", QSize(100, 60)));
    QApplication::processEvents();
    auto label = w.control<QLabel>("label");
    const QWidget *view = label->parentWidget();
    QVERIFY(qAbs(label->x() - (view->width() - label->width()) / 2) <= 1);
    QVERIFY(qAbs(label->y() - (view->height() - label->height()) / 2) <= 1);
}

QTEST_MAIN(PanelTest)
#include "tst_panel.moc"
