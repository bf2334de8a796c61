#include "fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "nuvex.h"

namespace fixtures {

QImage quarteredImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, Qt::green);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, Qt::blue);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, Qt::yellow);
    return image;
}

QByteArray jpegBytes(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeJpeg(const QString &path, QSize size, int quality)
{
    return writeFile(path, jpegBytes(quarteredImage(size), quality));
}

QString jpegIn(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    if (!writeJpeg(path, size))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    // Big-endian TIFF header, one IFD with one entry: tag 0x0112, SHORT, count 1.
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "01120003000000010000" "0000" "00000000");
    tiff[8 + 2 + 8] = char(orientation >> 8);
    tiff[8 + 2 + 9] = char(orientation & 0xff);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

static quint32 pngCrc(const char *data, int length)
{
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngDeclaringSize(int width, int height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // IHDR follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    const quint32 crc = pngCrc(png.constData() + 12, 17);
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

void addShorterSideRows()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("saved");
    QTest::newRow("4:3 landscape, 1600x1200") << QSize(1600, 1200) << QSize(600, 450);
    QTest::newRow("3:4 portrait, 1200x1600") << QSize(1200, 1600) << QSize(450, 600);
    QTest::newRow("16:9, 1920x1080") << QSize(1920, 1080) << QSize(800, 450);
    QTest::newRow("square by its width, 1000x1000") << QSize(1000, 1000) << QSize(450, 450);
    QTest::newRow("small, enlarged, 300x200") << QSize(300, 200) << QSize(675, 450);
    QTest::newRow("already 450, 600x450") << QSize(600, 450) << QSize(600, 450);
}

QSize imageSizeOf(const QString &path)
{
    QImageReader reader(path);
    return reader.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FileSizeLimit::FileSizeLimit(qint64 maxBytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previous = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(maxBytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(previous);
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace fixtures

WindowUnderTest::WindowUnderTest()
    : mainWindow(new nuvex)
{
    mainWindow->setUserDialogs(&dialogs);
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow))
        qWarning("main window was not exposed");
}

WindowUnderTest::~WindowUnderTest()
{
    delete mainWindow;
}

void WindowUnderTest::open(const QString &path)
{
    dialogs.openAnswers << path;
    control<QAction>("action_Open")->trigger();
}

QString WindowUnderTest::status() const
{
    return control<QStatusBar>("statusbar")->currentMessage();
}

QString WindowUnderTest::caption() const
{
    return control<QPushButton>("tabpushButton2")->text();
}

QSize WindowUnderTest::labelSize() const
{
    return control<QLabel>("label")->size();
}

QSize WindowUnderTest::pixmapSize() const
{
    return control<QLabel>("label")->pixmap().size();
}

int WindowUnderTest::widthBox() const
{
    return control<QSpinBox>("spinBoxWidth")->value();
}

QSize WindowUnderTest::workArea() const
{
    return mainWindow->centralWidget()->size();
}
