// The save commands in a real window: what they write, at which size, quality and name.
#include <QtTest>

#include "outputcommandsfixture.h"

// Runs the save commands in a real main window and compares the files they write with what the
// window says about them. A test makes its source image, opens it in a WindowUnderTest and hands
// saveAs a command and a target path; the file is then decoded or read as bytes, next to the
// status, caption and label. Answers to message boxes are queued in w.dialogs before the command
// that asks, and the questions are read from the same object afterwards. The stored metadata
// option outlives a window, so the test that changes it also sets it back.
class SaveCommandsTest : public OutputCommandsFixture
{
    Q_OBJECT

private slots:
    void saveShorterSideTo450_data();
    void saveShorterSideTo450();
    void savesStartFromTheFile();
    void saveCurrentAfterSave450WritesItsCaption();
    void pathWithoutExtensionGetsJpeg();
    void saveCurrentUsesLabelWidth();
    void saveCurrentQualities();
    void biggerFileNotWrittenWhenDeclined();
    void transparentPngSavesWhite();
    void rotatedPhotoSavesUpright();
    void metadataOption_data();
    void metadataOption();
    void saveWithPresetBesideTheFile();
};

void SaveCommandsTest::saveShorterSideTo450_data()
{
    // The rows must supply QSize columns called "source" and "saved", because QFETCH finds them by
    // name and type.
    fixtures::addShorterSideRows();
}

void SaveCommandsTest::saveShorterSideTo450()
{
    QFETCH(QSize, source);
    QFETCH(QSize, saved);
    WindowUnderTest w;
    w.open(jpeg("source.jpg", source));
    const QString out = savePath("out.jpg");
    saveAs(w, "save", out);
    // The proposed name lies beside the source and carries the size to be written, not the
    // source's: a 1200 X 800 picture is offered as source-675x450.jpg. Comparing the whole list
    // also shows that the dialog came up once.
    QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath(QString("source-%1x%2.jpg").arg(saved.width()).arg(saved.height()))});
    QCOMPARE(fixtures::imageSizeOf(out), saved);
    QCOMPARE(w.status(), "Saved: " + out);
    // The window goes over to the saved size too, so label, pixmap and caption have to agree with
    // the file.
    QCOMPARE(w.labelSize(), saved);
    QCOMPARE(w.pixmapSize(), saved);
    QCOMPARE(w.caption(), QString("Save Current Size...\n(%1 X %2)").arg(saved.width()).arg(saved.height()));
}

void SaveCommandsTest::savesStartFromTheFile()
{
    WindowUnderTest w;
    w.open(jpeg("start.jpg", QSize(1600, 1200)));
    // This first save is the reference, and it already leaves the window at 600 X 450 instead of
    // 1600 X 1200.
    saveAs(w, "save", savePath("after-open.jpg"));
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);
    w.control<QSpinBox>("spinBoxWidth")->setValue(123);
    saveAs(w, "save", savePath("after-fit.jpg"));
    // Equal bytes show that the second save went back to the file on disk. Scaling up the 123
    // pixels on screen, or the picture fitted to the window, would give other bytes. The quality
    // box is not touched in between, as that alone would change the result.
    QCOMPARE(fixtures::fileBytes(savePath("after-fit.jpg")), fixtures::fileBytes(savePath("after-open.jpg")));
}

// After Save (600 X 450) the caption, the width box and the estimate describe the
// picture shown, and Save Current Size writes what its caption says.
void SaveCommandsTest::saveCurrentAfterSave450WritesItsCaption()
{
    WindowUnderTest w;
    w.open(jpeg("caption.jpg", QSize(1200, 800)));
    // Turns on the estimate in labelTest, which is compared with a real file size at the end.
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString small = dir.filePath("caption-450.jpg");
    saveAs(w, "save", small);
    // The shorter side goes from 800 to 450, so the longer one becomes 1200 * 450 / 800 = 675.
    QCOMPARE(fixtures::imageSizeOf(small), QSize(675, 450));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(675 X 450)"));
    QCOMPARE(w.widthBox(), 675);
    QCOMPARE(w.status(), "Saved: " + small);

    const QString current = dir.filePath("caption-current.jpg");
    saveAs(w, "saveCurrent", current);
    QCOMPARE(fixtures::imageSizeOf(current), QSize(675, 450));
    // The estimate has to match to the text the size of the file just written, so it must come
    // from the same width, quality and format as the save.
    QCOMPARE(w.control<QLabel>("labelTest")->text(), fileSizeText(QFileInfo(current).size()));
}

void SaveCommandsTest::pathWithoutExtensionGetsJpeg()
{
    WindowUnderTest w;
    w.open(jpeg("plain.jpg", QSize(800, 600)));
    const QString out = savePath("holiday");
    saveAs(w, "save", out);
    // FF D8 are the two bytes that open a JPEG. The name is used exactly as typed: the picture is
    // in "holiday", and no second file with an added extension appears.
    QVERIFY(fixtures::fileBytes(out).startsWith("\xff\xd8"));
    QVERIFY(!QFile::exists(out + ".jpg"));
}

