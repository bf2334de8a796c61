// A file-size budget: without a window, then through it.
#include <QtTest>

#include "budgetsearch.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "sizetexts.h"

// Checks saving under a byte limit at three levels: saveUnderSize on real noisy pictures, the bare
// search highestFitting fed with made-up sizes, and the window's action driven by prepared dialog
// answers. At each level the answer must be the highest setting that fits, with nothing written
// when none does or when the search is cancelled. Each slot with a _data partner runs once per row
// of it. The tests share one temporary folder, so each uses file names of its own. A limit in KB
// counts 1000 bytes to the KB.
class BatchAndBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void budgetTakesHighestQualityThatFits_data();
    void budgetTakesHighestQualityThatFits();
    void budgetShrinksTheWidth();
    void budgetThatNothingMeets();
    void budgetCancelledWritesNothing();
    void searchFindsTheAnswerWhateverItsGuesses_data();
    void searchFindsTheAnswerWhateverItsGuesses();
    void saveUnderSizeInTheWindow();

private:
    QTemporaryDir dir;
};

void BatchAndBudgetTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void BatchAndBudgetTest::budgetTakesHighestQualityThatFits_data()
{
    QTest::addColumn<int>("limitKb");
    QTest::newRow("tight") << 60;
    QTest::newRow("middling") << 150;
    // At 300 x 200 the raw pixels are only 180,000 bytes, so 5,000,000 leaves the quality to be
    // held by its ceiling and not by the limit.
    QTest::newRow("generous, quality 95") << 5000;
}

void BatchAndBudgetTest::budgetTakesHighestQualityThatFits()
{
    QFETCH(int, limitKb);
    ImageDocument document;
    document.open(fixtures::noisyPngIn(dir, "budget.png", QSize(600, 400)));
    const QString out = dir.filePath("budget.jpg");
    // Widened before the multiplication, so the limit is worked out in 64 bits: 60 KB becomes
    // 60,000 bytes.
    const UnderSizeResult budget = document.saveUnderSize(out, 300, qint64(limitKb) * 1000);
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(fixtures::imageSizeOf(out), QSize(300, 200));
    QVERIFY(QFileInfo(out).size() <= qint64(limitKb) * 1000);
    // The size reported must be that of the file on disk, not an estimate made along the way.
    QCOMPARE(QFileInfo(out).size(), budget.saved.bytes);
    QVERIFY(budget.quality >= UnderSizeSearch::lowestQuality);
    QVERIFY(budget.quality <= UnderSizeSearch::highestQuality);
    // Fitting alone would let a needlessly low quality pass; one step up must break the limit. At
    // the ceiling there is no step up to try.
    if (budget.quality < UnderSizeSearch::highestQuality)
        QVERIFY(document.estimateBytes(300, budget.quality + 1) > qint64(limitKb) * 1000);
    // Trying each quality from 20 to 95 would take 76 encodes, so this bound holds the search to
    // its shortcuts.
    QVERIFY(budget.encodes <= 10);
}

// No quality from 20 up fits at the width: the width shrinks, at quality 75.
void BatchAndBudgetTest::budgetShrinksTheWidth()
{
    ImageDocument document;
    document.open(fixtures::noisyPngIn(dir, "shrink.png", QSize(600, 400)));
    const QString out = dir.filePath("shrink.jpg");
    const qint64 limit = 20000;
    // The premise of the test: were the lowest quality to fit at full width, the search would
    // settle there and the width would never shrink.
    QVERIFY(document.estimateBytes(600, UnderSizeSearch::lowestQuality) > limit);
    const UnderSizeResult budget = document.saveUnderSize(out, 600, limit);
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::Saved);
    QCOMPARE(budget.quality, UnderSizeSearch::shrinkingQuality);
    const QSize written = fixtures::imageSizeOf(out);
    QVERIFY(written.width() < 600 && written.width() >= UnderSizeSearch::narrowestWidth);
    QCOMPARE(written, budget.saved.size);
    QVERIFY(QFileInfo(out).size() <= limit);
    // The estimate at that width and quality is the file written.
    QCOMPARE(document.estimateBytes(written.width(), UnderSizeSearch::shrinkingQuality), QFileInfo(out).size());
}

