// The window in German: run with LANGUAGE=de and LANG=de_DE.UTF-8, at the scale
// factors 1 and 2 (QT_SCALE_FACTOR). Every menu and panel text is translated and
// fits its control; where the locale is not German, the English texts stay.
#include <QtTest>

#include <QDockWidget>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "about.h"
#include "batchreport.h"
#include "comparewindow.h"
#include "fixtures.h"
#include "readouts.h"
#include "translation.h"
#include "userdialogs.h"

// Puts the window, its dialogs and its size texts through the German translation and compares
// wording, widths, number formats and plural forms. The widget texts are gathered into maps keyed
// by object name, once in English and once in German, and compared entry by entry. Qt Test runs
// the slots in the order declared, and the English map can only be read while no translation is
// installed, so the comparing test comes before the others. Each later test installs the
// translation itself and so does not lean on an earlier one for it. The pictures live in one
// temporary directory, where bild.jpg, made at the start, serves several tests.
class GermanTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyMenuAndPanelTextTranslated();
    void captionsFit();
    void reasonsAndOtherWindowsTranslated();
    void sizesAtTheEdges_data();
    void sizesAtTheEdges();
    void fileSizeHasTheDecimalComma();
    void pluralsOfFiles_data();
    void pluralsOfFiles();
    void promptShowsItsWholeTitle();

private:
    QTemporaryDir dir;
};

// Every text of the menus and the panel, by where it is shown.
static QMap<QString, QString> shownTexts(WindowUnderTest &w)
{
    QMap<QString, QString> texts;
    // A std::function, since the lambda calls itself for submenus and a lambda held by auto cannot
    // name itself. Keys grow into paths, a submenu's object name being added to its parent's key
    // after a slash.
    std::function<void(QMenu *, const QString &)> addMenu = [&](QMenu *menu, const QString &where) {
        texts[where] = menu->title();
        const QList<QAction *> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            QAction *action = actions.at(i);
            // A submenu's title is recorded by the recursive call, so its action is not recorded
            // as well. Unnamed actions are left out: within one menu they would all share a key
            // and overwrite one another.
            if (action->menu())
                addMenu(action->menu(), where + '/' + action->menu()->objectName());
            else if (!action->isSeparator() && !action->objectName().isEmpty())
                texts[where + '/' + action->objectName()] = action->text();
        }
    };
    for (QAction *menu : w.window().menuBar()->actions())
        addMenu(menu->menu(), menu->menu()->objectName());
    const QWidget *panel = w.control<QWidget>("dockWidget");
    // The search goes through all descendants. From here on the bare object name is the key, so of
    // several widgets with one name only the last read is kept.
    for (QAbstractButton *button : panel->findChildren<QAbstractButton *>())
        texts[button->objectName()] = button->text();
    for (QLabel *label : panel->findChildren<QLabel *>())
        texts[label->objectName()] = label->text();
    for (QGroupBox *group : panel->findChildren<QGroupBox *>())
        texts[group->objectName()] = group->title();
    // findChildren() gives descendants only, so the dock's own title is added by hand.
    texts["dockWidget"] = w.control<QDockWidget>("dockWidget")->windowTitle();
    texts["tabWidget"] = w.control<QTabWidget>("tabWidget")->tabText(0);
    texts["emptyViewHint"] = w.control<QLabel>("emptyViewHint")->text();
    texts["title"] = w.window().windowTitle();
    texts["status"] = w.status();
    return texts;
}

// Takes two snapshots of one new window, empty and with the picture open. The suffix keeps both:
// "status" holds the text before opening, "status (opened)" the one after.
static QMap<QString, QString> textsWithPicture(const QString &path)
{
    WindowUnderTest w;
    QMap<QString, QString> texts = shownTexts(w);
    w.open(path);
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QMap<QString, QString> opened = shownTexts(w);
    for (auto it = opened.cbegin(); it != opened.cend(); ++it)
        texts[it.key() + " (opened)"] = it.value();
    // Replaces what the snapshot may have caught in this label, so that the comparison does not
    // depend on how far the file size count had come.
    texts["labelTest (opened)"] = w.settledFileSize();
    return texts;
}

void GermanTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // A failure here ends the run before any test, instead of each one failing over its German
    // words or decimal commas.
    QCOMPARE(QLocale::system().language(), QLocale::German);
    fixtures::jpegIn(dir, "bild.jpg", QSize(640, 480));
}

