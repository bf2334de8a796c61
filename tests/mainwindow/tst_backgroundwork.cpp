// Long work off the UI thread: the command still gets its result before it goes on,
// the window keeps turning its event loop, and the pointer tells a long wait.
#include <QtTest>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <thread>

#include "backgroundwork.h"

class BackgroundWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void resultComesFromAnotherThread();
    void eventLoopTurnsMeanwhile();
    void waitCursorOnlyForLongWork_data();
    void waitCursorOnlyForLongWork();
};

void BackgroundWorkTest::resultComesFromAnotherThread()
{
    QThread *worker = nullptr;
    const int answer = waitFor([&] {
        worker = QThread::currentThread();
        return 42;
    });
    QCOMPARE(answer, 42);
    QVERIFY(worker != QThread::currentThread());
}

void BackgroundWorkTest::eventLoopTurnsMeanwhile()
{
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    waitFor([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    });
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

// The cursor is looked at 60 ms into the work, and 60 ms before its end.
void BackgroundWorkTest::waitCursorOnlyForLongWork_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<bool>("cursorBefore100ms");
    QTest::addColumn<bool>("cursorAtTheEnd");
    QTest::newRow("short") << 90 << false << false;
    QTest::newRow("long") << 400 << false << true;
}

void BackgroundWorkTest::waitCursorOnlyForLongWork()
{
    QFETCH(int, milliseconds);
    QFETCH(bool, cursorBefore100ms);
    QFETCH(bool, cursorAtTheEnd);
    const auto waitCursorShown = [] {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    bool early = false, late = false;
    QTimer::singleShot(60, [&] { early = waitCursorShown(); });
    QTimer::singleShot(milliseconds - 60, [&] { late = waitCursorShown(); });
    waitFor([milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return true;
    });
    QCOMPARE(early, cursorBefore100ms);
    QCOMPARE(late, cursorAtTheEnd);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(BackgroundWorkTest)
#include "tst_backgroundwork.moc"
