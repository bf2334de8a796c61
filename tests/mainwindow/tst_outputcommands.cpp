// The output commands in a real window: both saves and the file size estimate.
#include <QtTest>

#include <QMessageBox>

#include "encoding.h"
#include "fixtures.h"
#include "imagefile.h"
#include "losslesssave.h"
#include "outputmark.h"
#include "readouts.h"

// Every test opens its own WindowUnderTest on a picture made in a temporary directory, puts the
// answers for coming dialogs into w.dialogs, and then triggers a menu action or clicks a button.
// The commands take those answers while they run, so answers are queued first and the checks come
// after the call returns. Tests judge a command by the file it wrote, the questions and messages
// recorded in w.dialogs, the status text, and the picture and caption still shown. File size tests
// read the label at once for small pictures and through settledFileSize where counting goes on
// after the command. The whole run happens in an empty working directory, set in initTestCase,
// whose contents the last test checks.
Q_DECLARE_METATYPE(OutputFormat)

class OutputCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void saveShorterSideTo450_data();
    void saveShorterSideTo450();
    void savesStartFromTheFile();
    void saveCurrentAfterSave450WritesItsCaption();
    void pathWithoutExtensionGetsJpeg();
    void saveCurrentUsesLabelWidth();
    void saveCurrentQualities();
    void biggerFileNotWrittenWhenDeclined();
    void saveLosslesslyKeepsEveryPixel_data();
    void saveLosslesslyKeepsEveryPixel();
    void saveLosslesslyWritesNothingNotSmaller();
    void saveLosslesslyRefusesOtherFormats();
    void saveLosslesslyAsJpegXlSaysTheLocationGoes();
    void saveLosslesslyTellsTheWidthDoesNotApply();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void failingDestinationReported_data();
    void failingDestinationReported();
    void unreadableSourceReported();
    void nothingToSaveAtWidth0();
    void otherImageTypeNameAsked_data();
    void otherImageTypeNameAsked();
    void transparentPngSavesWhite();
    void rotatedPhotoSavesUpright();
    void metadataOption_data();
    void metadataOption();
    void saveWithPresetBesideTheFile();

    void estimateEqualsSavedFile_data();
    void estimateEqualsSavedFile();
    void estimateFollowsCheckBoxAndQuality();
    void estimateFollowsWidth();
    void estimateSaysWhyWhenImpossible();
    void largeEstimateFollowsItsCommand();
    void onlyTheLatestEstimateShows();
    void closingWhileCounting();
    // Qt Test runs the slots in the order they are declared. Standing last, this one also finds
    // what earlier tests may have left in the working directory.
    void nothingWrittenToWorkingDirectory();

private:
    QString jpeg(const QString &name, QSize size);
    QString savePath(const QString &name) const { return dir.filePath(name); }
    void saveAs(WindowUnderTest &w, const char *action, const QString &path);
    // One directory for the whole run: files of earlier tests and data rows are still in it. A
    // test that lists a whole directory to prove what was written uses another QTemporaryDir.
    QTemporaryDir dir;
    // Kept apart from dir, where the sources and saves go, so that a file found here can only have
    // been written through a relative path or on purpose.
    QTemporaryDir workingDir;
    QString previousWorkingDir;
};

QString OutputCommandsTest::jpeg(const QString &name, QSize size)
{
    return fixtures::jpegIn(dir, name, size);
}

// Only the exact text "save" picks the Save (600 X 450) action; other names, such as "current" and
// "saveCurrent", click Save Current Size. An empty path stands for a save dialog that was
// cancelled.
void OutputCommandsTest::saveAs(WindowUnderTest &w, const char *action, const QString &path)
{
    // Queued before the command starts, because the save dialog is asked for and answered inside
    // trigger() or mouseClick().
    w.dialogs.saveAnswers << path;
    if (qstrcmp(action, "save") == 0)
        w.control<QAction>("action_Save")->trigger();
    else
        QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
}

// The estimate must not leave files behind: run everything in an empty working directory.
void OutputCommandsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(workingDir.isValid());
    // Read before setCurrent replaces it, so that cleanupTestCase can go back.
    previousWorkingDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
}

void OutputCommandsTest::cleanupTestCase()
{
    // Left before the temporary directories are removed with the test object: some systems refuse
    // to delete a directory that is a process's working directory.
    QDir::setCurrent(previousWorkingDir);
}

void OutputCommandsTest::saveShorterSideTo450_data()
{
    // The rows must bring the columns "source" and "saved", which the test fetches by name.
    fixtures::addShorterSideRows();
}