// The same window without and with the translation: each text differs, but for
// names and numbers.
void GermanTest::everyMenuAndPanelTextTranslated()
{
    // Has to stay ahead of installTranslations(): nothing here takes the translation out again.
    const QMap<QString, QString> english = textsWithPicture(dir.filePath("bild.jpg"));
    installTranslations(*qApp);
    const QMap<QString, QString> german = textsWithPicture(dir.filePath("bild.jpg"));
    // Without equal keys the loop below could pass wrongly: a key missing in German gives an empty
    // string, which differs from the English text and would count as translated.
    QCOMPARE(german.keys(), english.keys());
    QCOMPARE(english.value("tabpushButton1"), QString("Fit to Window"));
    QCOMPARE(english.value("status (opened)"), QString("Size:  640 X 480"));
    const QStringList sameInBoth = {"label", "label (opened)"};
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (it.value().isEmpty() || sameInBoth.contains(it.key()))
            continue;
        QVERIFY2(german.value(it.key()) != it.value(), qPrintable(it.key() + ": " + it.value()));
    }
    QCOMPARE(german.value("tabpushButton1"), QString("An Fenster anpassen"));
    QCOMPARE(german.value("status (opened)"), QString("Größe:  640 X 480"));
    QCOMPARE(german.value("tabpushButton2 (opened)"), QString("Aktuelle Größe speichern...\n(640 X 480)"));
    QCOMPARE(german.value("labelQuality"), QString(":Qualität"));
    QCOMPARE(german.value("title (opened)"), QString("bild.jpg - Fennick - Gebaut für die Bewohner von Quillbay, Keldora"));
    // Qt's own dialogs speak German too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
}

// With the translation installed (by the test before), every caption of the panel
// fits its control, the dock's title fits the dock, and the window fits the screen.
void GermanTest::captionsFit()
{
    installTranslations(*qApp);
    WindowUnderTest w;
    w.open(fixtures::jpegIn(dir, "breit.jpg", QSize(12000, 40)));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    // Makes sure that German captions are measured; English ones could fit where the German do
    // not.
    QCOMPARE(w.control<QPushButton>("tabpushButton1")->text(), QString("An Fenster anpassen"));
    // Called for the wait, not for its result. The events handled next include pending layout
    // requests, so the widths read below are the final ones.
    w.settledFileSize();
    QApplication::processEvents();
    const QList<QWidget *> controls = w.control<QWidget>("layoutWidget")->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Names in qt_ belong to the inner parts of Qt's own widgets, such as a spin box's line
        // edit; the spin box itself is still measured.
        if (control->objectName().startsWith("qt_"))
            continue;
        QVERIFY2(control->width() >= control->sizeHint().width(),
                 qPrintable(QString("%1: %2 < %3").arg(control->objectName()).arg(control->width()).arg(control->sizeHint().width())));
    }
    auto dock = w.control<QDockWidget>("dockWidget");
    QVERIFY(dock->width() >= dock->fontMetrics().horizontalAdvance(dock->windowTitle()));
    // geometry() leaves out the window manager's frame, so this holds for the window's contents
    // alone.
    QVERIFY(w.window().screen()->availableGeometry().contains(w.window().geometry()));
}

// The reasons a file cannot be read, the Compare window, sizes and the About box.
void GermanTest::reasonsAndOtherWindowsTranslated()
{
    installTranslations(*qApp);
    WindowUnderTest w;
    const QString text = dir.filePath("kein-bild.txt");
    QVERIFY(fixtures::writeFile(text, "kein Bild"));
    w.open(text);
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY2(w.dialogs.messages.first().endsWith(": es ist kein Bild, das dieses Programm lesen kann."),
             qPrintable(w.dialogs.messages.first()));

    w.open(dir.filePath("bild.jpg"));
    w.control<QAction>("action_Compare")->trigger();
    auto *compare = w.window().findChild<CompareWindow *>("compareWindow");
    QCOMPARE(compare->windowTitle(), QString("Vergleich mit Original"));
    auto *caption = compare->findChild<QLabel *>("labelCaption");
    // The comparison is worked out while the event loop runs, so this polls until the placeholder
    // has gone.
    QTRY_VERIFY(caption->text() != "...");
    // Smaller or larger are both accepted, as the outcome depends on the encoder.
    QVERIFY2(caption->text().contains(" bei Qualität 85; Originaldatei ") && caption->text().contains(" KB")
                 && (caption->text().contains(" % kleiner") || caption->text().contains(" % größer")),
             qPrintable(caption->text()));
    QCOMPARE(compare->findChild<ComparisonView *>("comparisonView")->captions(),
             (QStringList{"Original", "JPEG, Qualität 85"}));
    compare->close();

    // A KB is 1000 bytes: 265450 gives 265.45, cut to three figures as 265. The change is measured
    // against the first size: 60 more on 1000 is 6 %.
    QCOMPARE(byteSizeText(265450), QString("265 KB"));
    QCOMPARE(byteSizeText(2150000), QString("2,15 MB"));
    QCOMPARE(sizeChangeText(1000, 1060), QString("6 % größer"));
    About about(nullptr);
    QVERIFY(about.findChild<QLabel *>("label")->text().startsWith("Dies ist ein einfaches Programm"));
}

