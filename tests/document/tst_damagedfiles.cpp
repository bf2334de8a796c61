// Damaged files in every format the engine reads: Open shows what could be read and
// says so, every save refuses, and Save Many lists the file among its failures.
#include <QtTest>

#include <QLabel>

#include "batchsave.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"

class DamagedFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFiles_data();
    void openSavesAndBatch();
    void openSavesAndBatch_data() { damagedFiles_data(); }
    void windowTellsAndRefuses();
    void windowTellsAndRefuses_data() { damagedFiles_data(); }

private:
    QString damagedFile(const QByteArray &suffix);
    QTemporaryDir dir;
};

static const QString damagedText = QStringLiteral("the original is damaged");

void DamagedFilesTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Cut in half: a copy that stopped halfway, the commonest damage there is.
QString DamagedFilesTest::damagedFile(const QByteArray &suffix)
{
    const QByteArray whole = fixtures::encodedBy(fixtures::quarteredImage(QSize(640, 480)), suffix.constData());
    const QString path = dir.filePath(QStringLiteral("half") + QString::fromLatin1(suffix));
    if (!fixtures::writeFile(path, whole.left(whole.size() / 2)))
        return QString();
    return path;
}

void DamagedFilesTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("suffix");
    // Whether the part that could be read is shown: the decoders of JPEG and PNG
    // give up at the cut, the others before any pixel.
    QTest::addColumn<bool>("shownInPart");
    QTest::newRow("JPEG") << QByteArray(".jpg") << true;
    QTest::newRow("PNG") << QByteArray(".png") << true;
    QTest::newRow("WebP") << QByteArray(".webp") << false;
    QTest::newRow("HEIC") << QByteArray(".heic") << false;
    QTest::newRow("TIFF") << QByteArray(".tif") << false;
}

void DamagedFilesTest::openSavesAndBatch()
{
    QFETCH(QByteArray, suffix);
    QFETCH(bool, shownInPart);
    const QString path = damagedFile(suffix);
    QVERIFY(!path.isEmpty());
    QTemporaryDir out;

    ImageDocument document;
    const ImageDocument::OpenResult opened = document.open(path);
    QVERIFY(opened.damaged || !shownInPart);
    QCOMPARE(!opened.image.isNull(), shownInPart);
    if (!shownInPart)
        QCOMPARE(opened.failure, QString("the file is damaged"));

    const auto refused = [&](const SaveResult &saved) {
        return saved.outcome == SaveResult::Outcome::SourceUnreadable && saved.failure == damagedText;
    };
    QVERIFY(refused(saveFileShorterSide450(path, out.filePath("a.jpg"), MetadataPolicy::KeepDescriptive)));
    if (shownInPart) {
        QVERIFY(refused(document.saveShorterSide450(out.filePath("b.jpg"))));
        QVERIFY(refused(document.saveAtWidth(out.filePath("c.jpg"), 320, 85)));
        QVERIFY(refused(document.saveUnderSize(out.filePath("d.jpg"), 320, 1000000).saved));
        QCOMPARE(document.estimateBytes(320, 85), qint64(-1));
    }
    BatchOptions options;
    options.outputFolder = out.path();
    const std::atomic<bool> cancel{false};
    const BatchResult batch = saveMany(batchSources({path}), options, cancel);
    QCOMPARE(batch.savedCount(), 0);
    QCOMPARE(batch.files.first().reason, "could not be read: " + damagedText);
    QVERIFY(QDir(out.path()).isEmpty());
}

void DamagedFilesTest::windowTellsAndRefuses()
{
    QFETCH(QByteArray, suffix);
    QFETCH(bool, shownInPart);
    const QString path = damagedFile(suffix);
    WindowUnderTest w;
    w.open(path);
    if (!shownInPart) {
        QCOMPARE(w.dialogs.messages, QStringList{"Fennick|Cannot load " + path + ": the file is damaged."});
        return;
    }
    QCOMPARE(w.dialogs.messages,
             QStringList{"Fennick|" + path + " is damaged: part of the picture could not be read."});
    QCOMPARE(w.pixmapSize(), QSize(640, 480));
    auto *damage = w.window().findChild<QLabel *>("labelDamaged");
    QVERIFY(damage && damage->isVisible());
    QCOMPARE(damage->text(), QString("Damaged"));
    // The word stays over every readout until another file opens.
    w.control<QSpinBox>("spinBoxWidth")->setValue(320);
    QVERIFY(damage->isVisible());

    // Every save says so before asking where to save.
    w.dialogs.integerAnswers << 500;
    w.dialogs.messages.clear();
    w.control<QAction>("action_Save")->trigger();
    w.control<QPushButton>("tabpushButton2")->click();
    w.control<QAction>("action_SaveUnderSize")->trigger();
    const QString refusal = "Fennick|Cannot save " + path + ": " + damagedText + ".";
    QCOMPARE(w.dialogs.messages, (QStringList{refusal, refusal, refusal}));
    QVERIFY(w.dialogs.saveQuestions.isEmpty());

    w.open(fixtures::jpegIn(dir, "whole.jpg", QSize(300, 200)));
    QVERIFY(!damage->isVisible());
}

QTEST_MAIN(DamagedFilesTest)
#include "tst_damagedfiles.moc"
