// The Compare window: the JPEG Save Current Size would write beside the original.
#include <QtTest>

#include "comparewindow.h"
#include "comparisonview.h"
#include "fixtures.h"
#include "readouts.h"

// Checks the Compare window through a main window: what its two halves show, how its caption
// follows the settings, and what closing does. Pictures come from photo(), which writes them to
// the one folder the tests share. openCompare() triggers the menu action and returns the window,
// and settledCaption() runs the event loop until the picture being made has arrived. A test that
// needs the finished right half or its sizes calls settledCaption() after its last change of
// width, quality or format, because the picture comes later than the change and the caption reads
// "..." until then.
Q_DECLARE_METATYPE(OutputFormat)

class CompareWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensFromViewMenu();
    void showsWhatSaveCurrentSizeWrites_data();
    void showsWhatSaveCurrentSizeWrites();
    void qualityBoxesAreOne();
    void staleJpegsNeverShow();
    void zoomAndPanKeepBothHalvesInRegister_data();
    void zoomAndPanKeepBothHalvesInRegister();
    void spaceBarShowsTheOriginalOnBothSides();
    void keysWhereverTheFocusIs_data();
    void keysWhereverTheFocusIs();
    void fitsTheScreenAndIsRemembered();
    void dividerNearAnEdgeIsNotKept_data();
    void dividerNearAnEdgeIsNotKept();
    void closesWithTheMainWindow();
    void closingEitherWindowWhileCounting_data();
    void closingEitherWindowWhileCounting();

private:
    QString photo(const QString &name, QSize size);
    CompareWindow *openCompare(WindowUnderTest &w);
    QString settledCaption(CompareWindow *compare);
    QTemporaryDir dir;
};

// Waves of a few dozen pixels: smooth enough that any good scaling agrees on them,
// detailed enough that JPEG loss shows.
QString CompareWindowTest::photo(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(128 + int(100 * std::sin(x / 23.0)), 128 + int(100 * std::cos(y / 17.0)),
                                      128 + int(100 * std::sin((x + y) / 31.0))));
        }
    }
    const QString path = dir.filePath(name);
    // QVERIFY returns without a value, so it does not compile in a function that returns one; a
    // failed write ends the program here instead.
    if (!fixtures::writeFile(path, fixtures::jpegBytes(image, 95)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

CompareWindow *CompareWindowTest::openCompare(WindowUnderTest &w)
{
    w.control<QAction>("action_Compare")->trigger();
    return w.window().findChild<CompareWindow *>(QStringLiteral("compareWindow"));
}

QString CompareWindowTest::settledCaption(CompareWindow *compare)
{
    auto caption = compare->findChild<QLabel *>(QStringLiteral("labelCaption"));
    // Returns at once if the caption is not "...", so it relies on a change putting "..." there
    // before setValue returns, as staleJpegsNeverShow checks. After 20 seconds it warns and hands
    // back "...", which a caller that compares the caption then rejects.
    if (!QTest::qWaitFor([&] { return caption->text() != QStringLiteral("..."); }, 20000))
        qWarning("the Compare window's JPEG did not arrive");
    return caption->text();
}

void CompareWindowTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void CompareWindowTest::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *widget) { return widget->isVisible(); }));
}