void BatchAndBudgetTest::budgetThatNothingMeets()
{
    ImageDocument document;
    // A tall column keeps many pixels even at a small width: 50 x 5000 is 250,000 of them, against
    // a limit of 1000 bytes.
    document.open(fixtures::noisyPngIn(dir, "column.png", QSize(50, 5000)));
    const QString out = dir.filePath("column.jpg");
    const UnderSizeResult budget = document.saveUnderSize(out, 50, 1000);
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::DoesNotFit);
    QVERIFY(!QFile::exists(out));
}

void BatchAndBudgetTest::budgetCancelledWritesNothing()
{
    ImageDocument document;
    document.open(fixtures::noisyPngIn(dir, "cancelled.png", QSize(600, 400)));
    const QString out = dir.filePath("cancelled.jpg");
    std::atomic<bool> cancel{false};
    QStringList tried;
    const UnderSizeResult budget =
        document.saveUnderSize(out, 600, 20000, OutputFormat::Jpeg, &cancel, [&](UnderSizeSearch::Step step, int value) {
            tried << QString("%1 %2").arg(step == UnderSizeSearch::Step::Quality ? "quality" : "width").arg(value);
            // Runs at each step announced: the first leaves the flag false, the second sets it.
            // Exactly two entries in the list then prove that no third step began after the
            // cancel.
            cancel = tried.size() == 2;
        });
    QCOMPARE(budget.saved.outcome, SaveResult::Outcome::Cancelled);
    QCOMPARE(tried.size(), 2);
    QVERIFY(!QFile::exists(out));
    // The trailing wildcard and the hidden files catch a partly written file under a longer name,
    // which the check of the exact name would miss.
    QVERIFY(QDir(dir.path()).entryList({"cancelled.jpg*"}, QDir::Files | QDir::Hidden).isEmpty());
}

void BatchAndBudgetTest::searchFindsTheAnswerWhateverItsGuesses_data()
{
    QTest::addColumn<double>("guessFactor"); // the guess against the truth; 0: no guess
    QTest::addColumn<double>("noise");       // how far the guesses wander
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("mostEncodes");
    QTest::newRow("no guess") << 0.0 << 0.0 << qint64(60000) << 8;
    QTest::newRow("exact guess") << 1.0 << 0.0 << qint64(60000) << 2;
    QTest::newRow("guess twice too high") << 2.0 << 0.0 << qint64(60000) << 6;
    QTest::newRow("guess a third of the truth") << 0.33 << 0.0 << qint64(60000) << 6;
    QTest::newRow("wandering guess") << 1.0 << 0.3 << qint64(60000) << 16;
    // The size made up for quality 95 is about 14.2 million bytes, under this limit. With no
    // setting above 95 left to rule out, one encode must do.
    QTest::newRow("everything fits") << 1.0 << 0.0 << qint64(20000000) << 1;
    QTest::newRow("nothing fits") << 1.0 << 0.0 << qint64(10) << 1;
}

// Whatever the guesses, the answer is the highest setting that fits, confirmed
// with the one above it; good guesses need few encodes.
void BatchAndBudgetTest::searchFindsTheAnswerWhateverItsGuesses()
{
    QFETCH(double, guessFactor);
    QFETCH(double, noise);
    QFETCH(qint64, limit);
    QFETCH(int, mostEncodes);
    // Sizes rise steadily with the setting, as the search for a highest fitting one needs: about
    // 393,000 bytes at 20 and 14.2 million at 95, within an int for the byte array below.
    const auto truth = [](int setting) { return qint64(400 * std::pow(setting, 2.3)); };
    BudgetSearch search;
    // Counted apart from the search's own figure, so that the two can be compared; atomic, so the
    // count holds even if encodes run on several threads.
    std::atomic<int> encodes{0};
    search.encode = [&](int setting) {
        ++encodes;
        return QByteArray(int(truth(setting)), 'j');
    };
    // With a factor of 0 the estimate stays unset, and the search has to manage on encodes alone.
    if (guessFactor > 0) {
        search.estimate = [&](int setting) {
            // The sine stays within -1 and 1, so noise of 0.3 moves a guess by at most 30 percent
            // either way, and by the same amount on each run.
            return guessFactor * truth(setting) * (1 + noise * std::sin(setting * 1.7));
        };
    }
    const BudgetSearchResult found = highestFitting(20, 95, limit, search);
    // Starts one below the range, which stands for "nothing fits": with a limit of 10 even setting
    // 20 is too large, so 19 remains.
    int expected = 19;
    while (expected < 95 && truth(expected + 1) <= limit)
        ++expected;
    QCOMPARE(found.setting, expected);
    QCOMPARE(found.encodes, int(encodes));
    QVERIFY2(found.encodes <= mostEncodes, qPrintable(QString::number(found.encodes)));
    // At 19 no setting fitted, so there are no bytes whose length could be compared.
    if (expected >= 20)
        QCOMPARE(found.bytes.size(), truth(expected));
}