// In German's digits and words, rounded to three figures where the rounding carries
// into the next unit.
void GermanTest::sizesAtTheEdges_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << qint64(1) << "1 Byte";
    QTest::newRow("999") << qint64(999) << "999 Byte";
    QTest::newRow("1000") << qint64(1000) << "1,00 KB";
    // 99.949 rounds to 99,9, but 99.960 in the next row would round to 100,0, which is four
    // figures, so the decimal goes.
    QTest::newRow("99949") << qint64(99949) << "99,9 KB";
    QTest::newRow("99960") << qint64(99960) << "100 KB";
    QTest::newRow("999499") << qint64(999499) << "999 KB";
    // 999.6 KB rounds to 1000 KB, which carries into the next unit as 1,00 MB.
    QTest::newRow("999600") << qint64(999600) << "1,00 MB";
    QTest::newRow("1000000") << qint64(1000000) << "1,00 MB";
}

void GermanTest::sizesAtTheEdges()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    installTranslations(*qApp);
    QCOMPARE(byteSizeText(bytes), text);
}

// The panel's figure too, as the window shows it, without grouping.
void GermanTest::fileSizeHasTheDecimalComma()
{
    installTranslations(*qApp);
    // 1885640 / 1000 with two decimals; grouped in the German way it would read 1.885,64.
    QCOMPARE(fileSizeText(1885640), QString("Dateigröße:  1885,64K"));
    WindowUnderTest w;
    w.open(dir.filePath("bild.jpg"));
    w.control<QCheckBox>("checkBoxShowCompression")->setChecked(true);
    const QString shown = w.settledFileSize();
    // Only the form is checked, since the number of bytes depends on the encoder.
    QVERIFY2(QRegularExpression("^Dateigröße:  \\d+,\\d\\dK$").match(shown).hasMatch(), qPrintable(shown));
}

// German has a form for one and one for many; the count decides, not the words.
void GermanTest::pluralsOfFiles_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("timeLeft");
    QTest::newRow("1") << 1 << "1 von 1 Datei neben ihrem Original gespeichert." << "Noch etwa 1 Sekunde";
    QTest::newRow("2") << 2 << "1 von 2 Dateien neben ihren Originalen gespeichert." << "Noch etwa 2 Sekunden";
    QTest::newRow("5") << 5 << "1 von 5 Dateien neben ihren Originalen gespeichert." << "Noch etwa 5 Sekunden";
}

void GermanTest::pluralsOfFiles()
{
    QFETCH(int, files);
    QFETCH(QString, saved);
    QFETCH(QString, timeLeft);
    installTranslations(*qApp);
    BatchResult result;
    for (int i = 0; i < files; ++i) {
        BatchFileResult file;
        // Just the first file counts as saved, so the text begins with "1 von" in each row and the
        // noun can only follow the total: "1 von 5 Dateien".
        file.outcome = i == 0 ? BatchFileResult::Outcome::Saved : BatchFileResult::Outcome::Cancelled;
        result.files << file;
    }
    QCOMPARE(batchSavedText(result), saved);
    // The time is given in milliseconds, so 5 files stand for 5000 and "5 Sekunden".
    QCOMPARE(timeLeftText(files * 1000), timeLeft);
}

// The window manager would cut the prompt's title in the middle of a word.
void GermanTest::promptShowsItsWholeTitle()
{
    installTranslations(*qApp);
    QWidget parent;
    parent.show();
    UserDialogs dialogs;
    const QString title = QCoreApplication::translate("nuvex", "Save Under Size");
    QCOMPARE(title, QString("Unter Dateigröße speichern"));
    int width = 0, titleWidth = 0;
    // Set before the prompt opens, because integer() blocks until it is closed. The timer fires
    // inside the prompt's own event loop, and the sizes are copied out there, while the prompt
    // still exists.
    QTimer::singleShot(0, [&] {
        QWidget *prompt = QApplication::activeModalWidget();
        QVERIFY(prompt);
        width = prompt->width();
        titleWidth = prompt->fontMetrics().horizontalAdvance(prompt->windowTitle());
        qobject_cast<QDialog *>(prompt)->reject();
    });
    // Rejecting the prompt has to give an empty optional, not the 500 it started with.
    QCOMPARE(dialogs.integer(&parent, title, QCoreApplication::translate("nuvex", "Largest file size (KB):"), 500, 1,
                             100000),
             std::optional<int>());
    QVERIFY2(width >= titleWidth + UserDialogs::titleBarButtonsWidth,
             qPrintable(QString("%1 < %2").arg(width).arg(titleWidth)));
}

QTEST_MAIN(GermanTest)
#include "tst_german.moc"