// View sits between Edit and Options, disabled until a picture is open.
void CompareWindowTest::opensFromViewMenu()
{
    WindowUnderTest w;
    auto menus = w.control<QMenuBar>("menubar")->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles << menu->menu()->objectName();
    QCOMPARE(titles, (QStringList{"menu_File", "menu_Edit", "menu_View", "menu_Image", "menu_Options", "menu_Help"}));
    auto compare = w.control<QAction>("action_Compare");
    QCOMPARE(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(!compare->isEnabled());
    w.open(photo("menu.jpg", QSize(320, 240)));
    QVERIFY(compare->isEnabled());
    CompareWindow *window = openCompare(w);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
}

// Width and quality steps, and Back to Original, with Show File Size off: the right
// half is the file Save Current Size then writes, decoded; the left half is the
// original at that width; the caption holds both files' sizes.
void CompareWindowTest::showsWhatSaveCurrentSizeWrites_data()
{
    // A width of 0 leaves the width box as it opened.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("backToOriginal");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("as opened") << 0 << 85 << false << OutputFormat::Jpeg;
    QTest::newRow("quality step") << 0 << 30 << false << OutputFormat::Jpeg;
    QTest::newRow("width step") << 500 << 85 << false << OutputFormat::Jpeg;
    QTest::newRow("width and quality steps") << 333 << 10 << false << OutputFormat::Jpeg;
    // The width is set to 400 and then undone by the button. The caption must still say quality
    // 60, so the button may not touch the quality.
    QTest::newRow("back to original") << 400 << 60 << true << OutputFormat::Jpeg;
    QTest::newRow("AVIF") << 300 << 62 << false << OutputFormat::Avif;
    QTest::newRow("JPEG XL") << 300 << 70 << false << OutputFormat::JpegXl;
}

void CompareWindowTest::showsWhatSaveCurrentSizeWrites()
{
    QFETCH(int, width);
    QFETCH(int, quality);
    QFETCH(bool, backToOriginal);
    QFETCH(OutputFormat, format);
    WindowUnderTest w;
    const QString source = photo("source.jpg", QSize(1200, 800));
    w.open(source);
    // The enum value serves as the row, so the box has to list the formats in the enum's order.
    w.control<QComboBox>("comboBoxFormat")->setCurrentIndex(int(format));
    CompareWindow *compare = openCompare(w);
    settledCaption(compare);
    if (width)
        w.control<QSpinBox>("spinBoxWidth")->setValue(width);
    // Set after the format, since choosing one can put a quality of its own in the box. In the
    // first row 85 is there already: nothing changes, and the next wait ends at once.
    w.control<QSpinBox>("spinBox1")->setValue(quality);
    if (backToOriginal)
        QTest::mouseClick(w.control<QPushButton>("pushButtonRevert"), Qt::LeftButton);
    const QString caption = settledCaption(compare);

    const QString saved = dir.filePath(QStringLiteral("saved.") + outputFormatSuffixes(format).first());
    w.dialogs.saveAnswers << saved;
    QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    const QImage written = readImage(saved);
    QCOMPARE(written.width(), w.widthBox());
    // Exact equality: the preview has to come from the same scaling and encoding as the save, as a
    // lossy file made in another way would decode to other pixels.
    QCOMPARE(view->compressedPicture(), written);

    const QImage original = readImage(source);
    if (backToOriginal) {
        QCOMPARE(view->originalPicture(), original);
    } else {
        // The program's scaling need not give Qt's exact pixels, so more than 35 dB is asked
        // instead of equality. The check after it is the other bound: at 60 dB or more the left
        // half would be all but the compressed picture, shown on the wrong side.
        const QImage scaled = original.scaled(written.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(fixtures::psnr(view->originalPicture(), scaled) > 35, "the left half is not the original");
        QVERIFY(fixtures::psnr(view->originalPicture(), written) < 60);
    }
    const qint64 before = QFileInfo(source).size(), after = QFileInfo(saved).size();
    QCOMPARE(caption, QStringLiteral("%1 %2 at quality %3; original file %4: %5")
                          .arg(outputFormatName(format), byteSizeText(after))
                          .arg(quality)
                          .arg(byteSizeText(before), sizeChangeText(before, after)));
}

// Two widgets, one value: 40 set in the window reaches the panel, 70 set in the panel comes back,
// and the JPEG follows the later one.
void CompareWindowTest::qualityBoxesAreOne()
{
    WindowUnderTest w;
    w.open(photo("boxes.jpg", QSize(320, 240)));
    CompareWindow *compare = openCompare(w);
    auto own = compare->findChild<QSpinBox *>(QStringLiteral("spinBoxQuality"));
    auto panel = w.control<QSpinBox>("spinBox1");
    QCOMPARE(own->value(), 85);
    own->setValue(40);
    QCOMPARE(panel->value(), 40);
    panel->setValue(70);
    QCOMPARE(own->value(), 70);
    QVERIFY(settledCaption(compare).contains(QStringLiteral("at quality 70;")));
}

// Quality steps faster than JPEGs are made: only the latest JPEG is ever shown, and
// the caption says "..." until it is.
void CompareWindowTest::staleJpegsNeverShow()
{
    WindowUnderTest w;
    w.open(photo("stale.jpg", QSize(2400, 1600)));
    CompareWindow *compare = openCompare(w);
    settledCaption(compare);
    auto quality = w.control<QSpinBox>("spinBox1");
    QList<int> shown;
    auto *estimator = w.window().findChild<SizeEstimator *>(QStringLiteral("sizeEstimator"));
    // Connected after the first JPEG, so the list holds the later ones alone. A preview that does
    // not match the boxes fails here, and its QCOMPARE returns before the quality is noted, so the
    // list comes up short as well.
    connect(estimator, &SizeEstimator::previewReady, this, [&](const SavePreview &preview) {
        QCOMPARE(preview.quality, quality->value());
        QCOMPARE(preview.width, w.widthBox());
        shown << preview.quality;
    });
    for (int q : {20, 50, 90}) {
        quality->setValue(q);
        // Read straight after setValue, with no event loop in between: the caption has to change
        // within the call, or the old picture's size would stand beside the new quality.
        QCOMPARE(compare->findChild<QLabel *>(QStringLiteral("labelCaption"))->text(), QStringLiteral("..."));
    }
    // A fourth change. Quality 20, 50, 90 and then the width make four requests, of which the last
    // alone may deliver: quality 90 at width 1000.
    w.control<QSpinBox>("spinBoxWidth")->setValue(1000);
    QVERIFY(settledCaption(compare).contains(QStringLiteral("at quality 90;")));
    // Waiting for the arrow cursor gives a late JPEG time to show up in the list before it is
    // compared.
    QTRY_COMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(shown, QList<int>{90});
}

// Device pixels of the view, grabbed, against the pictures: left of the divider the
// original, right of it the JPEG, both from one place, at every zoom and after panning.
void CompareWindowTest::zoomAndPanKeepBothHalvesInRegister_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPointF>("pan");
    QTest::newRow("fit") << int(ComparisonView::fit) << QPointF();
    QTest::newRow("100%") << 1 << QPointF();
    QTest::newRow("100% panned") << 1 << QPointF(-37, 21);
    QTest::newRow("200% panned") << 2 << QPointF(15, -40);
    QTest::newRow("800% panned") << 8 << QPointF(-101, -7);
}

void CompareWindowTest::zoomAndPanKeepBothHalvesInRegister()
{
    QFETCH(int, zoom);
    QFETCH(QPointF, pan);
    WindowUnderTest w;
    w.open(photo("register.jpg", QSize(900, 700)));
    CompareWindow *compare = openCompare(w);
    compare->resize(700, 500);
    settledCaption(compare);
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    view->setZoom(zoom);
    view->panBy(pan);
    const QImage grabbed = view->grab().toImage();
    const qreal ratio = view->devicePixelRatioF();
    QCOMPARE(grabbed.size(), (QSizeF(view->size()) * ratio).toSize());
    const QRectF place = view->picturePlace();
    // Fitted, the scale is seldom a whole number and single picture pixels cannot be read off the
    // grab, so just the place is checked, with half a pixel for rounding.
    if (zoom == ComparisonView::fit) {
        QVERIFY(place.width() <= grabbed.width() + 0.5 && place.height() <= grabbed.height() + 0.5);
        return;
    }
    QCOMPARE(place.size(), QSizeF(view->originalPicture().size()) * zoom);
    // The corner has to sit on a whole device pixel; with a fraction, drawing could blend or shift
    // neighbours, and the exact comparison below would fail.
    QCOMPARE(place.topLeft(), place.topLeft().toPoint());
    const int divider = qRound(view->dividerPosition() * grabbed.width());
    // The halves' captions sit in the top corners, over the pictures.
    const int belowCaptions = qCeil(2 * view->fontMetrics().height() * ratio);
    int compared = 0;
    // Steps of 7 and 5 share no factor with the zooms 2 and 8, so the samples fall on different
    // parts of the enlarged pixels.
    for (int y = belowCaptions; y < grabbed.height(); y += 7) {
        for (int x = 0; x < grabbed.width(); x += 5) {
            // The divider covers the pictures where it stands, so two view pixels to either side
            // are left out; so is the ground around a picture that does not fill the view.
            if (std::abs(x - divider) <= 2 * ratio || !place.contains(QPointF(x, y)))
                continue;
            // Back from the grab to the picture: at zoom 2 with the place's left at -50, column
            // 101 is (101 + 50) / 2 = 75.5, so picture column 75. contains() has passed, so the
            // difference is not negative and int() rounds down.
            const QPoint pixel(int((x - place.left()) / zoom), int((y - place.top()) / zoom));
            const QImage &picture = x < divider ? view->originalPicture() : view->compressedPicture();
            if (grabbed.pixel(x, y) != picture.pixel(pixel))
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is not picture pixel %3,%4")
                                     .arg(x).arg(y).arg(pixel.x()).arg(pixel.y())));
            ++compared;
        }
    }
    // Guards against passing on nothing: a picture panned out of the view would have all its
    // samples skipped.
    QVERIFY(compared > 1000);
}

