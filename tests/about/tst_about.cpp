// The About dialog: its texts, its modality, and a fresh dialog at each showing.
#include <QtTest>

#include "about.h"

class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void textsAndModality();
    void okCloses();
    void freshSizeEachShowing();
};

static const char description[] =
    "This is a simple application to make a large image file smaller.\n"
    "It will only convert to and save as '.jpg' image files.\n\n"
    "'File -> Save (600 X 450)' saves the image in these proportions at a default quality of 85.\n\n"
    "'Fit to Window' resizes the image to the current window size.\n\n"
    "'Back to Original' resizes the image back to its original size.\n\n"
    "'Save Current Size...' saves the image in its current state.\n\n"
    "'Size to Workarea' forces the iimage to stay the size of the window during resizing.\n\n"
    "'Size by Proportion' allows you to enter the width, forcing the image to the proportion in the spinbox.\n\n"
    "'Quality' allows you to set the Jpeg compression.\n\n"
    "'Show File Size' allows you to see the file size if saved in the current state and size.";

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
    QVERIFY(!dialog.findChild<QLabel *>("label")->wordWrap());
    QCOMPARE(dialog.findChild<QLabel *>("versionLabel")->text(), QString("Fennick " FENNICK_VERSION));
}

void AboutTest::okCloses()
{
    About dialog(nullptr);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QVERIFY(QApplication::activeModalWidget() == &dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void AboutTest::freshSizeEachShowing()
{
    for (int showing = 0; showing < 2; ++showing) {
        About dialog(nullptr);
        QCOMPARE(dialog.size(), QSize(556, 303));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(800, 600);
        dialog.reject();
    }
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
