// Presets without a window: what each shipped one writes, the user's kept across runs,
// a hand-written file's unknown entries kept and greyed, and several outputs from one decode.
#include <QtTest>

#include "batchnames.h"
#include "batchsave.h"
#include "batchsources.h"
#include "fixtures.h"
#include "imagefile.h"
#include "presets.h"

Q_DECLARE_METATYPE(OutputFormat)

class PresetsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedPresetsWrite_data();
    void shippedPresetsWrite();
    void squarePostWaitsForTheShape();
    void userPresetsAcrossRuns();
    void namesRefused_data();
    void namesRefused();
    void handWrittenFileKeptAndGreyed();
    void handWrittenPlacesKeptWhereTold_data();
    void handWrittenPlacesKeptWhereTold();
    void keysGiveBackTheOptions();
    void threePresetsOnFiveFilesDecodeEachOnce();
    void outputsOfOneNameRefused();
    void oneDecodeKeepsTheMemoryBudget();

private:
    QTemporaryDir dir;
};

static const std::atomic<bool> neverCancel{false};

static Preset shipped(const QString &name)
{
    for (const Preset &preset : shippedPresets())
        if (preset.shippedName == name)
            return preset;
    qFatal("no shipped preset %s", qPrintable(name));
}

void PresetsTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void PresetsTest::shippedPresetsWrite_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("written");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<bool>("besideItsOriginal");
    // A photo with a camera's metadata, the same upright, and a picture with transparency.
    const QString landscape = QStringLiteral("landscape.jpg"), portrait = QStringLiteral("portrait.jpg"),
                  transparent = QStringLiteral("transparent.png");
    const QSize landscapeSize(1800, 1200), portraitSize(1200, 1800), transparentSize(800, 600);
    const struct
    {
        const char *preset;
        QSize landscape, portrait, transparent;
        OutputFormat format, transparentFormat, jpegFormat;
        bool beside;
    } rows[] = {
        {"E-mail", {675, 450}, {450, 675}, {600, 450}, OutputFormat::Jpeg, OutputFormat::Jpeg, OutputFormat::Jpeg, true},
        {"Web page", {1600, 1067}, {1067, 1600}, transparentSize, OutputFormat::WebP, OutputFormat::WebP,
         OutputFormat::WebP, false},
        {"Chat", landscapeSize, portraitSize, transparentSize, OutputFormat::Jpeg, OutputFormat::Jpeg,
         OutputFormat::Jpeg, false},
        // A JPEG becomes the JPEG XL that rebuilds it; a PNG stays a PNG.
        {"Archive", landscapeSize, portraitSize, transparentSize, OutputFormat::JpegXl, OutputFormat::Png,
         OutputFormat::JpegXl, false},
    };
    for (const auto &row : rows) {
        const QString preset = QString::fromLatin1(row.preset);
        QTest::addRow("%s, landscape", row.preset) << preset << landscape << row.landscape << row.jpegFormat << row.beside;
        QTest::addRow("%s, portrait", row.preset) << preset << portrait << row.portrait << row.jpegFormat << row.beside;
        QTest::addRow("%s, transparent", row.preset)
            << preset << transparent << row.transparent << row.transparentFormat << row.beside;
    }
}

