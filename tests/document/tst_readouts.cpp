// The texts that report sizes: the status bar, the caption, the file size and its comparison.
#include <QtTest>

#include "readouts.h"

// Checks the texts that functions from readouts.h build out of picture dimensions and byte counts,
// one table row at a time. Qt Test pairs the slots by name: the _data slot fills the table, then
// its partner runs once per row and fetches the columns. A column's name and type must therefore
// agree between the two. The class has no fields, so rows share no state and can run alone.
class ReadoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void readouts_data();
    void readouts();
    void fileSizeText_data();
    void fileSizeText();
    void comparisonText_data();
    void comparisonText();
    void byteSizes_data();
    void byteSizes();
    void sizeChanges_data();
    void sizeChanges();
};

void ReadoutsTest::readouts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::newRow("photo") << QSize(3000, 2000) << "Size:  3000 X 2000" << "Save Current Size...\n(3000 X 2000)";
    // A null QImage reports 0 x 0, whereas a default QSize is -1 x -1; the row covers the former.
    QTest::newRow("null image") << QSize(0, 0) << "Size:  0 X 0" << "Save Current Size...\n(0 X 0)";
    QTest::newRow("no grouping") << QSize(20000, 12345) << "Size:  20000 X 12345"
                                 << "Save Current Size...\n(20000 X 12345)";
}

void ReadoutsTest::readouts()
{
    QFETCH(QSize, size);
    QFETCH(QString, status);
    QFETCH(QString, caption);
    QCOMPARE(sizeReadoutText(size), status);
    QCOMPARE(captionReadoutText(size), caption);
}

void ReadoutsTest::fileSizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // The cast matters: a bare literal would go in as int, and Qt Test stops on a value whose type
    // differs from its column's.
    QTest::newRow("123456") << qint64(123456) << "File Size:  123.46K";
    // This text has no form in bytes: 0.999 rounds to 1.00 at two decimals, the same as for 1000.
    QTest::newRow("999") << qint64(999) << "File Size:  1.00K";
    QTest::newRow("1000") << qint64(1000) << "File Size:  1.00K";
    // 1.024 gives 1.02; dividing by 1024 would give 1.00.
    QTest::newRow("1024, decimal kilobytes") << qint64(1024) << "File Size:  1.02K";
    QTest::newRow("1500000, no grouping") << qint64(1500000) << "File Size:  1500.00K";
}

void ReadoutsTest::fileSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // Without the :: the name would find this slot, which takes no arguments and hides the free
    // function.
    QCOMPARE(::fileSizeText(bytes), text);
}

