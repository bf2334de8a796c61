// Save Many through the window: the dialog's choices of where, quality, not smaller and
// lossless, and the presets that fill them in.
#include <QtTest>

#include "batchdialogfixture.h"

// Opens the batch dialog with the main window's Save Many action and checks what its choices do to
// the files written, the results table and the next run. A test hands whenDialogShown a lambda and
// then triggers the action; the lambda sets the widgets and clicks Save or rejects, and has run by
// the time trigger() returns. Values it captures by reference are therefore compared below the
// trigger. Answers to file, folder and name questions are queued before the dialog opens. Most
// tests open the dialog a second time to see what the first run left behind.
Q_DECLARE_METATYPE(IfLarger)

class BatchDialogSettingsTest : public BatchDialogFixture
{
    Q_OBJECT

private slots:
    void besideEachOriginalWithPathsBelowTheFolder();
    void qualityBoxOnlyWhereItApplies();
    void qualityFollowsTheFormatsLook();
    // Qt Test pairs this with notSmallerChoices by the _data suffix and runs that test once for
    // each row, so the two names must change together.
    void notSmallerChoices_data();
    void notSmallerChoices();
    void losslessChoice();
    void presetsFillTheChoices();
};

// Beside each original, in a folder made there; the results tell the two files of
// one name apart by their paths below the folder added, and there is no one folder
// to open. Add Folder starts where the last folder was added.
void BatchDialogSettingsTest::besideEachOriginalWithPathsBelowTheFolder()
{
    WindowUnderTest w;
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath("garden"));
    QVERIFY(QDir(top.path()).mkpath("house"));
    fixtures::jpegIn(top, "garden/Garden.jpg", QSize(800, 600));
    fixtures::jpegIn(top, "house/Garden.jpg", QSize(800, 600));
    w.dialogs.folderAnswers << top.path();
    bool folderRowOff = false;
    whenDialogShown([&](QDialog *dialog) {
        in<QPushButton>(dialog, "addFolderButton")->click();
        in<QComboBox>(dialog, "outputPlace")->setCurrentText("Beside each original");
        // Read while the dialog is up and checked after trigger(): a failing QVERIFY inside a
        // lambda returns from the lambda alone, and the test would go on to the files.
        folderRowOff = !in<QLineEdit>(dialog, "outputFolder")->isEnabled() && in<QLineEdit>(dialog, "besideFolder")->isEnabled();
        // The name is relative to the source's folder: garden/Garden.jpg is written to
        // garden/small/Garden.jpg, and house gets a small folder of its own.
        in<QLineEdit>(dialog, "besideFolder")->setText("small");
        button(dialog, QDialogButtonBox::Save)->click();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QVERIFY(folderRowOff);
    QVERIFY(QFileInfo(top.filePath("garden/small/Garden.jpg")).isFile());
    QVERIFY(QFileInfo(top.filePath("house/small/Garden.jpg")).isFile());
    QDialog *results = resultsWindow();
    QVERIFY(results);
    QCOMPARE(in<QLabel>(results, "savedLabel")->text(), QString("Saved 2 of 2 files beside their originals."));
    auto table = in<QTableWidget>(results, "table");
    // Column 0 is the source below the added folder, column 3 the output below the source's own
    // folder. Both outputs are called small/Garden.jpg there, so column 0 is what tells the rows
    // apart.
    QCOMPARE(table->item(0, 0)->text(), QString("garden/Garden.jpg"));
    QCOMPARE(table->item(1, 0)->text(), QString("house/Garden.jpg"));
    QCOMPARE(table->item(0, 3)->text(), QString("small/Garden.jpg"));
    QVERIFY(results->findChild<QPushButton *>("openFolderButton") == nullptr);
    results->close();

    // Drops whatever the first run asked, as the list is compared whole below.
    w.dialogs.otherQuestions.clear();
    whenDialogShown([&](QDialog *dialog) {
        QCOMPARE(in<QComboBox>(dialog, "outputPlace")->currentText(), QString("Beside each original"));
        in<QPushButton>(dialog, "addFolderButton")->click();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(w.dialogs.otherQuestions, QStringList{"Add Folder|" + top.path()});
}

// The quality box serves the quality choice and a format that has a quality; not
// lossless PNG, the Lossless choice or a size in KB.
void BatchDialogSettingsTest::qualityBoxOnlyWhereItApplies()
{
    WindowUnderTest w;
    QList<bool> enabled;
    whenDialogShown([&](QDialog *dialog) {
        auto quality = in<QSpinBox>(dialog, "qualityBox");
        auto format = in<QComboBox>(dialog, "formatBox");
        const auto note = [&] { enabled << quality->isEnabled(); };
        QVERIFY(in<QRadioButton>(dialog, "qualityChoice")->isChecked());
        note();
        // The row is looked up in outputFormats(), so the test survives a reordering of the
        // formats but needs the box to list them in that same order.
        format->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::Png)));
        note();
        format->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::PngPalette)));
        note();
        // The format stays PngPalette through the three choices below, so the box going off and on
        // again is the choice's doing and not the format's.
        in<QRadioButton>(dialog, "losslessChoice")->setChecked(true);
        note();
        in<QRadioButton>(dialog, "underKbChoice")->setChecked(true);
        note();
        in<QRadioButton>(dialog, "qualityChoice")->setChecked(true);
        note();
        format->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::Png)));
        note();
        format->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::WebP)));
        note();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    // In order: as opened on, PNG off, palette PNG on, Lossless off, under KB off, quality on, PNG
    // off, WebP on.
    QCOMPARE(enabled, (QList<bool>{true, false, true, false, false, true, false, true}));
}