void OutputCommandsTest::saveShorterSideTo450()
{
    QFETCH(QSize, source);
    QFETCH(QSize, saved);
    WindowUnderTest w;
    w.open(jpeg("source.jpg", source));
    const QString out = savePath("out.jpg");
    saveAs(w, "save", out);
    // A recorded question is the dialog's title, a bar and the proposed path. The proposed name
    // already carries the size to be written: for 675 X 450 it is source-675x450.jpg, beside the
    // source.
    QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + dir.filePath(QString("source-%1x%2.jpg").arg(saved.width()).arg(saved.height()))});
    QCOMPARE(fixtures::imageSizeOf(out), saved);
    QCOMPARE(w.status(), "Saved: " + out);
    // This save also changes what is shown: label, pixmap and caption all take the size just
    // written.
    QCOMPARE(w.labelSize(), saved);
    QCOMPARE(w.pixmapSize(), saved);
    QCOMPARE(w.caption(), QString("Save Current Size...\n(%1 X %2)").arg(saved.width()).arg(saved.height()));
}

// Two saves of one file must match byte for byte although the view changed between them. Had the
// second started from the 123 pixel wide picture on screen, enlarging it to 600 X 450 would have
// given other bytes.
void OutputCommandsTest::savesStartFromTheFile()
{
    WindowUnderTest w;
    w.open(jpeg("start.jpg", QSize(1600, 1200)));
    saveAs(w, "save", savePath("after-open.jpg"));
    QTest::mouseClick(w.control<QPushButton>("tabpushButton1"), Qt::LeftButton);
    w.control<QSpinBox>("spinBoxWidth")->setValue(123);
    saveAs(w, "save", savePath("after-fit.jpg"));
    QCOMPARE(fixtures::fileBytes(savePath("after-fit.jpg")), fixtures::fileBytes(savePath("after-open.jpg")));
}

// After Save (600 X 450) the caption, the width box and the estimate describe the
// picture shown, and Save Current Size writes what its caption says.
void OutputCommandsTest::saveCurrentAfterSave450WritesItsCaption()
{
    WindowUnderTest w;
    w.open(jpeg("caption.jpg", QSize(1200, 800)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString small = dir.filePath("caption-450.jpg");
    saveAs(w, "save", small);
    // The shorter side, 800, becomes 450, and the longer one follows: 1200 * 450 / 800 = 675.
    QCOMPARE(fixtures::imageSizeOf(small), QSize(675, 450));
    QCOMPARE(w.caption(), QString("Save Current Size...\n(675 X 450)"));
    QCOMPARE(w.widthBox(), 675);
    QCOMPARE(w.status(), "Saved: " + small);

    const QString current = dir.filePath("caption-current.jpg");
    saveAs(w, "saveCurrent", current);
    QCOMPARE(fixtures::imageSizeOf(current), QSize(675, 450));
    // Read straight from the label: 675 X 450 is about 0.3 megapixels, well below the 2 megapixels
    // past which the figure arrives later.
    QCOMPARE(w.control<QLabel>("labelTest")->text(), fileSizeText(QFileInfo(current).size()));
}

void OutputCommandsTest::pathWithoutExtensionGetsJpeg()
{
    WindowUnderTest w;
    w.open(jpeg("plain.jpg", QSize(800, 600)));
    const QString out = savePath("holiday");
    saveAs(w, "save", out);
    // FF D8 opens every JPEG stream. The name is kept just as typed, so the format shows only in
    // the contents, and the next check makes sure no second file with .jpg added appeared.
    QVERIFY(fixtures::fileBytes(out).startsWith("\xff\xd8"));
    QVERIFY(!QFile::exists(out + ".jpg"));
}

void OutputCommandsTest::saveCurrentUsesLabelWidth()
{
    WindowUnderTest w;
    w.open(jpeg("current.jpg", QSize(3000, 2000)));
    // At 600 of 3000 pixels the height follows from 2000 to 400. The save must use this size and
    // leave it on the label.
    w.control<QSpinBox>("spinBoxWidth")->setValue(600);
    const QString out = savePath("current-600.jpg");
    saveAs(w, "current", out);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(600, 400));
    QCOMPARE(w.status(), "Saved: " + out);
    QCOMPARE(w.labelSize(), QSize(600, 400));
}

void OutputCommandsTest::saveCurrentQualities()
{
    WindowUnderTest w;
    w.open(jpeg("qualities.jpg", QSize(800, 600)));
    auto quality = w.control<QSpinBox>("spinBox1");
    // No answer is queued for this save, and the single question counted further down shows that
    // quality 0 did not ask.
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
    // The better quality must take over one and a half times the bytes: with 10000 at quality 0,
    // anything up to 15000 at quality 100 fails. A bare "larger" could pass although the quality
    // box had hardly any effect.
    QVERIFY2(high > low + low / 2, qPrintable(QString("%1 vs %2").arg(low).arg(high)));
}

// Declined, the bigger file is not written, nor anything in its place.
void OutputCommandsTest::biggerFileNotWrittenWhenDeclined()
{
    // A directory of its own, so that the listing at the end can demand no files at all.
    QTemporaryDir out;
    WindowUnderTest w;
    w.open(jpeg("declined.jpg", QSize(800, 600)));
    w.control<QSpinBox>("spinBox1")->setValue(100);
    w.dialogs.questionAnswers << int(QMessageBox::No);
    saveAs(w, "current", out.filePath("bigger.jpg"));
    QCOMPARE(w.dialogs.questions.size(), 1);
    QVERIFY2(w.dialogs.questions.first().contains("more than the original"), qPrintable(w.dialogs.questions.first()));
    // Hidden files are listed too, so a temporary file left behind by the declined save would be
    // found.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!w.status().startsWith("Saved:"));
}

void OutputCommandsTest::saveLosslesslyKeepsEveryPixel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("JPEG") << "photo.jpg" << OutputFormat::Jpeg;
    QTest::newRow("PNG") << "drawing.png" << OutputFormat::Png;
}