void SaveCommandsTest::saveCurrentUsesLabelWidth()
{
    WindowUnderTest w;
    w.open(jpeg("current.jpg", QSize(3000, 2000)));
    // A width of 600 from 3000 X 2000 gives a height of 600 * 2000 / 3000 = 400. Saving must keep
    // to that size and leave the label at it.
    w.control<QSpinBox>("spinBoxWidth")->setValue(600);
    const QString out = savePath("current-600.jpg");
    saveAs(w, "current", out);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(600, 400));
    QCOMPARE(w.status(), "Saved: " + out);
    QCOMPARE(w.labelSize(), QSize(600, 400));
}

void SaveCommandsTest::saveCurrentQualities()
{
    WindowUnderTest w;
    w.open(jpeg("qualities.jpg", QSize(800, 600)));
    auto quality = w.control<QSpinBox>("spinBox1");
    // No answer is queued for this save, and the single question counted below belongs to the save
    // at quality 100.
    quality->setValue(0);
    saveAs(w, "current", savePath("q0.jpg"));
    quality->setValue(100);
    // Larger than the original: written once the user says so.
    w.dialogs.questionAnswers << int(QMessageBox::Yes);
    saveAs(w, "current", savePath("q100.jpg"));
    QCOMPARE(w.dialogs.questions.size(), 1);
    QVERIFY2(w.dialogs.questions.first().contains("more than the original"), qPrintable(w.dialogs.questions.first()));
    const qsizetype low = fixtures::fileBytes(savePath("q0.jpg")).size();
    const qsizetype high = fixtures::fileBytes(savePath("q100.jpg")).size();
    QVERIFY(low > 0);
    // The margin is half as much again: with 10000 bytes at quality 0, quality 100 must give more
    // than 15000. A quality box that had no effect would give two equal files.
    QVERIFY2(high > low + low / 2, qPrintable(QString("%1 vs %2").arg(low).arg(high)));
}

// Declined, the bigger file is not written, nor anything in its place.
void SaveCommandsTest::biggerFileNotWrittenWhenDeclined()
{
    // A folder of its own, since the fixture's holds the source and the listing below must come
    // out empty.
    QTemporaryDir out;
    WindowUnderTest w;
    w.open(jpeg("declined.jpg", QSize(800, 600)));
    w.control<QSpinBox>("spinBox1")->setValue(100);
    w.dialogs.questionAnswers << int(QMessageBox::No);
    saveAs(w, "current", out.filePath("bigger.jpg"));
    QCOMPARE(w.dialogs.questions.size(), 1);
    QVERIFY2(w.dialogs.questions.first().contains("more than the original"), qPrintable(w.dialogs.questions.first()));
    // Hidden files are listed as well, so a temporary file left behind under a dotted name would
    // show up here.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!w.status().startsWith("Saved:"));
}

void SaveCommandsTest::transparentPngSavesWhite()
{
    QImage logo(200, 100, QImage::Format_ARGB32);
    // Qt::transparent is black with an alpha of 0. JPEG has no alpha, so a save that merely
    // dropped it would give a black picture.
    logo.fill(Qt::transparent);
    const QString source = dir.filePath("logo.png");
    QVERIFY(logo.save(source, "PNG"));
    WindowUnderTest w;
    w.open(source);
    // The answers are assigned afresh in each round, not appended, so one left unused by the first
    // save cannot pile up for the second.
    for (const char *action : {"save", "current"}) {
        const QString out = savePath(QString("logo-%1.jpg").arg(action));
        // The JPEG takes more than the tiny PNG: Save Current Size asks first.
        w.dialogs.questionAnswers = {int(QMessageBox::Yes)};
        saveAs(w, action, out);
        const QColor pixel = QImage(out).pixelColor(10, 10);
        // White has a lightness of 255; the limit of 245 leaves room for JPEG loss.
        QVERIFY2(pixel.lightness() > 245, qPrintable(QString("%1: %2").arg(action, pixel.name())));
    }
}

void SaveCommandsTest::rotatedPhotoSavesUpright()
{
    const QString source = dir.filePath("phone-photo.jpg");
    const QByteArray stored = fixtures::jpegBytes(fixtures::quarteredImage(QSize(800, 600)));
    // Orientation 6 says the stored pixels must be turned 90 degrees clockwise to be seen upright.
    // The four quarters differ in colour, so a turn the wrong way is noticed, which the size alone
    // would not show.
    QVERIFY(fixtures::writeFile(source, fixtures::withExifOrientation(stored, 6)));
    WindowUnderTest w;
    w.open(source);
    const QString out = savePath("upright.jpg");
    saveAs(w, "save", out);
    // Upright, the stored 800 X 600 is 600 X 800; bringing the shorter side to 450 gives 800 * 450
    // / 600 = 600 for the height.
    QCOMPARE(fixtures::imageSizeOf(out), QSize(450, 600));
    // Turned clockwise, the stored bottom-left blue quarter is now top left.
    const QColor topLeft = QImage(out).pixelColor(20, 20);
    QVERIFY2(topLeft.blue() > 200 && topLeft.red() < 60, qPrintable(topLeft.name()));
}

