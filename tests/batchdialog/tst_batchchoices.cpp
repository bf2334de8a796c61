// Save Many's remembered choices, read back from a settings file that an older
// version or a person may have written.
#include <QtTest>

#include <QtWidgets>

#include "batchdialog.h"
#include "fixtures.h"
#include "longwork.h"

class BatchChoicesTest : public QObject
{
    Q_OBJECT

private slots:
    void storedChoiceOutsideItsListIsTheDefault_data();
    void storedChoiceOutsideItsListIsTheDefault();
};

void BatchChoicesTest::storedChoiceOutsideItsListIsTheDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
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
    QSettings().remove("saveMany");
    QSettings().setValue("saveMany/" + key, stored);
    LongWork work;
    ScriptedDialogs dialogs;
    BatchDialog dialog({}, MetadataPolicy::KeepDescriptive, work, dialogs, nullptr);
    QCOMPARE(dialog.findChild<QComboBox *>(key)->currentIndex(), 0);
    const BatchOptions chosen = dialog.options();
    const BatchOptions defaults;
    QCOMPARE(chosen.sizeRule, defaults.sizeRule);
    QCOMPARE(chosen.onClash, defaults.onClash);
    QCOMPARE(chosen.place, defaults.place);
    QCOMPARE(chosen.ifLarger, defaults.ifLarger);
}

QTEST_MAIN(BatchChoicesTest)
#include "tst_batchchoices.moc"