void ReadoutsTest::comparisonText_data()
{
    QTest::addColumn<qint64>("original");
    QTest::addColumn<qint64>("estimate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    // 147391 of 4913030 bytes is 3% left, hence 97% smaller.
    QTest::newRow("shrinks") << qint64(4913030) << qint64(147391) << "Original: 4.91 MB; this file: 97% smaller"
                             << false;
    // An unchanged size warns too: the question is whether the file shrinks, not whether it grows.
    QTest::newRow("same size") << qint64(1000) << qint64(1000) << "Original: 1.00 KB; this file: the same size"
                               << true;
    QTest::newRow("grows") << qint64(1000) << qint64(1500) << "Original: 1.00 KB; this file: 50% larger" << true;
    // An estimate of -1 means there is none, so the text is empty and nothing warns.
    QTest::newRow("no estimate") << qint64(1000) << qint64(-1) << "" << false;
}

void ReadoutsTest::comparisonText()
{
    QFETCH(qint64, original);
    QFETCH(qint64, estimate);
    QFETCH(QString, text);
    QFETCH(bool, warn);
    QCOMPARE(fileSizeComparisonText(original, estimate), text);
    QCOMPARE(wouldNotShrink(original, estimate), warn);
}

// Every window and the command line write sizes so: one unit system, the locale's digits.
void ReadoutsTest::byteSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("nothing") << qint64(0) << english << "0 bytes";
    QTest::newRow("bytes") << qint64(999) << english << "999 bytes";
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    // The expected digits come from Qt's own locale data; the word "bytes" stays English.
    QTest::newRow("bytes, in the locale's digits") << qint64(999) << arabic << arabic.toString(999) + " bytes";
    QTest::newRow("a few KB") << qint64(4210) << english << "4.21 KB";
    QTest::newRow("a few KB, German") << qint64(4210) << german << "4,21 KB";
    QTest::newRow("tens of KB") << qint64(58600) << english << "58.6 KB";
    QTest::newRow("hundreds of KB") << qint64(850400) << english << "850 KB";
    QTest::newRow("hundreds of KB, German") << qint64(265450) << german << "265 KB";
    QTest::newRow("MB") << qint64(12345678) << english << "12.3 MB";
    QTest::newRow("MB, German") << qint64(2150000) << german << "2,15 MB";
    // 999.4 rounds down and stays in MB; 999600000 below rounds up to 1.00 GB.
    QTest::newRow("hundreds of MB, no grouping") << qint64(999400000) << english << "999 MB";
    QTest::newRow("GB") << qint64(4210000000) << english << "4.21 GB";
    // Three figures where the rounding carries into the next decade or unit.
    const struct
    {
        qint64 bytes;
        const char *english;
        const char *german;
    } edges[] = {{999, "999 bytes", "999 bytes"},     {1000, "1.00 KB", "1,00 KB"},
                 {9996, "10.0 KB", "10,0 KB"},        {99949, "99.9 KB", "99,9 KB"},
                 {99960, "100 KB", "100 KB"},         {999499, "999 KB", "999 KB"},
                 {999600, "1.00 MB", "1,00 MB"},      {1000000, "1.00 MB", "1,00 MB"},
                 {999600000, "1.00 GB", "1,00 GB"}};
    // The decimals and the unit must follow the rounded value: 9996 is 9.996 KB, which becomes
    // 10.0 and not 10.00, and 999600 becomes 1.00 MB and not 1000 KB.
    for (const auto &edge : edges) {
        QTest::addRow("%lld", edge.bytes) << edge.bytes << english << edge.english;
        QTest::addRow("%lld, German", edge.bytes) << edge.bytes << german << edge.german;
    }
}

void ReadoutsTest::byteSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(byteSizeText(bytes, locale), text);
}

void ReadoutsTest::sizeChanges_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<QString>("text");
    QTest::newRow("smaller") << qint64(1000) << qint64(510) << "49% smaller";
    QTest::newRow("larger") << qint64(1000) << qint64(1060) << "6% larger";
    QTest::newRow("the same") << qint64(1000) << qint64(1000) << "the same size";
    // 99.7 would round to 100, but 300 bytes remain, so the figure stops at 99.
    QTest::newRow("99.7% is not 100%") << qint64(100000) << qint64(300) << "99% smaller";
    // Any change shows as at least 1%, since 0% would read as the same size.
    QTest::newRow("0.2% smaller is not 0%") << qint64(100000) << qint64(99800) << "1% smaller";
    QTest::newRow("0.2% larger is not 0%") << qint64(100000) << qint64(100200) << "1% larger";
    QTest::newRow("nothing left is 100%") << qint64(1000) << qint64(0) << "100% smaller";
    QTest::newRow("twice as large") << qint64(1000) << qint64(2000) << "100% larger";
    // A size of zero gives no base for a percentage, so the text is empty.
    QTest::newRow("no original") << qint64(0) << qint64(2000) << "";
}

void ReadoutsTest::sizeChanges()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(QString, text);
    QCOMPARE(sizeChangeText(before, after, QLocale(QLocale::English)), text);
}

// The moc output has to be included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ReadoutsTest)
#include "tst_readouts.moc"