void PresetsTest::shippedPresetsWrite()
{
    QFETCH(QString, preset);
    QFETCH(QString, source);
    QFETCH(QSize, written);
    QFETCH(OutputFormat, format);
    QFETCH(bool, besideItsOriginal);
    QTemporaryDir run(dir.filePath(QStringLiteral("run-XXXXXX")));
    const QString path = run.filePath(source);
    if (source.endsWith(QLatin1String(".png"))) {
        QImage picture = fixtures::noise(QSize(800, 600)).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, Qt::transparent);
        QVERIFY(picture.save(path, "PNG"));
    } else {
        const QSize size = source.startsWith(QLatin1String("landscape")) ? QSize(1800, 1200) : QSize(1200, 1800);
        QVERIFY(fixtures::writeFile(path, fixtures::withCameraExif(fixtures::jpegBytes(fixtures::quarteredImage(size)))));
    }
    const Preset chosen = shipped(preset);
    QVERIFY2(chosen.usable(), qPrintable(chosen.unusableBecause));
    BatchOptions base;
    base.outputFolder = run.filePath(QStringLiteral("out"));
    const BatchOptions options = optionsOfPreset(chosen, base);
    QCOMPARE(batchOptionsProblem(options), QString());
    const BatchResult result = saveMany(batchSources({path}), options, neverCancel);
    QCOMPARE(result.files.size(), 1);
    const BatchFileResult &file = result.files.first();
    QVERIFY2(file.saved(), qPrintable(file.reason));
    QCOMPARE(QFileInfo(file.output).absolutePath(), besideItsOriginal ? run.path() : base.outputFolder);
    const QByteArray bytes = fixtures::fileBytes(file.output);
    QVERIFY2(fixtures::looksLike(bytes, format), qPrintable(file.output));
    QCOMPARE(readImage(file.output).size(), written);
    // The camera's date taken is descriptive: every preset keeps it.
    if (format == OutputFormat::Jpeg && source.endsWith(QLatin1String(".jpg")))
        QVERIFY(fixtures::metadataFields(bytes).contains(QStringLiteral("exif-ifd2-DateTimeOriginal")));
    if (preset == QLatin1String("E-mail"))
        QCOMPARE(QFileInfo(file.output).fileName(),
                 QStringLiteral("%1-%2x%3.jpg").arg(QFileInfo(source).completeBaseName()).arg(written.width()).arg(written.height()));
}

void PresetsTest::squarePostWaitsForTheShape()
{
    const Preset square = shipped(QStringLiteral("Square post"));
    QVERIFY(!square.usable());
    QVERIFY2(square.unusableBecause.contains(QLatin1String("box")), qPrintable(square.unusableBecause));
    QCOMPARE(square.keys.value(QStringLiteral("box")), QStringLiteral("1080x1080"));
    QVERIFY(presetSummary(square).contains(square.unusableBecause));
}

void PresetsTest::userPresetsAcrossRuns()
{
    const QString file = dir.filePath(QStringLiteral("across-runs.ini"));
    BatchOptions options;
    options.sizeRule = SizeRule::Width;
    options.sizeValue = 1234;
    options.format = OutputFormat::Avif;
    options.quality = 60;
    options.metadata = MetadataPolicy::RemoveAll;
    options.namePattern = QStringLiteral("{name}-{preset}");
    options.outputFolder = dir.filePath(QStringLiteral("wide"));
    QCOMPARE(PresetStore(file).save(QStringLiteral("Wide"), options, true), QString());
    QCOMPARE(PresetStore(file).save(QStringLiteral("Loose"), BatchOptions(), false), QString());
    {
        const std::optional<Preset> wide = PresetStore(file).preset(QStringLiteral("wide"));
        QVERIFY(wide);
        QVERIFY(wide->usable());
        QVERIFY(wide->setsPlace);
        QCOMPARE(wide->options.sizeRule, SizeRule::Width);
        QCOMPARE(wide->options.sizeValue, 1234);
        QCOMPARE(wide->options.format, OutputFormat::Avif);
        QCOMPARE(wide->options.quality, 60);
        QCOMPARE(wide->options.metadata, MetadataPolicy::RemoveAll);
        QCOMPARE(wide->options.outputFolder, options.outputFolder);
        QVERIFY(!PresetStore(file).preset(QStringLiteral("Loose"))->setsPlace);
    }
    QCOMPARE(PresetStore(file).rename(QStringLiteral("Wide"), QStringLiteral("Broad")), QString());
    QVERIFY(!PresetStore(file).preset(QStringLiteral("Wide")));
    QCOMPARE(PresetStore(file).preset(QStringLiteral("Broad"))->options.sizeValue, 1234);
    QCOMPARE(PresetStore(file).remove(QStringLiteral("Broad")), QString());
    QVERIFY(!PresetStore(file).preset(QStringLiteral("Broad")));
    // A shipped one is hidden, by its English name whatever the language, until restored.
    QCOMPARE(PresetStore(file).remove(QStringLiteral("Chat")), QString());
    QVERIFY(!PresetStore(file).preset(QStringLiteral("Chat")));
    QVERIFY(PresetStore(file).rename(QStringLiteral("Archive"), QStringLiteral("Mine")).contains(QLatin1String("Archive")));
    PresetStore(file).restoreShipped();
    QVERIFY(PresetStore(file).preset(QStringLiteral("Chat")));
    QCOMPARE(PresetStore(file).names(), QStringList({QStringLiteral("E-mail"), QStringLiteral("Web page"),
                                                     QStringLiteral("Chat"), QStringLiteral("Square post"),
                                                     QStringLiteral("Archive"), QStringLiteral("Loose")}));
}