// Through the menu: the dialog proposes a name beside the original in its own
// format, and the file written decodes to the original's pixels, at its size.
void OutputCommandsTest::saveLosslesslyKeepsEveryPixel()
{
    QFETCH(QString, name);
    QFETCH(OutputFormat, format);
    // A PNG written without compression, which a lossless save makes smaller.
    const QString source = format == OutputFormat::Jpeg ? fixtures::noisyJpegIn(dir, name, QSize(320, 200))
                                                        : dir.filePath(name);
    // Qt's PNG writer reads quality the other way round from JPEG: 100 means no compression and
    // the largest file.
    if (format == OutputFormat::Png)
        QVERIFY(fixtures::quarteredImage(QSize(320, 200)).save(source, "PNG", 100));
    WindowUnderTest w;
    w.open(source);
    QCOMPARE(w.labelSize(), QSize(320, 200));
    const QFileInfo original(source);
    // completeBaseName drops only the last extension, so photo.jpg is proposed as
    // photo-lossless.jpg and drawing.png as drawing-lossless.png.
    const QString proposed = original.dir().filePath(original.completeBaseName() + "-lossless." + original.suffix());
    QTemporaryDir out;
    // The answer points to another folder than the proposal, which shows that the file goes where
    // the dialog says and not where the name was proposed.
    const QString written = out.filePath(original.completeBaseName() + "-lossless." + original.suffix());
    w.dialogs.saveAnswers << written;
    QAction *command = w.control<QAction>("actionSaveLosslessly");
    QCOMPARE(command->text(), QString("Save &Losslessly..."));
    command->trigger();
    QCOMPARE(w.dialogs.saveQuestions, QStringList{"Save the file as...|" + proposed});
    QCOMPARE(w.dialogs.messages, QStringList());
    QCOMPARE(w.status(), "Saved: " + written);
    const QByteArray bytes = fixtures::fileBytes(written);
    QVERIFY(fixtures::looksLike(bytes, format));
    QVERIFY(isMadeByFennick(QFile::encodeName(written)));
    // Both sides are brought to one pixel format first. QImage counts images of different formats
    // as unequal, and a PNG made smaller may decode to another format, such as a palette, with the
    // same colours.
    QCOMPARE(QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32),
             QImage(source).convertToFormat(QImage::Format_ARGB32));
}

// With JPEG XL chosen, a photo whose location the metadata rules take out: the save
// dialog says the file rebuilds the original without it, before it is written.
void OutputCommandsTest::saveLosslesslyAsJpegXlSaysTheLocationGoes()
{
    const QString source = dir.filePath("located.jpg");
    QVERIFY(fixtures::writeFile(source, fixtures::withCameraExif(fixtures::jpegBytes(fixtures::noise(QSize(160, 120))))));
    WindowUnderTest w;
    w.open(source);
    // The box is set by position, so this relies on its entries standing in the order of
    // outputFormats(). The cast is needed because indexOf returns a qsizetype.
    w.control<QComboBox>("comboBoxFormat")->setCurrentIndex(int(outputFormats().indexOf(OutputFormat::JpegXl)));
    QTemporaryDir out;
    const QString written = out.filePath("located-lossless.jxl");
    w.dialogs.saveAnswers << written;
    w.control<QAction>("actionSaveLosslessly")->trigger();
    // Both the changed title and the proposed .jxl name are checked: the loss of the location is
    // told in the question itself, while the user can still cancel.
    QCOMPARE(w.dialogs.saveQuestions,
             QStringList{"Save the file, which rebuilds the original without its location, as...|"
                         + dir.filePath("located-lossless.jxl")});
    QCOMPARE(w.status(), "Saved: " + written);
    QVERIFY(fixtures::looksLike(fixtures::fileBytes(written), OutputFormat::JpegXl));
}

// A file the lossless save cannot make smaller is left as it is, and the user told:
// a PNG the lossless save itself made (the search finds nothing smaller than what it
// found before; noise as Qt writes it, it now makes smaller).
void OutputCommandsTest::saveLosslesslyWritesNothingNotSmaller()
{
    const QString noise = fixtures::noisyPngIn(dir, "noise-qt.png", QSize(64, 48));
    const QString source = dir.filePath("noise.png");
    // The source is itself the result of a lossless save, so a second pass has nothing left to
    // gain.
    QVERIFY(fixtures::writeFile(source, losslessBytes(noise, MetadataPolicy::KeepDescriptive).bytes));
    WindowUnderTest w;
    w.open(source);
    // Queued although no dialog is expected: if the command did ask, it would have a path to write
    // to, and the two last checks would catch the question or the file.
    w.dialogs.saveAnswers << dir.filePath("noise-lossless.png");
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|" + source + " is already as small as Fennick can make it."});
    QCOMPARE(w.dialogs.saveQuestions, QStringList());
    QVERIFY(!QFile::exists(dir.filePath("noise-lossless.png")));
}

