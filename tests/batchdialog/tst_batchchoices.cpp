// Save Many's remembered choices, read back from a settings file that an older
// version or a person may have written.
#include <QtTest>

#include <QtWidgets>

#include "batchdialog.h"
#include "fixtures.h"
#include "longwork.h"

// Writes values under saveMany in the settings, builds the dialog and checks what options() then
// returns. Stored indexes and names that the boxes do not offer must give the defaults, and good
// ones must come back unchanged. The last test makes its choices in the dialog's own boxes
// instead. In each, WindowUnderTest comes first, so that clearing the settings touches the test's
// folder, and the settings are written before the dialog is built, since they are read back
// through it.
class BatchChoicesTest : public QObject
{
    Q_OBJECT

private slots:
    void storedChoiceOutsideItsListIsTheDefault_data();
    void storedChoiceOutsideItsListIsTheDefault();
    void shapeChoicesRestored_data();
    void shapeChoicesRestored();
    void boxRuleChosen();
};

void BatchChoicesTest::storedChoiceOutsideItsListIsTheDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    // The key serves twice: as the name of the setting and as the object name by which the test
    // finds the box. -1 is what a combo box uses for no choice, and 99 lies past the end of these
    // lists.
    for (const char *key : {"sizeRule", "onClash", "outputPlace", "ifLarger"}) {
        QTest::newRow(qPrintable(QString("%1 -1").arg(key))) << QString(key) << -1;
        QTest::newRow(qPrintable(QString("%1 99").arg(key))) << QString(key) << 99;
    }
}

// Each box shows its first entry, and the options are the defaults: an index outside
// the list never reaches the lists behind the boxes.
void BatchChoicesTest::storedChoiceOutsideItsListIsTheDefault()
{
    QFETCH(QString, key);
    QFETCH(int, stored);
    WindowUnderTest settingsFolder; // points the settings at the test's own folder
    // Removing the group clears all the choices under it, so only the one stored next can differ
    // from the defaults. QSettings objects in one process share their values, so these short-lived
    // ones are enough.
    QSettings().remove("saveMany");
    QSettings().setValue("saveMany/" + key, stored);
    // Declared before the dialog that is given them, so they are destroyed after it.
    LongWork work;
    ScriptedDialogs dialogs;
    BatchDialog dialog({}, MetadataPolicy::KeepDescriptive, work, dialogs, nullptr);
    QCOMPARE(dialog.findChild<QComboBox *>(key)->currentIndex(), 0);
    const BatchOptions chosen = dialog.options();
    // Comparing with a default BatchOptions ties the first entry of each box to the struct's own
    // default: changing one without the other fails here.
    const BatchOptions defaults;
    QCOMPARE(chosen.sizeRule, defaults.sizeRule);
    QCOMPARE(chosen.onClash, defaults.onClash);
    QCOMPARE(chosen.place, defaults.place);
    QCOMPARE(chosen.ifLarger, defaults.ifLarger);
}

void BatchChoicesTest::shapeChoicesRestored_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QSize>("ratio");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QColor>("bars");
    QTest::addColumn<int>("rotate");
    QTest::addColumn<bool>("flipVertical");
    // An empty QSize stands for no shape and an invalid QColor for no bars. The enums travel as
    // int, and the test casts the dialog's answers the same way.
    QTest::newRow("nothing stored") << QVariantMap() << QSize() << int(ShapeFit::Fit) << int(ShapeAnchor::Centre)
                                    << QColor() << 0 << false;
    QTest::newRow("4:5 filled at the top, turned left, flipped")
        << QVariantMap{{"shape", "4:5"}, {"fill", true}, {"anchor", "top"}, {"rotate", 270}, {"flip", "v"}}
        << QSize(4, 5) << int(ShapeFit::Fill) << int(ShapeAnchor::Top) << QColor() << 270 << true;
    // A stored pad colour alone selects padding; no separate setting for the fit is needed.
    QTest::newRow("square padded black") << QVariantMap{{"shape", "1:1"}, {"pad", "#000000"}} << QSize(1, 1)
                                         << int(ShapeFit::Pad) << int(ShapeAnchor::Centre) << QColor(Qt::black) << 0
                                         << false;
    // 7:3 is a proper ratio and 45 a proper number, but neither is on offer, so each falls back by
    // itself just as the unknown words do.
    QTest::newRow("values no box lists")
        << QVariantMap{{"shape", "7:3"}, {"anchor", "middle"}, {"rotate", 45}, {"flip", "x"}} << QSize()
        << int(ShapeFit::Fit) << int(ShapeAnchor::Centre) << QColor() << 0 << false;
}

// The shape's choices come back as the command line's option names store them.
void BatchChoicesTest::shapeChoicesRestored()
{
    QFETCH(QVariantMap, stored);
    WindowUnderTest settingsFolder;
    QSettings().remove("saveMany");
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry)
        QSettings().setValue("saveMany/" + entry.key(), entry.value());
    LongWork work;
    ScriptedDialogs dialogs;
    BatchDialog dialog({}, MetadataPolicy::KeepDescriptive, work, dialogs, nullptr);
    const BatchOptions chosen = dialog.options();
    // QTEST compares with the row's column of that name, which is why only the stored map is
    // fetched above.
    QTEST(chosen.shapeRatio, "ratio");
    QTEST(int(chosen.shapeFit), "fit");
    QTEST(int(chosen.anchor), "anchor");
    QTEST(chosen.padColour, "bars");
    QTEST(chosen.rotate, "rotate");
    QTEST(chosen.flipVertical, "flipVertical");
}

// "Box W × H" takes the size rule's place, with the box's own size.
void BatchChoicesTest::boxRuleChosen()
{
    WindowUnderTest settingsFolder;
    QSettings().remove("saveMany");
    LongWork work;
    ScriptedDialogs dialogs;
    BatchDialog dialog({}, MetadataPolicy::KeepDescriptive, work, dialogs, nullptr);
    auto *rule = dialog.findChild<QComboBox *>("sizeRule");
    // The entry is found by its visible text. If that text changes, findText gives -1, nothing is
    // selected and the checks below fail.
    rule->setCurrentIndex(rule->findText("Box W × H"));
    QVERIFY(!dialog.findChild<QSpinBox *>("sizeValue")->isEnabled());
    QVERIFY(!dialog.findChild<QComboBox *>("shapeRatio")->isEnabled());
    dialog.findChild<QSpinBox *>("boxWidth")->setValue(500);
    dialog.findChild<QSpinBox *>("boxHeight")->setValue(400);
    // Entry 1 is Fill, as the last checks confirm. It has to be chosen before the anchor is looked
    // at, because the anchor applies only when filling; the bars' colour stays disabled for the
    // same reason.
    dialog.findChild<QComboBox *>("shapeFit")->setCurrentIndex(1);
    auto *anchor = dialog.findChild<QComboBox *>("shapeAnchor");
    QVERIFY(anchor->isEnabled());
    anchor->setCurrentIndex(anchor->findText("The interesting part"));
    QVERIFY(!dialog.findChild<QComboBox *>("padColour")->isEnabled());
    const BatchOptions chosen = dialog.options();
    QCOMPARE(chosen.box, QSize(500, 400));
    // The box brings its own shape, so no ratio is reported beside it.
    QCOMPARE(chosen.shapeRatio, QSize());
    QCOMPARE(chosen.shapeFit, ShapeFit::Fill);
    QCOMPARE(chosen.anchor, ShapeAnchor::Interesting);
}

QTEST_MAIN(BatchChoicesTest)
#include "tst_batchchoices.moc"