void PresetsTest::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("because");
    QTest::newRow("empty") << QString() << QStringLiteral("a preset needs a name");
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("a preset needs a name");
    QTest::newRow("a folder") << QStringLiteral("a/b") << QStringLiteral("a preset's name cannot hold / or \\");
    QTest::newRow("shipped") << QStringLiteral("e-mail") << QStringLiteral("E-mail is the name of a shipped preset");
}

void PresetsTest::namesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, because);
    const QString file = dir.filePath(QStringLiteral("refused.ini"));
    QCOMPARE(PresetStore(file).save(name, BatchOptions(), false), because);
    QCOMPARE(PresetStore(file).save(QStringLiteral("Mine"), BatchOptions(), false), QString());
    QCOMPARE(PresetStore(file).save(QStringLiteral("Other"), BatchOptions(), false), QString());
    QCOMPARE(PresetStore(file).rename(QStringLiteral("Other"), QStringLiteral("mine")),
             QStringLiteral("a preset named Mine exists"));
}

void PresetsTest::handWrittenFileKeptAndGreyed()
{
    const QString file = dir.filePath(QStringLiteral("by-hand.ini"));
    QVERIFY(fixtures::writeFile(file, "[Poster]\nlonger=3000\nglow=soft\n\n"
                                      "[Future]\nformat=heif\nquality=50\n\n"
                                      "[Plain]\nlonger=1000\nformat=webp\n"));
    const PresetStore store(file);
    const std::optional<Preset> poster = store.preset(QStringLiteral("Poster"));
    const std::optional<Preset> future = store.preset(QStringLiteral("Future"));
    const std::optional<Preset> plain = store.preset(QStringLiteral("Plain"));
    QVERIFY(poster && future && plain);
    QCOMPARE(poster->unusableBecause, QStringLiteral("this version does not know glow"));
    QCOMPARE(future->unusableBecause, QStringLiteral("this version does not know the format heif"));
    QVERIFY(plain->usable());
    QCOMPARE(plain->options.format, OutputFormat::WebP);
    // Changing the others keeps what this version does not know as it was written.
    QCOMPARE(PresetStore(file).rename(QStringLiteral("Future"), QStringLiteral("Later")), QString());
    QCOMPARE(PresetStore(file).save(QStringLiteral("Added"), BatchOptions(), false), QString());
    QCOMPARE(PresetStore(file).remove(QStringLiteral("Plain")), QString());
    const PresetStore again(file);
    QCOMPARE(again.preset(QStringLiteral("Poster"))->keys.value(QStringLiteral("glow")), QStringLiteral("soft"));
    QCOMPARE(again.preset(QStringLiteral("Later"))->keys.value(QStringLiteral("format")), QStringLiteral("heif"));
    QCOMPARE(again.preset(QStringLiteral("Later"))->keys.value(QStringLiteral("quality")), QStringLiteral("50"));
}

// A preset file is the user's to write by hand: what it says of the place and the
// name can send a file nowhere but into the folder it names whole, or beside the
// original, in one plain folder at most.
void PresetsTest::handWrittenPlacesKeptWhereTold_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("because");
    QTest::newRow("relative output") << QByteArray("output=small")
                                     << QStringLiteral("the output folder must be a whole path, not small");
    QTest::newRow("output below home") << QByteArray("output=~/small")
                                       << QStringLiteral("the output folder must be a whole path, not ~/small");
    QTest::newRow("output climbing") << QByteArray("output=../small")
                                     << QStringLiteral("the output folder must be a whole path, not ../small");
    QTest::newRow("whole output") << QByteArray("output=/tmp/small") << QString();
    QTest::newRow("beside, climbing") << QByteArray("beside=true\nbeside-folder=..")
                                      << QStringLiteral("the folder beside each original must be one plain name, not ..");
    QTest::newRow("beside, a path") << QByteArray("beside=true\nbeside-folder=/tmp")
                                    << QStringLiteral("the folder beside each original must be one plain name, not /tmp");
    QTest::newRow("name with a folder") << QByteArray("name=../{name}")
                                        << QStringLiteral("the name pattern cannot hold a folder");
}

