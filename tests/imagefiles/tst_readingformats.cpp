// Reading every format through the one reader: their turns, colour profiles and CMYK,
// and broken or damaged files.
#include <QtTest>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QLoggingCategory>

#include <cstdio>
#include <functional>

#include <unistd.h>

#include "fixtures.h"
#include "decodedimagecache.h"
#include "formatpolicy.h"
#include "imagefile.h"
#include "imageengine.h"
#include "vipsapi.h"
#include "scaling.h"

class ReadingFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEveryFormat_data();
    void readsEveryFormat();
    void heicTurnedAsItsPropertySays();
    void convertsColourProfileToSrgb();
    void cmykJpegKeepsItsColours();
    void brokenFilesOpenOrFail_data();
    void brokenFilesOpenOrFail();
    void damagedFileTellsOnlyTheLog();

private:
    QTemporaryDir dir;
};

void ReadingFormatsTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

static bool near(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// A picture in the format of the row's suffix: libvips' savers for the formats it
// reads, Qt's for the rest.
static QByteArray picturefile(const QImage &image, const QByteArray &suffix)
{
    if (QList<QByteArray>{".bmp", ".ppm", ".xpm", ".ico"}.contains(suffix)) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, suffix.mid(1).constData());
        return bytes;
    }
    return fixtures::encodedBy(image, suffix.constData());
}

static void addFormatRows()
{
    QTest::addColumn<QByteArray>("suffix");
    for (const char *suffix : {".jpg", ".png", ".gif", ".webp", ".tif", ".heic", ".avif", ".jxl", ".bmp", ".ppm",
                               ".xpm", ".ico"})
        QTest::newRow(suffix) << QByteArray(suffix);
}

void ReadingFormatsTest::readsEveryFormat_data()
{
    addFormatRows();
}

void ReadingFormatsTest::readsEveryFormat()
{
    QFETCH(QByteArray, suffix);
    const QSize size = suffix == ".ico" ? QSize(64, 48) : QSize(160, 120);
    // The file's name says nothing: readers are chosen by content.
    const QString path = dir.filePath("format-" + QString::fromLatin1(suffix.mid(1)) + ".picture");
    QVERIFY(fixtures::writeFile(path, picturefile(fixtures::quarteredImage(size), suffix)));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), size);
    QVERIFY2(near(image.pixelColor(10, 10), Qt::red, 40), qPrintable(image.pixelColor(10, 10).name()));
    QVERIFY2(near(image.pixelColor(size.width() - 10, size.height() - 10), Qt::yellow, 40),
             qPrintable(image.pixelColor(size.width() - 10, size.height() - 10).name()));
    QCOMPARE(ImageFile(path).readScaled(QSize(40, 30)).size(), QSize(40, 30));
}

// Phones record a HEIC's rotation as an 'irot' property: the picture opens and saves turned.
void ReadingFormatsTest::heicTurnedAsItsPropertySays()
{
    const QByteArray stored = fixtures::encodedBy(fixtures::quarteredImage(QSize(80, 60)), ".heic");
    const QString path = dir.filePath("turned.heic");
    // One quarter turn anticlockwise: the stored top-right green quarter comes to the top left.
    QVERIFY(fixtures::writeFile(path, fixtures::withHeifRotation(stored, 1)));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(60, 80));
    QVERIFY2(near(image.pixelColor(8, 8), Qt::green, 60), qPrintable(image.pixelColor(8, 8).name()));
    QCOMPARE(ImageFile(path).uprightSize(), QSize(60, 80));
    const QImage saved = ImageFile(path).readScaled(QSize(30, 40)).toImage();
    QVERIFY2(near(saved.pixelColor(4, 4), Qt::green, 60), qPrintable(saved.pixelColor(4, 4).name()));
}