void BatchAndBudgetTest::saveUnderSizeInTheWindow()
{
    WindowUnderTest w;
    // Before a picture is opened there is nothing to save, so the action must be off.
    QVERIFY(!w.control<QAction>("action_SaveUnderSize")->isEnabled());
    w.open(fixtures::noisyPngIn(dir, "window-budget.png", QSize(600, 400)));
    w.control<QSpinBox>("spinBoxWidth")->setValue(300);
    auto underSize = w.control<QAction>("action_SaveUnderSize");
    QVERIFY(underSize->isEnabled());

    const QString out = dir.filePath("window-budget.jpg");
    // Both answers are queued before the trigger, because the dialogs ask for them while it runs.
    w.dialogs.integerAnswers << 50;
    w.dialogs.saveAnswers << out;
    underSize->trigger();
    QCOMPARE(w.dialogs.otherQuestions.first(), QString("Save Under Size|Largest file size (KB):|500|1-100000"));
    // The search leaves the quality it chose in the quality box, where it can be read back.
    const int quality = w.control<QSpinBox>("spinBox1")->value();
    QVERIFY(QFileInfo(out).size() <= 50000);
    // The name offered is built from the source's name and the limit; the answer queued above
    // picks another, so the two cannot be confused.
    QCOMPARE(w.dialogs.saveQuestions.last(), "Save the file as...|" + dir.filePath("window-budget-under-50KB.jpg"));
    QVERIFY(quality < UnderSizeSearch::highestQuality);
    QCOMPARE(w.status(), QString("Saved: %1 (300 X 200, quality %2, %3)")
                             .arg(out)
                             .arg(quality)
                             .arg(byteSizeText(QFileInfo(out).size())));

    // A budget beyond what quality 95 needs saves at 95, never at 100, and says so.
    const QString generous = dir.filePath("window-generous.jpg");
    w.dialogs.integerAnswers << 99999;
    w.dialogs.saveAnswers << generous;
    underSize->trigger();
    QCOMPARE(w.control<QSpinBox>("spinBox1")->value(), 95);
    QCOMPARE(w.status(), QString("Saved: %1 (300 X 200, quality 95, the highest tried, %2)")
                             .arg(generous)
                             .arg(byteSizeText(QFileInfo(generous).size())));

    // The limit is remembered; one nothing meets writes nothing.
    w.open(fixtures::noisyPngIn(dir, "window-column.png", QSize(50, 5000)));
    const QString impossible = dir.filePath("window-column.jpg");
    // Cleared because the check below takes the first question in the list, which would otherwise
    // be the one from the first save.
    w.dialogs.otherQuestions.clear();
    w.dialogs.integerAnswers << 1;
    w.dialogs.saveAnswers << impossible;
    underSize->trigger();
    QCOMPARE(w.dialogs.otherQuestions.first(), QString("Save Under Size|Largest file size (KB):|99999|1-100000"));
    // The message names the picture that was opened, not the output chosen for it.
    QCOMPARE(w.dialogs.messages.last(), "Fennick|Cannot fit " + dir.filePath("window-column.png") + " under 1 KB.");
    QVERIFY(!QFile::exists(impossible));
}

QTEST_MAIN(BatchAndBudgetTest)
#include "tst_batchandbudget.moc"
