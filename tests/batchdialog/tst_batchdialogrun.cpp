// Save Many through the window: the dialog opened and dropped on, the run, cancelling it,
// and the results window.
#include <QtTest>

#include "batchdialogfixture.h"

// Drives Save Many from the menu or a drop, through its dialog and the run, to the files on disk
// and the results window. A test first hands whenDialogShown a function that will work the dialog,
// then triggers the action or drops the files, and reads what the function gathered once that call
// returns. Questions the program would ask are answered from lists filled beforehand in w.dialogs,
// which also collects its messages. The choices and the list of files outlive the dialog, and
// several tests open it twice to show that.
class BatchDialogRunTest : public BatchDialogFixture
{
    Q_OBJECT

private slots:
    void menuOpensTheDialogEmpty();
    void dropSavesWithTheChoicesMade();
    void readOnlyFolderToldAtOnce();
    void oursLeftOutAndListKeptAfterCancel();
    void droppedNameNotValidText();
    void cancelFromTheProgressDialog();
    void outputInsideInputToldAndSkipped();
    void timeLeft_data();
    void timeLeft();
    void outputsListedUnderTheirFile();
};

// As the desktop drops: the drag enters, then the drop, which returns at once; what
// it brought runs once the event loop turns, handed over here.
static void dropOnto(QWidget &window, QMimeData *data)
{
    // Both events point to the caller's QMimeData without owning it, so it has to live until this
    // function returns.
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Delivers only the calls queued for this one widget, not everything waiting in the event
    // loop.
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

void BatchDialogRunTest::menuOpensTheDialogEmpty()
{
    WindowUnderTest w;
    auto saveMany = w.control<QAction>("action_SaveMany");
    QCOMPARE(saveMany->text(), QString("Save &Many..."));
    // Values are gathered here and compared after the dialog has closed. A failed QCOMPARE inside
    // the function leaves only that function, not the test.
    QStringList seen;
    whenDialogShown([&](QDialog *dialog) {
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(in<QListWidget>(dialog, "fileList")->count(), 0);
        // Save depends on the list: disabled while it is empty, and enabled below once a file has
        // been dropped on it.
        QVERIFY(!button(dialog, QDialogButtonBox::Save)->isEnabled());
        seen << in<QComboBox>(dialog, "sizeRule")->currentText()
             << QString::number(in<QSpinBox>(dialog, "sizeValue")->value())
             << QString::number(in<QSpinBox>(dialog, "qualityBox")->value())
             << in<QLineEdit>(dialog, "namePattern")->text() << in<QComboBox>(dialog, "onClash")->currentText()
             << in<QComboBox>(dialog, "dateChoice")->currentText();
        QVERIFY(in<QCheckBox>(dialog, "neverEnlarge")->isChecked());
        QVERIFY(in<QLabel>(dialog, "metadataNote")->text().contains("Remove All Metadata is not checked"));
        // Files dropped on the list are added to it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fixtures::jpegIn(dir, "onto the list.jpg", QSize(80, 60)))});
        // An item view takes its drops through its viewport, so the events go there and not to the
        // list itself.
        dropOnto(*in<QListWidget>(dialog, "fileList")->viewport(), &data);
        QCOMPARE(in<QListWidget>(dialog, "fileList")->count(), 1);
        QVERIFY(button(dialog, QDialogButtonBox::Save)->isEnabled());
        dialog->reject();
    });
    saveMany->trigger();
    // These are the choices with nothing remembered, and the size and quality show as plain
    // numbers.
    QCOMPARE(seen, (QStringList{"Shorter side 450 (600 X 450)", "450", "85", "{name}", "Add a number",
                                "the original's"}));
    QVERIFY(w.dialogs.messages.isEmpty());
}

// Dropped files and a folder are listed; files added and removed, the size and the
// folder chosen, all reach the files written, and the results window tells them.
void BatchDialogRunTest::dropSavesWithTheChoicesMade()
{
    WindowUnderTest w;
    // The window already shows a picture of 300 x 200. The check of labelSize() near the end
    // proves that dropping several files did not replace it.
    w.open(fixtures::jpegIn(dir, "shown.jpg", QSize(300, 200)));
    QTemporaryDir folder, out;
    fixtures::jpegIn(folder, "in folder.jpg", QSize(1000, 500));
    const QString first = fixtures::jpegIn(dir, "first.jpg", QSize(800, 600));
    {
        // Old, so that "Date: now" shows in what is written.
        QFile file(first);
        // The file has to be open before its time can be set, and the block closes it again before
        // the batch reads it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
    }
    const QString dropped = fixtures::jpegIn(dir, "dropped.jpg", QSize(600, 800));
    const QString added = fixtures::jpegIn(dir, "added.jpg", QSize(1200, 900));
    // One of the two answers, first.jpg, is also among the files dropped. It must not be listed a
    // second time, so the list comes to four names and not five.
    w.dialogs.openManyAnswers << QStringList{added, first};
    w.dialogs.folderAnswers << out.path();
    QStringList listed;
    QString totals;
    whenDialogShown([&](QDialog *dialog) {
        auto list = in<QListWidget>(dialog, "fileList");
        in<QPushButton>(dialog, "addFilesButton")->click();
        for (int row = 0; row < list->count(); ++row)
            listed << QFileInfo(list->item(row)->text()).fileName();
        // Rows follow the order of the drop, so row 1 is the second file. Removing it leaves
        // three, which the totals must show at once.
        list->item(1)->setSelected(true); // dropped.jpg
        in<QPushButton>(dialog, "removeButton")->click();
        totals = in<QLabel>(dialog, "fileTotals")->text();
        in<QPushButton>(dialog, "chooseFolderButton")->click();
        in<QComboBox>(dialog, "sizeRule")->setCurrentText("Width");
        in<QSpinBox>(dialog, "sizeValue")->setValue(400);
        in<QLineEdit>(dialog, "namePattern")->setText("{name}-{width}");
        in<QComboBox>(dialog, "dateChoice")->setCurrentText("now");
        button(dialog, QDialogButtonBox::Save)->click();
    });
    QMimeData data;
    // The folder is given as a folder, and the picture inside it is what gets listed.
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(folder.path())});
    dropOnto(w.window(), &data);

    QCOMPARE(listed, (QStringList{"first.jpg", "dropped.jpg", "in folder.jpg", "added.jpg"}));
    const qint64 bytes = QFileInfo(first).size() + QFileInfo(folder.filePath("in folder.jpg")).size() + QFileInfo(added).size();
    QCOMPARE(totals, "3 files, " + byteSizeText(bytes));
    // The pattern {name}-{width} uses the width written, 400, not the original's. dropped.jpg is
    // missing because it was removed from the list.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"added-400.jpg", "first-400.jpg", "in folder-400.jpg"}));
    // The width rule keeps the proportions: 1000 x 500 at a width of 400 is 200 high.
    QCOMPARE(fixtures::imageSizeOf(out.filePath("in folder-400.jpg")), QSize(400, 200));
    // The original is dated 2001, so a time within the last ten minutes can only come from the
    // choice "now".
    QVERIFY(QFileInfo(out.filePath("first-400.jpg")).lastModified() > QDateTime::currentDateTime().addSecs(-600));
    QCOMPARE(w.labelSize(), QSize(300, 200));

    QDialog *results = resultsWindow();
    QVERIFY(results);
    QCOMPARE(in<QLabel>(results, "savedLabel")->text(), "Saved 3 of 3 files to " + out.path() + ".");
    // The size afterwards is added up from the files on disk, so the window's figure is checked
    // against what was really written.
    qint64 after = 0;
    for (const QString &name : QDir(out.path()).entryList(QDir::Files))
        after += QFileInfo(out.filePath(name)).size();
    QVERIFY2(in<QLabel>(results, "totalsLabel")->text().startsWith(byteSizeText(bytes) + " before, " +
                                                                    byteSizeText(after) + " after: "),
             qPrintable(in<QLabel>(results, "totalsLabel")->text()));
    auto table = in<QTableWidget>(results, "table");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QString("first.jpg"));
    QCOMPARE(table->item(0, 2)->text(), QString("800 X 600"));
    QCOMPARE(table->item(0, 3)->text(), QString("first-400.jpg"));
    QCOMPARE(table->item(0, 5)->text(), QString("400 X 300"));
    QVERIFY(table->item(0, 6)->text().endsWith("% smaller"));

    UrlRecorder desktop;
    // Catches the request to open the folder, so no file manager starts. The handler is removed
    // straight after the click, as it points to a local object.
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    in<QPushButton>(results, "openFolderButton")->click();
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(out.path())});
    // The window deletes itself on closing, which takes a turn of the event loop. The QPointer
    // turns null when that happens, and the plain pointer must not be used from then on.
    QPointer<QDialog> closing = results;
    button(results, QDialogButtonBox::Close)->click();
    QTRY_VERIFY(closing.isNull());

    // The choices are remembered for the next run.
    QStringList remembered;
    whenDialogShown([&](QDialog *dialog) {
        remembered << in<QComboBox>(dialog, "sizeRule")->currentText()
                   << QString::number(in<QSpinBox>(dialog, "sizeValue")->value())
                   << in<QLineEdit>(dialog, "namePattern")->text() << in<QLineEdit>(dialog, "outputFolder")->text()
                   << in<QComboBox>(dialog, "dateChoice")->currentText();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    // The output folder is remembered with the other choices, although it was picked through the
    // folder question and not typed.
    QCOMPARE(remembered, (QStringList{"Width", "400", "{name}-{width}", out.path(), "now"}));
}

// Nothing is read when the folder cannot be written: the reason is told at once and
// the dialog stays, with the choices as they were.
void BatchDialogRunTest::readOnlyFolderToldAtOnce()
{
    WindowUnderTest w;
    QTemporaryDir parent;
    const QString readOnly = parent.filePath("read-only");
    QVERIFY(QDir().mkpath(readOnly));
    // Mode 0555 allows listing and entering the folder but not writing to it.
    QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
    // Mode bits alone do not hold back root, so the refusal expected here relies on this object
    // when the tests run as root. It has to stay in scope until Save has been clicked.
    fixtures::WithoutRootOverride asUser;
    bool stillOpen = false;
    whenDialogShown([&](QDialog *dialog) {
        in<QLineEdit>(dialog, "outputFolder")->setText(readOnly);
        button(dialog, QDialogButtonBox::Save)->click();
        // Read before reject(), which would hide the dialog in any case.
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fixtures::jpegIn(dir, "one.jpg", QSize(800, 600))),
                  QUrl::fromLocalFile(fixtures::jpegIn(dir, "two.jpg", QSize(800, 600)))});
    dropOnto(w.window(), &data);
    QVERIFY(stillOpen);
    // Comparing the whole list shows that there was exactly one message. The part before the bar
    // is its title.
    QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot save the files: the folder " + readOnly +
                                             " cannot be written: Permission denied."});
}