void CompareWindowTest::dividerNearAnEdgeIsNotKept_data()
{
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("shownNext");
    QTest::newRow("at the left edge") << 0.0 << 0.5;
    QTest::newRow("just inside the left tenth") << 0.09 << 0.5;
    // The limits count as inside: 0.1 and 0.9 are kept, while 0.09 and 0.91 go back to the middle.
    QTest::newRow("a tenth from the left") << 0.1 << 0.1;
    QTest::newRow("a third") << 0.33 << 0.33;
    QTest::newRow("a tenth from the right") << 0.9 << 0.9;
    QTest::newRow("just inside the right tenth") << 0.91 << 0.5;
    QTest::newRow("at the right edge") << 1.0 << 0.5;
}

// Closed with the divider near an edge, the window opens again with both halves.
void CompareWindowTest::dividerNearAnEdgeIsNotKept()
{
    QFETCH(qreal, left);
    QFETCH(qreal, shownNext);
    WindowUnderTest w;
    w.open(photo("divided.jpg", QSize(600, 400)));
    CompareWindow *compare = openCompare(w);
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    view->setDividerPosition(left);
    compare->close();
    // Closing hides the window and does not delete it: the same object comes back, which is why
    // view may still be used on the next line.
    QCOMPARE(openCompare(w), compare);
    QCOMPARE(view->dividerPosition(), shownNext);
}