// A WebP cannot keep its size and format in a lossless save: the user is told why,
// and not asked where to write.
void OutputCommandsTest::saveLosslesslyRefusesOtherFormats()
{
    const QString source = dir.filePath("picture.webp");
    QVERIFY(fixtures::writeFile(source, fixtures::encodedBy(fixtures::noise(QSize(120, 80)), ".webp")));
    WindowUnderTest w;
    w.open(source);
    QCOMPARE(w.labelSize(), QSize(120, 80));
    w.control<QAction>("actionSaveLosslessly")->trigger();
    // The message box ends the reason with a full stop and the status line does not, so the two
    // texts are spelled out separately.
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|Cannot save " + source
                         + ": a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG "
                           "files."});
    QCOMPARE(w.dialogs.saveQuestions, QStringList());
    QCOMPARE(w.status(), "Not saved: " + source
                             + ": a lossless save keeps the size and the format: Fennick can do this for JPEG and PNG "
                               "files");
}

// The width shown does not apply: the file keeps the picture's own, and says so.
void OutputCommandsTest::saveLosslesslyTellsTheWidthDoesNotApply()
{
    WindowUnderTest w;
    w.open(jpeg("wide.jpg", QSize(1600, 1000)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    // 1600 X 1000 at a width of 400 gives a height of 250. This size must still be on the label
    // after the save, whose file has the full 1600 X 1000.
    QCOMPARE(w.labelSize(), QSize(400, 250));
    QTemporaryDir out;
    const QString written = out.filePath("wide.jpg");
    w.dialogs.saveAnswers << written;
    w.control<QAction>("actionSaveLosslessly")->trigger();
    QCOMPARE(w.status(), "Saved: " + written
                             + " (at the picture's own width, 1600 pixels: a lossless save keeps the size)");
    QCOMPARE(fixtures::imageSizeOf(written), QSize(1600, 1000));
    QCOMPARE(w.labelSize(), QSize(400, 250));
}

// Rows for tests that hold for both saves. The values are the names saveAs tells apart, kept as
// QByteArray so that constData() can be handed to it.
static void addBothSaves()
{
    QTest::addColumn<QByteArray>("action");
    QTest::newRow("Save (600 X 450)") << QByteArray("save");
    QTest::newRow("Save Current Size") << QByteArray("current");
}

void OutputCommandsTest::cancelChangesNothing_data()
{
    addBothSaves();
}

// A cancelled save must leave the label as it was, or the next Save Current Size writes the wrong width.
void OutputCommandsTest::cancelChangesNothing()
{
    QFETCH(QByteArray, action);
    WindowUnderTest w;
    w.open(jpeg("cancel.jpg", QSize(1600, 1200)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    const QString status = w.status();
    // The empty path is the cancelled dialog. Everything checked next is compared with the state
    // before it: 400 X 300 on the label and the same status text.
    saveAs(w, action.constData(), QString());
    QCOMPARE(w.labelSize(), QSize(400, 300));
    QCOMPARE(w.pixmapSize(), QSize(400, 300));
    QCOMPARE(w.status(), status);
    QVERIFY(w.dialogs.messages.isEmpty());

    // A real save after the cancelled one shows that the width kept inside the window is unchanged
    // too, and not only the label.
    const QString out = savePath("after-cancel.jpg");
    saveAs(w, "current", out);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(400, 300));
}

void OutputCommandsTest::failingDestinationReported_data()
{
    addBothSaves();
}

void OutputCommandsTest::failingDestinationReported()
{
    QFETCH(QByteArray, action);
    WindowUnderTest w;
    w.open(jpeg("failing.jpg", QSize(1600, 1200)));

    const QString missingFolder = savePath("no/such/folder/out.jpg");
    // The first failure: the folders in this path are not created by the test, and the save must
    // report that instead of making them.
    saveAs(w, action.constData(), missingFolder);
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot save " + missingFolder + ": the folder does not exist."});

    const QString existing = savePath("precious.jpg");
    // Contents that are easy to recognise and clearly no JPEG, so that a partly overwritten file
    // cannot pass for the old one.
    const QByteArray original(3000, 'p');
    QVERIFY(fixtures::writeFile(existing, original));
    {
        // The limit lasts only for this block, so it is lifted again before the checks. A JPEG of
        // either size needs more than 512 bytes, which makes the write fail after it has begun.
        fixtures::FileSizeLimit diskFull(512);
        saveAs(w, action.constData(), existing);
    }
    // One message from the missing folder and one from this save.
    QCOMPARE(w.dialogs.messages.size(), 2);
    QCOMPARE(w.dialogs.messages.last(), "Fennick|Cannot save " + existing + ": the file is too large for this disk.");
    // A save that fails midway must leave the file it was to replace as it was, byte for byte.
    QCOMPARE(fixtures::fileBytes(existing), original);
    QCOMPARE(w.status(), "Not saved: " + existing + ": the file is too large for this disk");
    // Also true for Save (600 X 450), which changes the label when it succeeds: the window takes
    // the new size only after the file is written.
    QCOMPARE(w.labelSize(), QSize(1600, 1200));
}

// Said before the save dialog, which would lead to nothing.
void OutputCommandsTest::unreadableSourceReported()
{
    WindowUnderTest w;
    const QString source = jpeg("vanishing.jpg", QSize(800, 600));
    w.open(source);
    // Removed after opening, so the window still shows the picture while the commands, which read
    // the file again, find it missing.
    QVERIFY(QFile::remove(source));
    w.control<QAction>("action_Save")->trigger();
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString gone = "Fennick|Cannot save " + source + ": the original is gone.";
    // One message for each of the three commands, all with the same text.
    QCOMPARE(w.dialogs.messages, (QStringList{gone, gone, gone}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());
    QVERIFY(w.dialogs.otherQuestions.isEmpty());
    QCOMPARE(w.labelSize(), QSize(800, 600));
}

void OutputCommandsTest::nothingToSaveAtWidth0()
{
    WindowUnderTest w;
    w.open(jpeg("zero.jpg", QSize(400, 300)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(0);
    QCOMPARE(w.caption(), QString("Save Current Size...\n(0 X 0)"));
    // Clicked directly and not through saveAs, which would queue a path: here no dialog may come
    // up. Save (600 X 450) is left out because its size does not depend on the width box.
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString nothing = "Fennick|Nothing to save: the width is 0.";
    QCOMPARE(w.dialogs.messages, (QStringList{nothing, nothing}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());
    QVERIFY(w.dialogs.otherQuestions.isEmpty());
}

void OutputCommandsTest::otherImageTypeNameAsked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // 0: not asked
    QTest::addColumn<QString>("written");
    QTest::newRow("bmp, yes") << "typed.bmp" << int(QMessageBox::Yes) << "typed.jpg";
    // The extension is recognised in capitals too, and only the part after the last dot is
    // replaced.
    QTest::newRow("GIF, yes") << "upper.GIF" << int(QMessageBox::Yes) << "upper.jpg";
    QTest::newRow("heic, no: as typed") << "kept.heic" << int(QMessageBox::No) << "kept.heic";
    // An empty third column means that no file may be written: Cancel gives up the save, whereas
    // No keeps the typed name.
    QTest::newRow("tif, cancel") << "none.tif" << int(QMessageBox::Cancel) << "";
    QTest::newRow("jpeg") << "fine.jpeg" << 0 << "fine.jpeg";
    QTest::newRow("no extension") << "bare" << 0 << "bare";
    // Only extensions of image types lead to the question; .txt is kept without asking.
    QTest::newRow("not an image type") << "notes.txt" << 0 << "notes.txt";
}

// A name typed with another image type's extension would hold a JPEG under a false
// name: asked about before anything is written.
void OutputCommandsTest::otherImageTypeNameAsked()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, written);
    QTemporaryDir out;
    WindowUnderTest w;
    w.open(jpeg("named.jpg", QSize(800, 600)));
    if (answer)
        w.dialogs.questionAnswers << answer;
    saveAs(w, "current", out.filePath(typed));
    if (answer) {
        QCOMPARE(w.dialogs.questions,
                 QStringList{"Fennick|" + typed + " will hold a JPEG picture. Save it as "
                             + QFileInfo(typed).completeBaseName() + ".jpg?"});
    } else {
        QVERIFY(w.dialogs.questions.isEmpty());
    }
    // The whole listing is compared, so a file written under both the typed and the changed name
    // would fail as well.
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QCOMPARE(fixtures::imageSizeOf(out.filePath(written)), QSize(800, 600));
}

void OutputCommandsTest::transparentPngSavesWhite()
{
    QImage logo(200, 100, QImage::Format_ARGB32);
    // Qt::transparent is black with an alpha of 0. Merely dropping the alpha would therefore save
    // a black picture; only blending onto white gives a light one.
    logo.fill(Qt::transparent);
    const QString source = dir.filePath("logo.png");
    QVERIFY(logo.save(source, "PNG"));
    WindowUnderTest w;
    w.open(source);
    // The answers are replaced on each turn and not added to, so the second save starts with
    // exactly one, whether or not the first used its own.
    for (const char *action : {"save", "current"}) {
        const QString out = savePath(QString("logo-%1.jpg").arg(action));
        // The JPEG takes more than the tiny PNG: Save Current Size asks first.
        w.dialogs.questionAnswers = {int(QMessageBox::Yes)};
        saveAs(w, action, out);
        const QColor pixel = QImage(out).pixelColor(10, 10);
        // White is 255; the margin down to 245 leaves room for the small changes JPEG makes.
        QVERIFY2(pixel.lightness() > 245, qPrintable(QString("%1: %2").arg(action, pixel.name())));
    }
}

void OutputCommandsTest::rotatedPhotoSavesUpright()
{
    const QString source = dir.filePath("phone-photo.jpg");
    const QByteArray stored = fixtures::jpegBytes(fixtures::quarteredImage(QSize(800, 600)));
    // Exif orientation 6 means that the picture is shown turned a quarter clockwise: stored as 800
    // X 600, it is seen as 600 X 800.
    QVERIFY(fixtures::writeFile(source, fixtures::withExifOrientation(stored, 6)));
    WindowUnderTest w;
    w.open(source);
    const QString out = savePath("upright.jpg");
    saveAs(w, "save", out);
    // The limit applies to the upright picture: its shorter side goes from 600 to 450 and its
    // height from 800 to 600. Without the turn the file would be 600 X 450.
    QCOMPARE(fixtures::imageSizeOf(out), QSize(450, 600));
    // Turned clockwise, the stored bottom-left blue quarter is now top left.
    const QColor topLeft = QImage(out).pixelColor(20, 20);
    // Loose limits instead of pure blue, since JPEG shifts colours a little.
    QVERIFY2(topLeft.blue() > 200 && topLeft.red() < 60, qPrintable(topLeft.name()));
}

void OutputCommandsTest::metadataOption_data()
{
    QTest::addColumn<bool>("removeAll");
    QTest::newRow("by default") << false;
    QTest::newRow("Remove All Metadata") << true;
}

// Options, Remove All Metadata: remembered for the next window, and what both saves keep.
void OutputCommandsTest::metadataOption()
{
    QFETCH(bool, removeAll);
    const QString source = dir.filePath("camera.jpg");
    const QByteArray photo = fixtures::jpegBytes(fixtures::quarteredImage(QSize(800, 600)));
    QVERIFY(fixtures::writeFile(source, fixtures::withCameraExif(photo)));
    {
        // This window is gone at the end of the block, before the next one is made, so the choice
        // can reach the second window only through the stored settings.
        WindowUnderTest first;
        const QList<QAction *> menus = first.window().menuBar()->actions();
        // The menus are addressed by position below, so a menu added or moved has to be followed
        // here.
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus.at(1)->text(), QString("&Edit"));
        QCOMPARE(menus.at(3)->text(), QString("&Options"));
        auto option = first.control<QAction>("action_RemoveMetadata");
        QCOMPARE(option->text(), QString("Remove All &Metadata"));
        QVERIFY(option->isCheckable());
        option->setChecked(removeAll);
    }
    // Opened with the settings kept, unlike the other windows here, so that it shows what the
    // first one stored.
    WindowUnderTest w(WindowUnderTest::Settings::Kept);
    QCOMPARE(w.control<QAction>("action_RemoveMetadata")->isChecked(), removeAll);
    w.open(source);
    for (const char *action : {"save", "saveCurrent"}) {
        const QString out = savePath(QString("metadata-%1.jpg").arg(action));
        saveAs(w, action, out);
        const QByteArray written = fixtures::fileBytes(out);
        const QStringList fields = fixtures::metadataFields(written);
        // These fields must be gone with either choice, while the two checked below stay unless
        // everything is to be removed. The message names the save that failed.
        QVERIFY2(fields.filter("exif-ifd3-").isEmpty(), action);
        QCOMPARE(fields.contains("exif-ifd2-DateTimeOriginal"), !removeAll);
        QCOMPARE(fields.contains("exif-data"), !removeAll);
    }
    // The choice outlives the window, so it is switched off again for whatever reads the settings
    // next.
    w.control<QAction>("action_RemoveMetadata")->setChecked(false);
}

void OutputCommandsTest::estimateEqualsSavedFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("quality");
    QTest::newRow("full width, 85") << 1200 << 85;
    QTest::newRow("640, 10") << 640 << 10;
    QTest::newRow("333, 100") << 333 << 100;
    // Wider than the original's 1200: the figure must also hold when the save enlarges, here to
    // 2000 X 1500.
    QTest::newRow("enlarged 2000, 50") << 2000 << 50;
}

void OutputCommandsTest::estimateEqualsSavedFile()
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
    // The enlarged row makes 3 megapixels, so its figure may come after the command;
    // settledFileSize gives the final text, which must be that of the real file's size.
    QCOMPARE(w.settledFileSize(), fileSizeText(QFileInfo(out).size()));
}

void OutputCommandsTest::estimateFollowsCheckBoxAndQuality()
{
    WindowUnderTest w;
    w.open(jpeg("follow.jpg", QSize(800, 600)));
    auto fileSize = w.control<QLabel>("labelTest");
    auto showFileSize = w.control<QCheckBox>("checkBoxShowCompression");
    auto quality = w.control<QSpinBox>("spinBox1");

    // Changed while the box is off: the label must stay empty and disabled.
    quality->setValue(20);
    QCOMPARE(fileSize->text(), QString());
    QVERIFY(!fileSize->isEnabled());

    showFileSize->setChecked(true);
    QVERIFY(fileSize->isEnabled());
    // Can be read at once, because 800 X 600 is far below the size at which counting is put off.
    const QString at20 = fileSize->text();
    QVERIFY(at20.startsWith("File Size:  ") && at20.endsWith("K"));

    quality->setValue(95);
    const QString at95 = fileSize->text();
    QVERIFY(at95 != at20);

    showFileSize->setChecked(false);
    QCOMPARE(fileSize->text(), QString());
    QVERIFY(!fileSize->isEnabled());
    // Quality goes back to 20 while nothing is shown. Switching the box on again must count for 20
    // and not bring back the figure for 95.
    quality->setValue(20);
    QCOMPARE(fileSize->text(), QString());

    showFileSize->setChecked(true);
    QCOMPARE(fileSize->text(), at20);
}

void OutputCommandsTest::estimateFollowsWidth()
{
    WindowUnderTest w;
    w.open(jpeg("width.jpg", QSize(1600, 1200)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    auto fileSize = w.control<QLabel>("labelTest");
    // 1600 X 1200 is 1.92 megapixels, just under the 2 from which the figure comes later, so the
    // label already holds it.
    const QString full = fileSize->text();
    w.control<QSpinBox>("spinBoxWidth")->setValue(200);
    QVERIFY(fileSize->text() != full);
    // The expected figure is made at quality 85. The test does not set the quality, so it relies
    // on the window starting there.
    QCOMPARE(fileSize->text(),
             fileSizeText(fixtures::savedBytesAtWidth(dir.filePath("width.jpg"), 200, 85)));
}

// No width asks for no file; a file that cannot be made says why.
void OutputCommandsTest::estimateSaysWhyWhenImpossible()
{
    WindowUnderTest w;
    const QString source = jpeg("gone.jpg", QSize(800, 600));
    w.open(source);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    auto fileSize = w.control<QLabel>("labelTest");
    w.control<QSpinBox>("spinBoxWidth")->setValue(0);
    QCOMPARE(fileSize->text(), QString());
    w.control<QSpinBox>("spinBoxWidth")->setValue(400);
    QVERIFY(!fileSize->text().isEmpty());
    // With the file gone, the next change of quality has to give the reason, although a figure for
    // this width was shown a moment before.
    QVERIFY(QFile::remove(source));
    w.control<QSpinBox>("spinBox1")->setValue(50);
    QCOMPARE(fileSize->text(), QString("JPEG: cannot estimate: the original is gone"));
    QCOMPARE(w.status(), QString("JPEG: cannot estimate: the original is gone"));
}

// Past 2 megapixels the figure is counted after the command returns; meanwhile the
// label says so and the pointer is busy.
void OutputCommandsTest::largeEstimateFollowsItsCommand()
{
    WindowUnderTest w;
    // 2400 X 1600 is 3.84 megapixels, enough for the figure to be put off.
    const QString source = jpeg("large.jpg", QSize(2400, 1600));
    w.open(source);
    auto fileSize = w.control<QLabel>("labelTest");
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // These checks have to stand before settledFileSize, by which time the figure has replaced the
    // counting text, the tooltip is set and the pointer is an arrow again.
    QCOMPARE(fileSize->text(), fileSizeCountingText());
    QCOMPARE(fileSize->toolTip(), QString());
    QCOMPARE(w.window().cursor().shape(), Qt::BusyCursor);
    const qint64 estimate = fixtures::savedBytesAtWidth(source, 2400, 85);
    QCOMPARE(w.settledFileSize(), fileSizeText(estimate));
    // The tooltip compares the original's size with the estimate, so it can appear only once the
    // figure is known.
    QCOMPARE(fileSize->toolTip(), fileSizeComparisonText(QFileInfo(source).size(), estimate));
    QCOMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
}

// Figures asked for earlier never replace a later one. Once the picture for a width
// is made, quality steps at that width are counted before they return.
void OutputCommandsTest::onlyTheLatestEstimateShows()
{
    WindowUnderTest w;
    const QString source = jpeg("latest.jpg", QSize(2400, 1600));
    w.open(source);
    auto fileSize = w.control<QLabel>("labelTest");
    auto quality = w.control<QSpinBox>("spinBox1");
    auto width = w.control<QSpinBox>("spinBoxWidth");
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // Three steps without waiting between them: the figures for 20 and 50 are out of date before
    // they can be shown, and only the one for 90 may settle.
    for (int q : {20, 50, 90})
        quality->setValue(q);
    QCOMPARE(w.settledFileSize(), fileSizeText(fixtures::savedBytesAtWidth(source, 2400, 90)));

    width->setValue(400);
    // Even this small width is counted afterwards, because its picture has yet to be made.
    QCOMPARE(fileSize->text(), fileSizeCountingText());
    // Asked for while the figure for 400 is still being counted.
    width->setValue(1000);
    const QString at1000 = fileSizeText(fixtures::savedBytesAtWidth(source, 1000, 90));
    QCOMPARE(w.settledFileSize(), at1000);
    // The arrow comes back when no count is left. Looking at the label again after that catches a
    // late figure for 400 overwriting the one for 1000.
    QTRY_COMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fileSize->text(), at1000);

    quality->setValue(40);
    // Read without waiting: the picture for 1000 exists by now, so a new quality is counted before
    // setValue returns.
    QCOMPARE(fileSize->text(), fileSizeText(fixtures::savedBytesAtWidth(source, 1000, 40)));

    width->setValue(400);
    // Switched off with a count under way: once it has ended, its figure must not appear in the
    // label that was cleared.
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(false);
    QTRY_COMPARE(w.window().cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fileSize->text(), QString());
}

// A window closed while a figure is being counted waits for it and goes quietly.
void OutputCommandsTest::closingWhileCounting()
{
    const QString source = jpeg("closing.jpg", QSize(2400, 1600));
    // Held by pointer so that the window can be destroyed in the middle of the test.
    auto w = std::make_unique<WindowUnderTest>();
    w->open(source);
    w->control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // Makes sure that the count is really under way; otherwise destroying the window would prove
    // nothing.
    QCOMPARE(w->control<QLabel>("labelTest")->text(), fileSizeCountingText());
    w.reset();
    // Delivers what the count may have left in the event queue. Nothing is compared: the test
    // passes if this reaches no destroyed window and does not crash.
    QApplication::processEvents();
}

void OutputCommandsTest::nothingWrittenToWorkingDirectory()
{
    // A relative path, so it lands in the working directory set by initTestCase. It must survive
    // unchanged and remain the only file there.
    QVERIFY(fixtures::writeFile("tmp.jpg", "the user's own file"));
    WindowUnderTest w;
    w.open(jpeg("quiet.jpg", QSize(800, 600)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    w.control<QSpinBox>("spinBox1")->setValue(30);
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{"tmp.jpg"});
    QCOMPARE(fixtures::fileBytes("tmp.jpg"), QByteArray("the user's own file"));
}

// Each preset saves the open file beside it, whatever width is shown; the last one
// used takes Ctrl+Shift+P.
void OutputCommandsTest::saveWithPresetBesideTheFile()
{
    WindowUnderTest w;
    w.open(jpeg("preset.jpg", QSize(2000, 1500)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    auto *menu = w.control<QMenu>("menuSaveWithPreset");
    // Sent by hand, since the menu is not opened on screen here and its entries are to be as they
    // would be on opening.
    emit menu->aboutToShow();
    QStringList names;
    QAction *web = nullptr, *mail = nullptr;
    for (QAction *action : menu->actions()) {
        names << action->text();
        if (action->text() == "Web page")
            web = action;
        if (action->text() == "E-mail")
            mail = action;
        // For this picture all presets but Square post can be used.
        QCOMPARE(action->isEnabled(), action->text() != "Square post");
    }
    QCOMPARE(names, (QStringList{"E-mail", "Web page", "Chat", "Square post", "Archive"}));
    web->trigger();
    // The 300 in the width box plays no part: 2000 X 1500 is reduced to 1600 X 1200, and the name
    // says so.
    QCOMPARE(decodedImage(fixtures::fileBytes(savePath("preset-1600x1200.webp"))).size(), QSize(1600, 1200));
    QVERIFY2(w.status().startsWith("Saved with the preset Web page: " + savePath("preset-1600x1200.webp") +
                                   " (1600 X 1200, "),
             qPrintable(w.status()));
    // Goes through the menu's actions afresh on each call, so it sees the menu as the latest save
    // left it. For the same reason mail is looked up again below before it is triggered.
    const auto shortcutOf = [&](const QString &name) {
        for (QAction *action : menu->actions())
            if (action->text() == name)
                return action->shortcut();
        return QKeySequence();
    };
    QCOMPARE(shortcutOf("Web page"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    for (QAction *action : menu->actions())
        if (action->text() == "E-mail")
            mail = action;
    mail->trigger();
    QCOMPARE(fixtures::imageSizeOf(savePath("preset-600x450.jpg")), QSize(600, 450));
    // The shortcut moves with the last preset used: E-mail has it now, and Web page must have lost
    // it, or the two would clash.
    QCOMPARE(shortcutOf("E-mail"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    QCOMPARE(shortcutOf("Web page"), QKeySequence());
    // The action belongs to the window too and not just to the menu, so its shortcut does not
    // depend on the menu being open.
    QVERIFY(w.window().actions().contains(menu->actions().first()));
    // Unlike Save (600 X 450), a preset leaves the picture shown at the width chosen before.
    QCOMPARE(w.labelSize().width(), 300);
}

QTEST_MAIN(OutputCommandsTest)
#include "tst_outputcommands.moc"