// A folder holding Fennick's own outputs lists only the originals, and says how many
// were left out; after Cancel, the next Save Many lists them still.
void BatchDialogRunTest::oursLeftOutAndListKeptAfterCancel()
{
    QTemporaryDir folder;
    for (const char *name : {"a.jpg", "b.jpg"})
        fixtures::jpegIn(folder, name, QSize(640, 480));
    BatchOptions options;
    options.place = OutputPlace::BesideEachOriginal;
    options.namePattern = "{name}-small";
    const std::atomic<bool> neverCancel{false};
    // The first batch runs directly, without a window, and leaves a-small.jpg and b-small.jpg
    // beside the originals. The folder dropped below therefore holds four pictures, of which two
    // should be listed.
    QCOMPARE(saveMany(batchSources({folder.path()}), options, neverCancel).savedCount(), 2);

    WindowUnderTest w;
    QStringList listed, totals;
    whenDialogShown([&](QDialog *dialog) {
        const auto *list = in<QListWidget>(dialog, "fileList");
        // The path is read from the item's user data, not from the text shown.
        for (int row = 0; row < list->count(); ++row)
            listed << QFileInfo(list->item(row)->data(Qt::UserRole).toString()).fileName();
        totals << in<QLabel>(dialog, "fileTotals")->text();
        dialog->reject();
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.path())});
    dropOnto(w.window(), &data);
    QCOMPARE(listed, (QStringList{"a.jpg", "b.jpg"}));
    // value(0) gives an empty string if the dialog was not shown, so the check then fails cleanly
    // where indexing would stop the program.
    QVERIFY2(totals.value(0).endsWith("; 2 files Fennick made were left out"), qPrintable(totals.value(0)));
    listed.clear();
    whenDialogShown([&](QDialog *dialog) {
        const auto *list = in<QListWidget>(dialog, "fileList");
        for (int row = 0; row < list->count(); ++row)
            listed << QFileInfo(list->item(row)->data(Qt::UserRole).toString()).fileName();
        dialog->reject();
    });
    // Opened from the menu with nothing dropped, so the two names can only come from the list kept
    // when the dialog was cancelled.
    w.control<QAction>("action_SaveMany")->trigger();
    QCOMPARE(listed, (QStringList{"a.jpg", "b.jpg"}));
}