void SaveCommandsTest::metadataOption_data()
{
    QTest::addColumn<bool>("removeAll");
    QTest::newRow("by default") << false;
    QTest::newRow("Remove All Metadata") << true;
}

// Options, Remove All Metadata: remembered for the next window, and what both saves keep.
void SaveCommandsTest::metadataOption()
{
    QFETCH(bool, removeAll);
    const QString source = dir.filePath("camera.jpg");
    const QByteArray photo = fixtures::jpegBytes(fixtures::quarteredImage(QSize(800, 600)));
    QVERIFY(fixtures::writeFile(source, fixtures::withCameraExif(photo)));
    {
        // The first window lives in a block of its own, so it is gone before the second one starts
        // and only the stored setting can carry the choice over.
        WindowUnderTest first;
        const QList<QAction *> menus = first.window().menuBar()->actions();
        QCOMPARE(menus.size(), 6);
        QCOMPARE(menus.at(1)->text(), QString("&Edit"));
        QCOMPARE(menus.at(3)->text(), QString("&Image"));
        QCOMPARE(menus.at(4)->text(), QString("&Options"));
        auto option = first.control<QAction>("action_RemoveMetadata");
        QCOMPARE(option->text(), QString("Remove All &Metadata"));
        QVERIFY(option->isCheckable());
        option->setChecked(removeAll);
    }
    // Kept leaves the stored settings in place for this window; without them the check on the next
    // line would have nothing to find.
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    QCOMPARE(w.control<QAction>("action_RemoveMetadata")->isChecked(), removeAll);
    w.open(source);
    for (const char *action : {"save", "saveCurrent"}) {
        const QString out = savePath(QString("metadata-%1.jpg").arg(action));
        saveAs(w, action, out);
        const QByteArray written = fixtures::fileBytes(out);
        const QStringList fields = fixtures::metadataFields(written);
        // The ifd3 fields must go in both rows, whatever the option says. The date taken and the
        // EXIF block depend on it: kept by default, gone with Remove All Metadata.
        QVERIFY2(fields.filter("exif-ifd3-").isEmpty(), action);
        QCOMPARE(fields.contains("exif-ifd2-DateTimeOriginal"), !removeAll);
        QCOMPARE(fields.contains("exif-data"), !removeAll);
    }
    // Puts the remembered option back, so that later windows do not start with it on.
    w.control<QAction>("action_RemoveMetadata")->setChecked(false);
}

// Each preset saves the open file beside it, whatever width is shown; the last one
// used takes Ctrl+Shift+P.
void SaveCommandsTest::saveWithPresetBesideTheFile()
{
    WindowUnderTest w;
    w.open(jpeg("preset.jpg", QSize(2000, 1500)));
    // 300 is neither preset's width, so a preset that took the width shown would write a file of
    // another size and name.
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    auto *menu = w.control<QMenu>("menuSaveWithPreset");
    // Stands in for opening the menu, which the test never does on screen; the actions are read
    // after it.
    emit menu->aboutToShow();
    QStringList names;
    QAction *web = nullptr, *mail = nullptr;
    for (QAction *action : menu->actions()) {
        names << action->text();
        if (action->text() == "Web page")
            web = action;
        if (action->text() == "E-mail")
            mail = action;
        QVERIFY(action->isEnabled());
    }
    QCOMPARE(names, (QStringList{"E-mail", "Web page", "Chat", "Square post", "Archive"}));
    web->trigger();
    // 2000 X 1500 brought to a width of 1600 is 1200 high, and the file name carries that size.
    QCOMPARE(decodedImage(fixtures::fileBytes(savePath("preset-1600x1200.webp"))).size(), QSize(1600, 1200));
    QVERIFY2(w.status().startsWith("Saved with the preset Web page: " + savePath("preset-1600x1200.webp") +
                                   " (1600 X 1200, "),
             qPrintable(w.status()));
    const auto shortcutOf = [&](const QString &name) {
        for (QAction *action : menu->actions())
            if (action->text() == name)
                return action->shortcut();
        return QKeySequence();
    };
    QCOMPARE(shortcutOf("Web page"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // The action is looked up again by its text instead of reusing the pointer found before the
    // first preset ran, so the test does not rely on the menu keeping its actions.
    for (QAction *action : menu->actions())
        if (action->text() == "E-mail")
            mail = action;
    mail->trigger();
    QCOMPARE(fixtures::imageSizeOf(savePath("preset-600x450.jpg")), QSize(600, 450));
    QCOMPARE(shortcutOf("E-mail"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // The shortcut has to leave the old preset: Qt treats one key sequence on two enabled actions
    // as ambiguous and triggers neither.
    QCOMPARE(shortcutOf("Web page"), QKeySequence());
    QVERIFY(w.window().actions().contains(menu->actions().first()));
    // Two presets have run by now, and the picture is still shown at the width set at the start.
    QCOMPARE(w.labelSize().width(), 300);
}

QTEST_MAIN(SaveCommandsTest)
#include "tst_savecommands.moc"
