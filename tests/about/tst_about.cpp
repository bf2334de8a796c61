// The About dialog: its texts, its modality, and a fresh dialog at each showing.
#include <QtTest>

#include "about.h"
#include "fennickversion.h"

// Qt Test runs the private slots in the order declared. Each builds its own dialog on the stack,
// so none depends on the state another left.
class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void textsAndModality();
    void okCloses();
    void freshSizeEachShowing();
};

// Compared whole with the label's text: a changed word or line break in the dialog needs the same
// change here.
static const char description[] =
    "This is a simple application to make a large image file smaller.\n"
    "It opens JPEG, PNG, GIF, HEIC, WebP, AVIF, TIFF, JPEG XL, BMP and more,\n"
    "and saves JPEG, WebP, AVIF, JPEG XL or PNG files.\n"
    "\n"
    "'File -> Save (600 X 450)' saves the image with its shorter side 450 pixels, as a JPEG at quality 85.\n"
    "'File -> Save Many...' saves many images at once, each at the size and quality you choose.\n"
    "'File -> Save Under Size...' saves the image at the shown width under a file size you give.\n"
    "'File -> Save Losslessly...' makes a JPEG or PNG file smaller without changing a pixel.\n"
    "'View -> Compare with Original' shows the file that would be saved beside the original.\n"
    "\n"
    "'Fit to Window' resizes the image to the current window size.\n"
    "'Back to Original' resizes the image back to its original size.\n"
    "'Save Current Size...' saves the image at the size it is shown, in the chosen format.\n"
    "'Size to Workarea' keeps the image the size of the window while it is resized.\n"
    "'Size by Proportion' allows you to enter the width; the height follows in proportion.\n"
    "'Quality' sets the quality of the saved file, on the chosen format's scale.\n"
    "'Format' chooses the saved file's format.\n"
    "'Show File Size' shows the size of the file that 'Save Current Size...' would write now.";

void AboutTest::textsAndModality()
{
    About dialog(nullptr);
    QCOMPARE(dialog.objectName(), QString("About"));
    QCOMPARE(dialog.windowTitle(), QString("About this Application"));
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString(description));
    QCOMPARE(dialog.findChild<QPushButton *>("okButton")->text(), QString("Ok"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.isModal());
    QVERIFY(!dialog.parentWidget());
    // Without word wrap, only the line breaks in the text itself decide where its lines end.
    QVERIFY(!dialog.findChild<QLabel *>("label")->wordWrap());
    QCOMPARE(dialog.findChild<QLabel *>("versionLabel")->text(), QString("Fennick " FENNICK_VERSION));
}

void AboutTest::okCloses()
{
    About dialog(nullptr);
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop has started and the dialog is the active modal one.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QVERIFY(QApplication::activeModalWidget() == &dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void AboutTest::freshSizeEachShowing()
{
    // The first showing is resized to 800 by 600 and rejected. The second must open at 556 by 303
    // again, which shows that no size is carried over.
    for (int showing = 0; showing < 2; ++showing) {
        About dialog(nullptr);
        // Checked before show(), while no window manager can have changed the size.
        QCOMPARE(dialog.size(), QSize(556, 303));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(800, 600);
        dialog.reject();
    }
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