// Each half says what it shows, and the held space bar shows the original on both.
void CompareWindowTest::spaceBarShowsTheOriginalOnBothSides()
{
    WindowUnderTest w;
    w.open(photo("blink.jpg", QSize(600, 400)));
    w.control<QSpinBox>("spinBox1")->setValue(5);
    CompareWindow *compare = openCompare(w);
    settledCaption(compare);
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    // One picture pixel to a device pixel, and below it the divider at the far left: the right
    // half takes the whole view, and its pixels can be compared one to one.
    view->setZoom(1);
    view->setDividerPosition(0);
    const auto rightSide = [&] {
        const QRect place = view->picturePlace().toRect();
        // The first 4 columns are left out, where the divider now stands, and so is what lies
        // outside the picture.
        return view->grab().toImage().copy(place.intersected(QRect(QPoint(4, 0), view->size() * view->devicePixelRatioF())));
    };
    const QImage jpeg = rightSide();
    QCOMPARE(view->captions(), (QStringList{"Original", "JPEG, quality 5"}));
    QTest::keyPress(view, Qt::Key_Space);
    const QImage blinked = rightSide();
    QCOMPARE(view->captions(), (QStringList{"Original", "Original"}));
    QTest::keyRelease(view, Qt::Key_Space);
    QCOMPARE(view->captions(), (QStringList{"Original", "JPEG, quality 5"}));
    QVERIFY(blinked != jpeg);
    QCOMPARE(rightSide(), jpeg);
    const QRect place = view->picturePlace().toRect();
    // The corner of the copied area in the grab; less the picture's own corner it is a picture
    // pixel. With the picture starting at column -30 the copy starts at 4, which is picture column
    // 34.
    const QPoint inside = QRect(QPoint(4, 0), view->size() * view->devicePixelRatioF()).intersected(place).topLeft();
    QCOMPARE(blinked.pixel(0, 0), view->originalPicture().pixel(inside - place.topLeft()));
}

// The space bar shows the original from the quality box and the zoom buttons too,
// without typing into the box or pressing the button; the arrows move the divider;
// Esc closes the window.
void CompareWindowTest::keysWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("the view") << "comparisonView";
    QTest::newRow("the quality box") << "spinBoxQuality";
    QTest::newRow("a zoom button") << "button200";
}