// A photo tagged Adobe RGB shows and saves as its sRGB conversion, not as its raw numbers.
void ReadingFormatsTest::convertsColourProfileToSrgb()
{
    QFile profileFile("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
    if (!profileFile.open(QIODevice::ReadOnly))
        QSKIP("icc-profiles-free is not installed");
    const QColorSpace adobe = QColorSpace::fromIccProfile(profileFile.readAll());
    QVERIFY(adobe.isValid());
    const QColor stored(60, 160, 60);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(stored);
    picture.setColorSpace(adobe);
    const QString path = dir.filePath("adobe.jpg");
    QVERIFY(picture.save(path, "JPEG", 100));

    const QColor expected = adobe.transformationToColorSpace(QColorSpace::SRgb).map(stored);
    const QImage image = readImage(path);
    QVERIFY2(near(image.pixelColor(32, 32), expected, 4),
             qPrintable(image.pixelColor(32, 32).name() + " expected " + expected.name()));
    const QImage saved = ImageFile(path).readScaled(QSize(32, 32)).toImage();
    QVERIFY2(near(saved.pixelColor(16, 16), expected, 4), qPrintable(saved.pixelColor(16, 16).name()));
}

// Print colours: cyan, magenta, yellow and black ink in quarters of 0 or 255, no
// profile, so the reader must fall back on a CMYK profile of its own.
void ReadingFormatsTest::cmykJpegKeepsItsColours()
{
    const int width = 80, height = 60;
    QByteArray inks(width * height * 4, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            // Red is magenta and yellow; green cyan and yellow; blue cyan and magenta.
            const QByteArray ink = !bottom ? (right ? QByteArray::fromHex("ff00ff00") : QByteArray::fromHex("00ffff00"))
                                           : (right ? QByteArray::fromHex("000000ff") : QByteArray::fromHex("ffff0000"));
            inks.replace((y * width + x) * 4, 4, ink);
        }
    }
    const QString path = dir.filePath("cmyk.jpg");
    vips::VImage::new_from_memory(inks.data(), size_t(inks.size()), width, height, 4, VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK))
        .jpegsave(QFile::encodeName(path).data(), vips::VImage::option()->set("Q", 95));
    const QImage image = readImage(path);
    QCOMPARE(image.size(), QSize(width, height));
    const auto dominates = [](int channel, int a, int b) { return channel > a + 60 && channel > b + 60; };
    const QColor red = image.pixelColor(10, 10), green = image.pixelColor(70, 10), blue = image.pixelColor(10, 50),
                 black = image.pixelColor(70, 50);
    QVERIFY2(dominates(red.red(), red.green(), red.blue()), qPrintable(red.name()));
    QVERIFY2(dominates(green.green(), green.red(), green.blue()), qPrintable(green.name()));
    QVERIFY2(dominates(blue.blue(), blue.red(), blue.green()), qPrintable(blue.name()));
    QVERIFY2(black.lightness() < 80, qPrintable(black.name()));
}

void ReadingFormatsTest::brokenFilesOpenOrFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    for (const char *suffix : {".jpg", ".png", ".gif", ".webp", ".tif", ".heic", ".avif", ".jxl", ".bmp"}) {
        const QByteArray whole = picturefile(fixtures::quarteredImage(QSize(200, 150)), suffix);
        QByteArray flipped = whole;
        for (qsizetype at = 20; at < flipped.size(); at += 97)
            flipped[at] = char(flipped.at(at) ^ 0x5a);
        QByteArray huge = whole;
        // Widths and heights sit early in every header: inflate whatever is there.
        for (qsizetype at = 12; at < qMin<qsizetype>(40, huge.size()); at += 5)
            huge[at] = char(0x7f);
        QTest::addRow("%s half", suffix) << whole.left(whole.size() / 2) << QString(suffix);
        QTest::addRow("%s header only", suffix) << whole.left(24) << QString(suffix);
        QTest::addRow("%s flipped bytes", suffix) << flipped << QString(suffix);
        QTest::addRow("%s huge header", suffix) << huge << QString(suffix);
        QTest::addRow("%s wrong extension", suffix) << whole << QString(".txt");
    }
}

// Every broken file either opens or is refused; nothing crashes, hangs or runs away.
void ReadingFormatsTest::brokenFilesOpenOrFail()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const QString path = dir.filePath("broken" + name);
    QVERIFY(fixtures::writeFile(path, bytes));
    ImageFile file(path);
    const QImage whole = file.readWhole();
    if (whole.isNull())
        QVERIFY(!file.failure().isEmpty());
    else
        QVERIFY(fitsInMemory(whole.size()));
    const ScaledPicture scaled = ImageFile(path).readScaled(QSize(60, 45));
    QVERIFY(scaled.isNull() || scaled.size() == QSize(60, 45));
}

// What the log's categories were told while a test listened, as "category: message".
static QStringList heard;

static void listen(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    heard << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

// Everything written to the standard error while run runs.
static QByteArray standardErrorOf(const std::function<void()> &run)
{
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("cannot capture the standard error");
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
    capture.seek(0);
    return capture.readAll();
}

// A file cut short: the engine's account of it reaches the caller and the log, which
// is quiet unless asked; nothing of it reaches the terminal.
void ReadingFormatsTest::damagedFileTellsOnlyTheLog()
{
    const QByteArray whole = fixtures::jpegBytes(fixtures::quarteredImage(QSize(640, 480)));
    const QString path = dir.filePath("cut-short-quietly.jpg");
    QVERIFY(fixtures::writeFile(path, whole.left(whole.size() / 2)));
    bool damaged = false;
    QString engineText;
    const QByteArray printed = standardErrorOf([&] {
        ImageFile file(path);
        file.readWhole();
        damaged = file.isDamaged();
        engineText = file.engineText();
    });
    QVERIFY(damaged);
    QVERIFY2(printed.isEmpty(), printed.constData());
    QVERIFY(!engineText.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("fennick.imagefiles=true"));
    const QtMessageHandler before = qInstallMessageHandler(listen);
    readImage(path);
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    const QStringList logged = heard.filter(QStringLiteral("fennick.imagefiles: "));
    QVERIFY2(!logged.filter(engineText).isEmpty(), qPrintable(heard.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ReadingFormatsTest)
#include "tst_readingformats.moc"
