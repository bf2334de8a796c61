// Edit, Copy and Paste through the real clipboard of an X server, with another
// program (xclip) on its other side, as a chat or an image editor would be.
#include <QtTest>

#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>

#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "nuvex.h"
#include "scripteddialogs.h"

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copyGivesTheSavedFileAndItsPicture_data();
    void copyGivesTheSavedFileAndItsPicture();
    void copiedPicturePastesBackAsItWasSaved();
    void pastedScreenshotOpensAsItsOwnDocument();
    void textFieldsKeepTheirKeys();

private:
    // Another program's answer on the clipboard; waits with the event loop running,
    // since this program serves its own clipboard to it.
    QByteArray fromClipboard(const QString &type);
    void toClipboard(const QString &type, const QByteArray &bytes);
    QAction *action(const char *name) const;
    void setWidthAndQuality(int width, int quality);

    QTemporaryDir dir;
    QString photo;
    ScriptedDialogs dialogs;
    std::unique_ptr<nuvex> window;
};

QByteArray ClipboardTest::fromClipboard(const QString &type)
{
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard", "-t", type});
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 20000)) {
        xclip.kill();
        xclip.waitForFinished();
        return QByteArray();
    }
    return xclip.readAllStandardOutput();
}

// xclip keeps serving the bytes from the background until another program takes the clipboard.
void ClipboardTest::toClipboard(const QString &type, const QByteArray &bytes)
{
    QProcess xclip;
    xclip.start("xclip", {"-i", "-selection", "clipboard", "-t", type});
    xclip.write(bytes);
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->mimeData()->hasFormat(type), 10000);
}

QAction *ClipboardTest::action(const char *name) const
{
    return window->findChild<QAction *>(QString::fromLatin1(name));
}

void ClipboardTest::setWidthAndQuality(int width, int quality)
{
    window->findChild<QSpinBox *>("spinBox1")->setValue(quality);
    auto *widthBox = window->findChild<QSpinBox *>("spinBoxWidth");
    widthBox->setValue(width);
    QTRY_COMPARE(window->findChild<QLabel *>("label")->width(), width);
}

void ClipboardTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    QVERIFY(!QStandardPaths::findExecutable("xclip").isEmpty());
    // The pasted pictures' files go here, where the test can see them.
    QVERIFY(QDir(dir.path()).mkdir("tmp"));
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
    photo = fixtures::noisyJpegIn(dir, "photo.jpg", QSize(1200, 900));
}

void ClipboardTest::init()
{
    QSettings().clear();
    dialogs = ScriptedDialogs();
    window = std::make_unique<nuvex>();
    window->setUserDialogs(&dialogs);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The menus' keys act in the active window only.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void ClipboardTest::cleanup()
{
    window.reset();
    QCOMPARE(dialogs.messages, QStringList());
}

void ClipboardTest::copyGivesTheSavedFileAndItsPicture_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("type");
    QTest::newRow("JPEG") << "JPEG" << "image/jpeg";
    QTest::newRow("WebP") << "WebP" << "image/webp";
}

void ClipboardTest::copyGivesTheSavedFileAndItsPicture()
{
    QFETCH(QString, format);
    QFETCH(QString, type);
    window->openPaths({photo});
    QTRY_VERIFY(window->windowTitle().startsWith("photo.jpg - "));
    auto *formats = window->findChild<QComboBox *>("comboBoxFormat");
    formats->setCurrentIndex(formats->findText(format, Qt::MatchStartsWith));
    setWidthAndQuality(500, 70);
    QVERIFY(action("action_Copy")->isEnabled());
    action("action_Copy")->trigger();

    const QString saved = dir.filePath("saved");
    ImageDocument document;
    QVERIFY(document.open(photo).failure.isEmpty());
    QCOMPARE(document.saveAtWidth(saved, 500, 70, OutputFormat(formats->currentIndex())).outcome,
             SaveResult::Outcome::Saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();

    const QStringList offered = QString::fromUtf8(fromClipboard("TARGETS")).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(offered.contains(type) && offered.contains("image/png"), qPrintable(offered.join(' ')));
    QCOMPARE(fromClipboard(type), expected);
    // The picture, for programs that take no file: the saved file decoded, give or
    // take the rounding of another decoder.
    const QImage picture = QImage::fromData(fromClipboard("image/png"), "png").convertToFormat(QImage::Format_RGB32);
    const QImage savedPicture = document.open(saved).image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(500, 375));
    QCOMPARE(savedPicture.size(), picture.size());
    qint64 difference = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y), b = savedPicture.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    QVERIFY2(difference < 3 * picture.width() * picture.height(), qPrintable(QString::number(difference)));
}