// As the panel's does: a format proposes the quality with the look of the one shown,
// a quality set for a format is that format's, and is remembered with the run.
void BatchDialogSettingsTest::qualityFollowsTheFormatsLook()
{
    WindowUnderTest w;
    QTemporaryDir photos, out;
    // 800 wide, yet compared below with a save at width 600: the dialog's opening size choice has
    // to bring this photo to 600 wide for the byte counts to agree.
    const QString photo = fixtures::jpegIn(photos, "look.jpg", QSize(800, 600));
    w.dialogs.openManyAnswers << QStringList{photo};
    QList<int> shown;
    QString tooltip;
    const auto choose = [](QDialog *dialog, OutputFormat format) {
        in<QComboBox>(dialog, "formatBox")->setCurrentIndex(int(outputFormats().indexOf(format)));
    };
    whenDialogShown([&](QDialog *dialog) {
        auto quality = in<QSpinBox>(dialog, "qualityBox");
        shown << quality->value();
        choose(dialog, OutputFormat::Avif);
        shown << quality->value();
        tooltip = quality->toolTip();
        // From here 50 is AVIF's own quality, and the look carried over to another format is the
        // JPEG look of AVIF 50 instead of JPEG 85.
        quality->setValue(50);
        choose(dialog, OutputFormat::JpegXl);
        shown << quality->value();
        // Going back must bring AVIF's 50 itself, not a value converted back from JPEG XL, where
        // rounding on the way could give a neighbour of 50.
        choose(dialog, OutputFormat::Avif);
        shown << quality->value();
        in<QPushButton>(dialog, "addFilesButton")->click();
        in<QLineEdit>(dialog, "outputFolder")->setText(out.path());
        button(dialog, QDialogButtonBox::Save)->click();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    // The four readings: the opening 85, AVIF proposed from JPEG 85, JPEG XL proposed from AVIF
    // 50, and AVIF's kept 50. The expected values come from the conversion functions themselves,
    // so the test checks that they are applied, not the numbers they give.
    QCOMPARE(shown, (QList<int>{85, qualityForJpegLook(OutputFormat::Avif, 85),
                                qualityForJpegLook(OutputFormat::JpegXl, jpegLookOfQuality(OutputFormat::Avif, 50)), 50}));
    QCOMPARE(tooltip, QString("About the look of JPEG 85"));
    QDialog *results = resultsWindow();
    QVERIFY(results);
    results->close();
    // Written at AVIF's 50.
    QCOMPARE(fixtures::fileBytes(out.filePath("look.avif")).size(),
             fixtures::savedBytesAtWidth(photo, 600, 50, OutputFormat::Avif));

    // The second opening starts at AVIF's 50. In the first run JPEG only had its opening value,
    // not one set for it, so it is now proposed from the look of AVIF 50 and does not return to
    // 85.
    shown.clear();
    whenDialogShown([&](QDialog *dialog) {
        auto quality = in<QSpinBox>(dialog, "qualityBox");
        shown << quality->value();
        choose(dialog, OutputFormat::Jpeg);
        shown << quality->value();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(shown, (QList<int>{50, qualityForJpegLook(OutputFormat::Jpeg, jpegLookOfQuality(OutputFormat::Avif, 50))}));
}

// The cell of the results' table that says what became of the file named name.
static QString resultFor(QDialog *results, const QString &name)
{
    // Column 0 holds the name and column 6 the outcome. A file with no row gives an empty string,
    // which fails the endsWith and contains checks of the callers instead of passing them.
    auto table = in<QTableWidget>(results, "table");
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name)
            return table->item(row, 6)->text();
    return QString();
}

// Each row gives the text to pick, the option it must become, the files expected in the output
// folder in name order, and the end of small.jpg's result.
void BatchDialogSettingsTest::notSmallerChoices_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<IfLarger>("ifLarger");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("smallResult"); // for the file whose new file would grow
    QTest::newRow("copy") << "Copy the original" << IfLarger::CopyOriginal << QStringList{"big.jpg", "small.jpg"}
                          << "the original, copied: the new file was not smaller";
    QTest::newRow("skip") << "Skip" << IfLarger::Skip << QStringList{"big.jpg"}
                          << "skipped: the new file was not smaller";
    QTest::newRow("save") << "Save it anyway" << IfLarger::SaveAnyway << QStringList{"big.jpg", "small.jpg"}
                          << "% larger";
}

// "When the new file is not smaller" reaches the options the dialog runs with and
// is remembered; a batch where one output would grow writes and reports each choice.
void BatchDialogSettingsTest::notSmallerChoices()
{
    QFETCH(QString, choice);
    QFETCH(IfLarger, ifLarger);
    QFETCH(QStringList, written);
    QFETCH(QString, smallResult);
    QTemporaryDir sources, out;
    // This one has to shrink under all three choices, which shows that the choice touches the
    // growing file alone.
    const QString big = fixtures::noisyJpegIn(sources, "big.jpg", QSize(900, 600));
    // Coded at a low quality: at quality 85 it takes more.
    const QString small = sources.filePath("small.jpg");
    QVERIFY(fixtures::writeFile(small, fixtures::jpegBytes(fixtures::noise(QSize(120, 80)), 30)));
    WindowUnderTest w;
    w.dialogs.openManyAnswers << QStringList{big, small};
    BatchOptions chosen;
    whenDialogShown([&](QDialog *dialog) {
        in<QPushButton>(dialog, "addFilesButton")->click();
        in<QLineEdit>(dialog, "outputFolder")->setText(out.path());
        in<QComboBox>(dialog, "ifLarger")->setCurrentText(choice);
        chosen = qobject_cast<BatchDialog *>(dialog)->options();
        button(dialog, QDialogButtonBox::Save)->click();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(chosen.ifLarger, ifLarger);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), written);
    QVERIFY(QFileInfo(out.filePath("big.jpg")).size() < QFileInfo(big).size());
    if (ifLarger == IfLarger::CopyOriginal)
        QCOMPARE(fixtures::fileBytes(out.filePath("small.jpg")), fixtures::fileBytes(small));
    if (ifLarger == IfLarger::SaveAnyway)
        QVERIFY(QFileInfo(out.filePath("small.jpg")).size() > QFileInfo(small).size());

    QDialog *results = resultsWindow();
    QVERIFY(results);
    // A copied original counts as saved and a skipped file does not: 2 of 2 for copy and save, 1
    // of 2 for skip.
    QCOMPARE(in<QLabel>(results, "savedLabel")->text(),
             QString("Saved %1 of 2 files to %2.").arg(written.size()).arg(out.path()));
    QVERIFY2(resultFor(results, "small.jpg").endsWith(smallResult), qPrintable(resultFor(results, "small.jpg")));
    QVERIFY2(resultFor(results, "big.jpg").endsWith("% smaller"), qPrintable(resultFor(results, "big.jpg")));
    results->close();

    QString remembered;
    whenDialogShown([&](QDialog *dialog) {
        remembered = in<QComboBox>(dialog, "ifLarger")->currentText();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(remembered, choice);
}

// The Lossless choice reaches the options and is remembered: each JPEG and PNG keeps
// its pixels and size, and a file of another format is not saved, with the reason.
void BatchDialogSettingsTest::losslessChoice()
{
    QTemporaryDir sources, out;
    const QString photo = fixtures::noisyJpegIn(sources, "photo.jpg", QSize(640, 480));
    const QString drawing = fixtures::noisyPngIn(sources, "drawing.png", QSize(300, 200));
    const QString other = sources.filePath("other.webp");
    QVERIFY(fixtures::writeFile(other, fixtures::encodedBy(fixtures::noise(QSize(40, 30)), ".webp")));
    WindowUnderTest w;
    w.dialogs.openManyAnswers << QStringList{photo, drawing, other};
    BatchOptions chosen;
    whenDialogShown([&](QDialog *dialog) {
        in<QPushButton>(dialog, "addFilesButton")->click();
        in<QLineEdit>(dialog, "outputFolder")->setText(out.path());
        in<QRadioButton>(dialog, "losslessChoice")->setChecked(true);
        chosen = qobject_cast<BatchDialog *>(dialog)->options();
        button(dialog, QDialogButtonBox::Save)->click();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QVERIFY(chosen.lossless);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"drawing.png", "photo.jpg"}));
    for (const QString &source : {photo, drawing}) {
        const QString written = out.filePath(QFileInfo(source).fileName());
        // Equal size is allowed: a file with nothing to gain may come out as large as it was.
        QVERIFY(QFileInfo(written).size() <= QFileInfo(source).size());
        // QImage's comparison takes the format into account, and a rewritten PNG may load in
        // another one, so both sides are brought to ARGB32 before their pixels are compared.
        QCOMPARE(QImage(written).convertToFormat(QImage::Format_ARGB32),
                 QImage(source).convertToFormat(QImage::Format_ARGB32));
    }
    QDialog *results = resultsWindow();
    QVERIFY(results);
    QCOMPARE(in<QLabel>(results, "savedLabel")->text(), "Saved 2 of 3 files to " + out.path() + ".");
    QVERIFY2(resultFor(results, "other.webp").contains("JPEG and PNG files"), qPrintable(resultFor(results, "other.webp")));
    results->close();

    bool remembered = false;
    whenDialogShown([&](QDialog *dialog) {
        remembered = in<QRadioButton>(dialog, "losslessChoice")->isChecked();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QVERIFY(remembered);
}

// A preset fills every choice, a change shows, and the user's presets are saved,
// renamed and deleted from the dialog.
void BatchDialogSettingsTest::presetsFillTheChoices()
{
    WindowUnderTest w;
    w.dialogs.lineAnswers << "Mine" << "Ours";
    QStringList seen;
    QStringList listed;
    whenDialogShown([&](QDialog *dialog) {
        auto presets = in<QComboBox>(dialog, "presetBox");
        for (int row = 0; row < presets->count(); ++row)
            listed << presets->itemText(row);
        const int square = presets->findText("Square post");
        // QComboBox keeps its rows in a QStandardItemModel unless given another, and a row there
        // can be listed and still be disabled; the cast is needed to ask.
        QVERIFY(qobject_cast<QStandardItemModel *>(presets->model())->item(square)->isEnabled());
        presets->setCurrentIndex(square);
        // setCurrentIndex does not send activated, which QComboBox keeps for a choice made by the
        // user, so the test sends it to have the preset applied.
        emit presets->activated(square);
        seen << in<QComboBox>(dialog, "sizeRule")->currentText()
             << QString::number(in<QSpinBox>(dialog, "boxWidth")->value())
             << in<QComboBox>(dialog, "shapeFit")->currentText();
        presets->setCurrentIndex(presets->findText("Web page"));
        emit presets->activated(presets->currentIndex());
        seen << in<QComboBox>(dialog, "sizeRule")->currentText()
             << QString::number(in<QSpinBox>(dialog, "sizeValue")->value())
             << in<QComboBox>(dialog, "formatBox")->currentText()
             << QString::number(in<QSpinBox>(dialog, "qualityBox")->value());
        auto changed = in<QLabel>(dialog, "presetChangedNote");
        QVERIFY(changed->isHidden());
        // Web page set 80, so 70 makes the choices differ from the preset and the note appears.
        // Saving them as Mine below makes preset and choices agree again, which hides it.
        in<QSpinBox>(dialog, "qualityBox")->setValue(70);
        QVERIFY(!changed->isHidden());
        QCOMPARE(changed->text(), QString("(changed)"));
        in<QAction>(dialog, "savePreset")->trigger();
        seen << presets->currentText();
        QVERIFY(changed->isHidden());
        in<QAction>(dialog, "renamePreset")->trigger();
        seen << presets->currentText();
        in<QAction>(dialog, "deletePreset")->trigger();
        // findText gives -1 for a text that is not in the box: the renamed preset is gone.
        seen << QString::number(presets->findText("Ours"));
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(listed, (QStringList{"None: the choices below", "E-mail", "Web page", "Chat", "Square post", "Archive"}));
    QCOMPARE(seen, (QStringList{"Box W × H", "1080", "Fill (cut the rest)", "Longer side", "1600", "WebP", "80",
                                "Mine", "Ours", "-1"}));
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.messages.join('\n')));
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it, as
// below.
QTEST_MAIN(BatchDialogSettingsTest)
#include "tst_batchdialogsettings.moc"