void PresetsTest::handWrittenPlacesKeptWhereTold()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, because);
    const QString file = dir.filePath(QStringLiteral("places.ini"));
    QVERIFY(fixtures::writeFile(file, "[Placed]\nformat=jpeg\n" + keys + "\n"));
    const std::optional<Preset> placed = PresetStore(file).preset(QStringLiteral("Placed"));
    QVERIFY(placed);
    QCOMPARE(placed->unusableBecause, because);
}

void PresetsTest::keysGiveBackTheOptions()
{
    BatchOptions options;
    options.sizeRule = SizeRule::Percent;
    options.sizeValue = 40;
    options.format = OutputFormat::PngPalette;
    options.colours = 64;
    options.quality = 70;
    options.keepDates = false;
    options.ifLarger = IfLarger::Skip;
    options.onClash = OnClash::Replace;
    options.place = OutputPlace::BesideEachOriginal;
    options.besideFolder = QStringLiteral("small");
    const Preset preset = presetFromKeys(QStringLiteral("Again"), presetKeysOf(options, true));
    QVERIFY2(preset.usable(), qPrintable(preset.unusableBecause));
    QCOMPARE(preset.options.sizeRule, options.sizeRule);
    QCOMPARE(preset.options.sizeValue, options.sizeValue);
    QCOMPARE(preset.options.format, options.format);
    QCOMPARE(preset.options.colours, options.colours);
    QCOMPARE(preset.options.quality, options.quality);
    QCOMPARE(preset.options.keepDates, options.keepDates);
    QCOMPARE(preset.options.ifLarger, options.ifLarger);
    QCOMPARE(preset.options.onClash, options.onClash);
    QCOMPARE(preset.options.place, options.place);
    QCOMPARE(preset.options.besideFolder, options.besideFolder);
    // An output folder typed relative is kept as the folder it named then.
    options.place = OutputPlace::OneFolder;
    options.outputFolder = QStringLiteral("small");
    const Preset intoFolder = presetFromKeys(QStringLiteral("Into"), presetKeysOf(options, true));
    QVERIFY2(intoFolder.usable(), qPrintable(intoFolder.unusableBecause));
    QCOMPARE(intoFolder.options.outputFolder, QDir::current().absoluteFilePath(QStringLiteral("small")));
}

