// The texts that report sizes: the status bar, the caption, the file size and its comparison.
#include <QtTest>

#include "readouts.h"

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
};

void ReadoutsTest::readouts_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::newRow("photo") << QSize(3000, 2000) << "Size:  3000 X 2000" << "Save Current Size...\n(3000 X 2000)";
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
    QTest::newRow("123456") << qint64(123456) << "File Size:  123.46K";
    QTest::newRow("999") << qint64(999) << "File Size:  1.00K";
    QTest::newRow("1000") << qint64(1000) << "File Size:  1.00K";
    QTest::newRow("1024, decimal kilobytes") << qint64(1024) << "File Size:  1.02K";
    QTest::newRow("1500000, no grouping") << qint64(1500000) << "File Size:  1500.00K";
}

void ReadoutsTest::fileSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(::fileSizeText(bytes), text);
}

void ReadoutsTest::comparisonText_data()
{
    QTest::addColumn<qint64>("original");
    QTest::addColumn<qint64>("estimate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    QTest::newRow("shrinks") << qint64(4913030) << qint64(147391) << "Original: 4913.03K, -97%" << false;
    QTest::newRow("same size") << qint64(1000) << qint64(1000) << "Original: 1.00K, 0%" << true;
    QTest::newRow("grows") << qint64(1000) << qint64(1500) << "Original: 1.00K, +50%" << true;
    QTest::newRow("no estimate") << qint64(1000) << qint64(-1) << "" << false;
}

void ReadoutsTest::comparisonText()
{
    QFETCH(qint64, original);
    QFETCH(qint64, estimate);
    QFETCH(QString, text);
    QFETCH(bool, warn);
    QCOMPARE(fileSizeComparisonText(original, estimate), text);
    QCOMPARE(jpegWouldNotShrink(original, estimate), warn);
}

QTEST_MAIN(ReadoutsTest)
#include "tst_readouts.moc"