// A file dropped whose name is no valid UTF-8 is listed, by its own bytes, and counted.
void BatchDialogRunTest::droppedNameNotValidText()
{
    QTemporaryDir folder;
    // The bytes FF and FE occur nowhere in valid UTF-8, so the name cannot pass through a QString
    // and come back the same. It is kept as bytes throughout the test.
    const QByteArray bad = QFile::encodeName(folder.path()) + "/bad\xff\xfe.jpg";
    // Removes the file by its bytes. Declared after the folder, the guard runs before the folder's
    // own clean-up, which then has only names it can express.
    const auto removed = qScopeGuard([&] { ::unlink(bad.constData()); });
    const QByteArray photo = fixtures::jpegBytes(fixtures::noise(QSize(80, 60)), 90);
    // The C functions take the name as raw bytes, where QFile would want a QString.
    FILE *file = ::fopen(bad.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(::fwrite(photo.constData(), 1, size_t(photo.size()), file), size_t(photo.size()));
    ::fclose(file);
    WindowUnderTest w;
    QStringList listed;
    QString totals;
    whenDialogShown([&](QDialog *dialog) {
        QMimeData data;
        // Percent-encoding keeps the two bytes as %FF%FE in the address, and leaving the slashes
        // alone keeps it a path.
        data.setUrls({QUrl::fromEncoded("file://" + bad.toPercentEncoding("/"))});
        dropOnto(*in<QListWidget>(dialog, "fileList")->viewport(), &data);
        const auto *list = in<QListWidget>(dialog, "fileList");
        for (int row = 0; row < list->count(); ++row)
            listed << QFileInfo(list->item(row)->data(Qt::UserRole).toString()).fileName();
        totals = in<QLabel>(dialog, "fileTotals")->text();
        dialog->reject();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    // Each invalid byte is shown as one replacement character, hence two of them.
    QCOMPARE(listed, QStringList{QString::fromUtf8("bad\uFFFD\uFFFD.jpg")});
    // Its size is found by its bytes, too.
    QVERIFY2(totals.startsWith("1 file, ") && !totals.contains(" 0 bytes"), qPrintable(totals));

    // Dropped on the window with another file, it goes to Save Many the same way.
    WindowUnderTest other;
    listed.clear();
    whenDialogShown([&](QDialog *dialog) {
        const auto *list = in<QListWidget>(dialog, "fileList");
        for (int row = 0; row < list->count(); ++row)
            listed << QFileInfo(list->item(row)->data(Qt::UserRole).toString()).fileName();
        totals = in<QLabel>(dialog, "fileTotals")->text();
        dialog->reject();
    });
    QMimeData data;
    // Two files dropped on the window open Save Many, so the same name is tested on its way
    // through the window and not through the dialog's list.
    data.setUrls({QUrl::fromEncoded("file://" + bad.toPercentEncoding("/")),
                  QUrl::fromLocalFile(fixtures::jpegIn(folder, "plain.jpg", QSize(80, 60)))});
    dropOnto(other.window(), &data);
    QCOMPARE(listed, (QStringList{QString::fromUtf8("bad\uFFFD\uFFFD.jpg"), "plain.jpg"}));
    QVERIFY2(totals.startsWith("2 files, "), qPrintable(totals));
}

// Cancel stops before the next file: the progress dialog stays, saying so, until the
// files being written are done; those are whole, and the rest are listed as cancelled.
void BatchDialogRunTest::cancelFromTheProgressDialog()
{
    WindowUnderTest w;
    QTemporaryDir out;
    // Enough of them for the cores the batch runs on that it is still running when
    // Cancel is clicked, as soon as its progress dialog exists.
    const int count = 12 * QThread::idealThreadCount();
    // Only the first picture is encoded. The others are copies of it, which is much quicker than
    // making that many large photos.
    QList<QUrl> urls{QUrl::fromLocalFile(fixtures::jpegIn(dir, "cancel-0.jpg", QSize(4000, 3000)))};
    for (int i = 1; i < count; ++i) {
        const QString copy = dir.filePath(QString("cancel-%1.jpg").arg(i));
        QVERIFY(QFile::copy(urls.first().toLocalFile(), copy));
        urls << QUrl::fromLocalFile(copy);
    }
    QString counted, stopping;
    QTimer cancelling;
    // Polls the top-level windows every 5 ms for a progress dialog whose text holds " of " and the
    // number of files, which tells this batch's dialog from any other.
    QObject::connect(&cancelling, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            // Not waiting for it to show: a batch that ran past the dialog's delay on one
            // machine could end before it on a faster or busier one.
            if (!progress || !progress->labelText().contains(QString(" of %1").arg(count)))
                continue;
            // Stopped before the click, so that the timer cannot find the dialog and click a
            // second time if the click lets events run.
            cancelling.stop();
            counted = progress->labelText();
            progress->findChild<QPushButton *>()->click();
            // Stays empty if the click closed the dialog, which makes the comparison with the
            // stopping message fail.
            stopping = progress->isVisible() ? progress->labelText() : QString();
        }
    });
    whenDialogShown([&](QDialog *dialog) {
        in<QLineEdit>(dialog, "outputFolder")->setText(out.path());
        // Has to start before Save is clicked, because the batch begins with that click.
        cancelling.start(5);
        button(dialog, QDialogButtonBox::Save)->click();
    });
    QMimeData data;
    data.setUrls(urls);
    dropOnto(w.window(), &data);
    QVERIFY2(QRegularExpression(QString("^\\d+ of %1").arg(count)).match(counted).hasMatch(), qPrintable(counted));
    QCOMPARE(stopping, QString("Stopping once the files being written are done..."));
    QDialog *results = resultsWindow();
    QVERIFY(results);
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    // How many files get written depends on the machine, so the test asks only that some were
    // left, and then checks the window's text and its cancelled rows against the number found on
    // disk.
    QVERIFY(written.size() < count);
    QCOMPARE(in<QLabel>(results, "savedLabel")->text(),
             QString("Saved %1 of %2 files to %3.").arg(written.size()).arg(count).arg(out.path()));
    // Reading the size of each file shows that none was cut short: 4000 x 3000 with a shorter side
    // of 450 is 600 x 450.
    for (const QString &name : written)
        QCOMPARE(fixtures::imageSizeOf(out.filePath(name)), QSize(600, 450));
    QCOMPARE(in<QTableWidget>(results, "table")->findItems("cancelled", Qt::MatchExactly).size(), count - written.size());
    results->close();
}

// An output folder inside the folder added is told under it; a second run saves the
// same files again, not the first run's outputs; Open Folder with nothing to open
// it says so.
void BatchDialogRunTest::outputInsideInputToldAndSkipped()
{
    WindowUnderTest w;
    QTemporaryDir top;
    fixtures::jpegIn(top, "a.jpg", QSize(800, 600));
    const QString small = top.filePath("small");
    for (int run = 1; run <= 2; ++run) {
        // The answer is supplied again in each pass, one for each click on the button that adds a
        // folder.
        w.dialogs.folderAnswers << top.path();
        QString note;
        whenDialogShown([&](QDialog *dialog) {
            in<QPushButton>(dialog, "addFolderButton")->click();
            in<QLineEdit>(dialog, "outputFolder")->setText(small);
            // isVisibleTo asks whether the note would show within its dialog, whatever the state
            // of the dialog itself.
            note = in<QLabel>(dialog, "outputInsideNote")->isVisibleTo(dialog) ? in<QLabel>(dialog, "outputInsideNote")->text()
                                                                                 : QString();
            button(dialog, QDialogButtonBox::Save)->click();
        });
        w.control<QAction>("action_SaveMany")->trigger();
        QCOMPARE(note, "The output folder " + small + " lies inside the folder " + top.path()
                           + ": the files in it are not taken as pictures to save.");
        QDialog *results = resultsWindow();
        QVERIFY(results);
        // In the second run the output folder already holds a.jpg from the first, so "1 of 1"
        // proves that this one was not taken as a picture to save.
        QCOMPARE(in<QLabel>(results, "savedLabel")->text(), "Saved 1 of 1 file to " + small + ".");
        // No handler for file addresses is set here, unlike in dropSavesWithTheChoicesMade, so the
        // note in the window has to tell the user what to do.
        if (run == 2) {
            in<QPushButton>(results, "openFolderButton")->click();
            QCOMPARE(in<QLabel>(results, "openFolderNote")->text(),
                     "No program opened the folder " + small + ": open it in your file manager.");
        }
        results->close();
    }
    // The second run meets its own earlier a.jpg and, with the default choice of adding a number,
    // writes "a (2).jpg". That name sorts first because a space comes before a full stop.
    QCOMPARE(QDir(small).entryList(QDir::Files, QDir::Name), (QStringList{"a (2).jpg", "a.jpg"}));
}

void BatchDialogRunTest::timeLeft_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    // Seconds are rounded up: 300 ms becomes 1 second and 41200 ms becomes 42, so the text does
    // not say 0 while work remains. Minutes are not: 200000 ms is 3.33 minutes and is told as 3.
    QTest::newRow("under a second") << qint64(300) << "About 1 second left";
    QTest::newRow("seconds") << qint64(41200) << "About 42 seconds left";
    QTest::newRow("minutes") << qint64(200000) << "About 3 minutes left";
}