void PresetsTest::threePresetsOnFiveFilesDecodeEachOnce()
{
    QTemporaryDir run(dir.filePath(QStringLiteral("three-XXXXXX")));
    QStringList files;
    for (const char *name : {"a", "b", "c", "d", "e"}) {
        files << run.filePath(QString::fromLatin1(name) + QStringLiteral(".jpg"));
        QVERIFY(fixtures::writeFile(files.last(), fixtures::jpegBytes(fixtures::quarteredImage(QSize(2000, 1500)))));
    }
    const QString file = run.filePath(QStringLiteral("presets.ini"));
    BatchOptions thumb;
    thumb.sizeRule = SizeRule::Width;
    thumb.sizeValue = 800;
    thumb.format = OutputFormat::Avif;
    QCOMPARE(PresetStore(file).save(QStringLiteral("Thumb"), thumb, false), QString());
    BatchOptions base;
    base.outputFolder = run.filePath(QStringLiteral("out"));
    QList<BatchOptions> outputs;
    for (const char *name : {"E-mail", "Web page", "Thumb"}) {
        BatchOptions options = optionsOfPreset(*PresetStore(file).preset(QString::fromLatin1(name)), base);
        options.place = OutputPlace::OneFolder;
        options.outputFolder = base.outputFolder;
        options.namePattern = QStringLiteral("{name}-{preset}-{format}");
        outputs << options;
    }
    QCOMPARE(batchOutputsProblem(outputs), QString());

    static QStringList decodes;
    decodes.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("fennick.batch.info=true"));
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context,
                                                              const QString &message) {
        if (qstrcmp(context.category, "fennick.batch") == 0 && message.contains(QLatin1String("decoded once")))
            decodes << message;
    });
    const BatchResult result = saveMany(batchSources(files), outputs, neverCancel);
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(result.files.size(), 15);
    QCOMPARE(result.savedCount(), 15);
    QStringList names;
    for (const BatchFileResult &output : result.files)
        names << QFileInfo(output.output).fileName();
    QCOMPARE(names.first(), QStringLiteral("a-E-mail-jpeg.jpg"));
    QCOMPARE(names.at(1), QStringLiteral("a-Web page-webp.webp"));
    QCOMPARE(names.at(2), QStringLiteral("a-Thumb-avif.avif"));
    QCOMPARE(names.last(), QStringLiteral("e-Thumb-avif.avif"));
    QCOMPARE(QDir(base.outputFolder).entryList(QDir::Files).size(), 15);
    QCOMPARE(result.files.at(3).outputSize, QSize(600, 450));
    QCOMPARE(result.files.at(4).outputSize, QSize(1600, 1200));
    QCOMPARE(result.files.at(5).outputSize, QSize(800, 600));
    QCOMPARE(result.files.at(5).preset, QStringLiteral("Thumb"));
    // Each source's own size is counted once in the totals.
    QCOMPARE(result.bytesBefore(), 5 * QFileInfo(files.first()).size());
    QCOMPARE(decodes.size(), 5);
    for (const QString &source : std::as_const(files))
        QCOMPARE(decodes.filter(source).size(), 1);
}

void PresetsTest::outputsOfOneNameRefused()
{
    BatchOptions chat = optionsOfPreset(shipped(QStringLiteral("Chat")), BatchOptions());
    chat.outputFolder = dir.filePath(QStringLiteral("clash"));
    BatchOptions mine = chat;
    mine.underKb = 0;
    mine.presetName = QStringLiteral("Mine");
    const QString problem = batchOutputsProblem({chat, mine});
    QVERIFY2(problem.contains(QLatin1String("Chat and Mine would write files of the same names")), qPrintable(problem));
    mine.namePattern = QStringLiteral("{name}-{preset}");
    QCOMPARE(batchOutputsProblem({chat, mine}), QString());
    mine.namePattern = chat.namePattern;
    mine.format = OutputFormat::WebP;
    QCOMPARE(batchOutputsProblem({chat, mine}), QString());
}

// A file whose one read would need more than the budget is refused for every output
// it would have made, with the budget's reason, as a single output's read is.
void PresetsTest::oneDecodeKeepsTheMemoryBudget()
{
    QTemporaryDir run(dir.filePath(QStringLiteral("budget-XXXXXX")));
    const QString photo = run.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(fixtures::writeFile(photo, fixtures::jpegBytes(fixtures::quarteredImage(QSize(2000, 1500)))));
    BatchOptions small, large;
    small.outputFolder = large.outputFolder = run.filePath(QStringLiteral("out"));
    large.sizeRule = SizeRule::LongerSide;
    large.sizeValue = 1600;
    large.format = OutputFormat::WebP;
    for (BatchOptions *options : {&small, &large})
        options->maxMemoryBytes = 1024 * 1024;
    const BatchResult single = saveMany(batchSources({photo}), large, neverCancel);
    const BatchResult several = saveMany(batchSources({photo}), {small, large}, neverCancel);
    QCOMPARE(several.savedCount(), 0);
    QVERIFY(!single.files.first().reason.isEmpty());
    for (const BatchFileResult &output : several.files) {
        QCOMPARE(output.outcome, BatchFileResult::Outcome::Unreadable);
        QCOMPARE(output.reason, single.files.first().reason);
    }
    QVERIFY(!QFileInfo::exists(small.outputFolder));
}

QTEST_GUILESS_MAIN(PresetsTest)
#include "tst_presets.moc"