// What another program took from the clipboard and gives back opens byte for byte the same.
void ClipboardTest::copiedPicturePastesBackAsItWasSaved()
{
    window->openPaths({photo});
    QTRY_VERIFY(window->windowTitle().startsWith("photo.jpg - "));
    setWidthAndQuality(640, 80);
    action("action_Copy")->trigger();
    const QByteArray copied = fromClipboard("image/jpeg");
    QVERIFY(!copied.isEmpty());
    toClipboard("image/jpeg", copied);

    action("action_Paste")->trigger();
    QTRY_VERIFY(window->windowTitle().startsWith("Pasted picture - "));
    QStringList keptFiles;
    for (const QFileInfo &folder : QDir(dir.filePath("tmp")).entryInfoList({"fennick-pasted-*"}, QDir::Dirs))
        for (const QFileInfo &file : QDir(folder.filePath()).entryInfoList(QDir::Files))
            keptFiles << file.filePath();
    QCOMPARE(keptFiles.size(), 1);
    QFile pasted(keptFiles.first());
    QVERIFY(pasted.open(QIODevice::ReadOnly));
    QCOMPARE(pasted.readAll(), copied);
    QCOMPARE(QImage::fromData(copied).size(), QSize(640, 480));
}

// A screenshot comes as a picture: it opens under its own name, and its saves propose
// pasted-WxH.jpg in the folder last used, dated now.
void ClipboardTest::pastedScreenshotOpensAsItsOwnDocument()
{
    // The folder last used: the one the last file opened from.
    window->openPaths({photo});
    QTRY_VERIFY(window->windowTitle().startsWith("photo.jpg - "));
    // Detailed enough that its JPEG is smaller than its PNG, and is simply written.
    const QImage screenshot = fixtures::noise(QSize(800, 450));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(screenshot.save(&buffer, "png"));
    toClipboard("image/png", png);

    // Outside the text boxes the keys are the menu's.
    window->findChild<QPushButton *>("tabpushButton1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(window->windowTitle().startsWith("Pasted picture - "));
    auto *widthBox = window->findChild<QSpinBox *>("spinBoxWidth");
    QTRY_VERIFY(widthBox->isEnabled());
    setWidthAndQuality(800, 85);
    const QString destination = dir.filePath("pasted-800x450.jpg");
    dialogs.saveAnswers << destination;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    window->findChild<QPushButton *>("tabpushButton2")->click();
    QCOMPARE(dialogs.saveQuestions.size(), 1);
    QCOMPARE(dialogs.saveQuestions.first().section('|', 1), destination);
    QTRY_VERIFY(QFileInfo::exists(destination));
    QVERIFY(QFileInfo(destination).lastModified() >= before);
    QCOMPARE(QImage(destination).size(), QSize(800, 450));
    // It is no file of the user's: Open Recent stays as it was.
    QCOMPARE(QSettings().value("recent/files").toStringList().filter("pasted"), QStringList());
}

// Ctrl+C and Ctrl+V in the width box copy and paste its text, not the picture.
void ClipboardTest::textFieldsKeepTheirKeys()
{
    window->openPaths({photo});
    QTRY_VERIFY(window->windowTitle().startsWith("photo.jpg - "));
    auto *widthBox = window->findChild<QSpinBox *>("spinBoxWidth");
    auto *widthText = widthBox->findChild<QLineEdit *>();
    window->activateWindow();
    widthBox->setFocus();
    QTRY_VERIFY(widthBox->hasFocus());
    widthText->selectAll();
    const QString width = widthText->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(fromClipboard("UTF8_STRING")), width);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());

    // Text and a picture both: the box takes the text, and no picture opens.
    auto *both = new QMimeData;
    both->setText("321");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    both->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(both);
    widthText->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(widthText->text(), "321");
    QVERIFY(window->windowTitle().startsWith("photo.jpg - "));
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