void CompareWindowTest::keysWhereverTheFocusIs()
{
    QFETCH(QString, focused);
    WindowUnderTest w;
    w.open(photo("keys.jpg", QSize(600, 400)));
    w.control<QSpinBox>("spinBox1")->setValue(40);
    CompareWindow *compare = openCompare(w);
    settledCaption(compare);
    // QApplication::focusWidget() is null while no window of the program has the focus, so the
    // window is activated before the widget is chosen.
    compare->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(compare));
    auto view = compare->findChild<ComparisonView *>(QStringLiteral("comparisonView"));
    auto target = compare->findChild<QWidget *>(focused);
    target->setFocus(Qt::TabFocusReason);
    QWidget *typedInto = QApplication::focusWidget();
    QVERIFY(typedInto);
    const QImage jpeg = view->grab().toImage();

    QTest::keyPress(typedInto, Qt::Key_Space);
    const QImage blinked = view->grab().toImage();
    QTest::keyRelease(typedInto, Qt::Key_Space);
    QVERIFY(blinked != jpeg);
    QCOMPARE(view->grab().toImage(), jpeg);
    // The space must not have acted on the focused widget: the box keeps its value and its text,
    // and button200, which a space would normally press, has left the zoom at fit.
    QCOMPARE(compare->findChild<QSpinBox *>(QStringLiteral("spinBoxQuality"))->value(), 40);
    QCOMPARE(compare->findChild<QSpinBox *>(QStringLiteral("spinBoxQuality"))->text(), QString("40"));
    QCOMPARE(view->zoom(), ComparisonView::fit);

    if (target == view) {
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->dividerPosition(), 0.5 - ComparisonView::dividerStep);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->dividerPosition(), 0.5 + ComparisonView::dividerStep);
    }
    QTest::keyClick(typedInto, Qt::Key_Escape);
    QTRY_VERIFY(!compare->isVisible());
}

// A small screen's window keeps its caption on the screen; the place it is left in
// is where it opens next time.
void CompareWindowTest::fitsTheScreenAndIsRemembered()
{
    WindowUnderTest w;
    w.open(photo("screen.jpg", QSize(320, 240)));
    CompareWindow *compare = openCompare(w);
    const QRect available = compare->screen()->availableGeometry();
    QVERIFY2(available.contains(compare->frameGeometry()),
             qPrintable(QString("%1 %2").arg(QVariant(available).toString(), QVariant(compare->frameGeometry()).toString())));
    const QRect left(available.topLeft() + QPoint(40, 60), compare->minimumSizeHint().expandedTo(QSize(400, 300)));
    // Allows 8 pixels for borders and 60 above for the title bar. With the screen's corner at 0,0
    // the widened place begins at 32,0, just inside it.
    if (!available.contains(left.adjusted(-8, -60, 8, 8)))
        QSKIP("the screen is too small to leave the window elsewhere on it");
    compare->setGeometry(left);
    compare->close();
    w.window().close();

    WindowUnderTest next(WindowUnderTest::Settings::Kept);
    next.open(photo("screen.jpg", QSize(320, 240)));
    QCOMPARE(openCompare(next)->geometry(), left);
}

void CompareWindowTest::closesWithTheMainWindow()
{
    WindowUnderTest w;
    w.open(photo("closes.jpg", QSize(320, 240)));
    CompareWindow *compare = openCompare(w);
    QVERIFY(compare->isVisible());
    // Qt quits when the last window with this attribute closes; without it an open Compare window
    // does not keep the program running.
    QVERIFY(!compare->testAttribute(Qt::WA_QuitOnClose));
    w.window().close();
    QVERIFY(!compare->isVisible());
}

// A JPEG is being made for the window when either window goes: nothing crashes, and
// under the sanitizers nothing leaks.
void CompareWindowTest::closingEitherWindowWhileCounting_data()
{
    QTest::addColumn<bool>("closeMainWindow");
    QTest::newRow("Compare window") << false;
    QTest::newRow("main window") << true;
}

void CompareWindowTest::closingEitherWindowWhileCounting()
{
    QFETCH(bool, closeMainWindow);
    const QString source = photo("counting.jpg", QSize(2400, 1600));
    auto w = std::make_unique<WindowUnderTest>();
    w->open(source);
    CompareWindow *compare = openCompare(*w);
    // Makes sure that the JPEG is still on its way; otherwise the test would close an idle window.
    QCOMPARE(compare->findChild<QLabel *>(QStringLiteral("labelCaption"))->text(), QStringLiteral("..."));
    if (closeMainWindow) {
        w->window().close();
        w.reset();
        // Delivers what was still queued when the window went, so that a late result meant for it
        // would show itself here.
        QApplication::processEvents();
        return;
    }
    compare->close();
    w->control<QSpinBox>("spinBox1")->setValue(50);
    QTRY_COMPARE(w->window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(w->control<QLabel>("labelTest")->text(), QString());
}

QTEST_MAIN(CompareWindowTest)
#include "tst_comparewindow.moc"
