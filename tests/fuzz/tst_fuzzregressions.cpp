// Replays every input the fuzzer ever found interesting, and damaged files of each
// format, through open and both saves: each opens or is refused, nothing crashes,
// and nothing is saved from a damaged file.
#include <QtTest>

#include "imagedocument.h"

class FuzzRegressionsTest : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();

private:
    QTemporaryDir out;
};

void FuzzRegressionsTest::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir regressions(QStringLiteral(FENNICK_FUZZ_REGRESSIONS));
    const QStringList names = regressions.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        QSKIP("no fuzz regressions yet");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << regressions.filePath(name);
}

void FuzzRegressionsTest::replay()
{
    QFETCH(QString, path);
    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    if (opened.image.isNull()) {
        QVERIFY(!opened.failure.isEmpty());
        return;
    }
    const SaveResult small = document.saveShorterSide450(out.filePath(QStringLiteral("450.jpg")));
    const SaveResult current = document.saveAtWidth(out.filePath(QStringLiteral("current.jpg")), 64, 85);
    if (opened.damaged) {
        QVERIFY(small.outcome != SaveResult::Outcome::Saved);
        QVERIFY(current.outcome != SaveResult::Outcome::Saved);
    }
    QVERIFY(QDir(out.path()).entryList(QDir::Files).filter(QStringLiteral(".jpg.")).isEmpty());
}

QTEST_GUILESS_MAIN(FuzzRegressionsTest)
#include "tst_fuzzregressions.moc"