void BatchDialogRunTest::timeLeft()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(timeLeftText(milliseconds), text);
}

void BatchDialogRunTest::outputsListedUnderTheirFile()
{
    WindowUnderTest w;
    QTemporaryDir out;
    // One photo and two outputs, so the table needs a row for each output and not for each file.
    const QString photo = fixtures::jpegIn(dir, "two outputs.jpg", QSize(2000, 1500));
    w.dialogs.openManyAnswers << QStringList{photo};
    whenDialogShown([&](QDialog *dialog) {
        in<QPushButton>(dialog, "addFilesButton")->click();
        in<QLineEdit>(dialog, "outputFolder")->setText(out.path());
        auto presets = in<QComboBox>(dialog, "presetBox");
        // Choosing a preset only fills in the choices; the button is what adds it to the list of
        // outputs, so both steps are repeated for each name.
        for (const char *name : {"Web page", "Chat"}) {
            presets->setCurrentIndex(presets->findText(name));
            in<QPushButton>(dialog, "addOutputButton")->click();
        }
        QCOMPARE(in<QListWidget>(dialog, "outputList")->count(), 2);
        button(dialog, QDialogButtonBox::Save)->click();
    });
    w.control<QAction>("action_SaveMany")->trigger();
    QTRY_VERIFY(resultsWindow());
    QDialog *results = resultsWindow();
    auto table = in<QTableWidget>(results, "table");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QString("two outputs.jpg"));
    QCOMPARE(table->item(0, 3)->text(), QString("Web page: two outputs.webp"));
    // The file's name stands only in the first of its rows. The empty cell marks the second row as
    // another output of the same file.
    QCOMPARE(table->item(1, 0)->text(), QString());
    QCOMPARE(table->item(1, 3)->text(), QString("Chat: two outputs.jpg"));
    // The two outputs differ in format, so they share the base name without a clash and no number
    // is added.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"two outputs.jpg", "two outputs.webp"}));
    QPointer<QDialog> closing = results;
    button(results, QDialogButtonBox::Close)->click();
    QTRY_VERIFY(closing.isNull());
}

QTEST_MAIN(BatchDialogRunTest)
#include "tst_batchdialogrun.moc"
