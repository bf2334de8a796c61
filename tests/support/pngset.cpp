/*
 * Draws a fixed set of named pictures with QPainter and by single pixels, and encodes a picture as
 * PNG in memory. losslessPngSet draws the whole set afresh at each call through the functions of
 * the unnamed namespace, and pngFileOf turns one image of it, or any other, into the bytes of a
 * file. Drawing text takes the fonts of a running QGuiApplication, so one must exist first. Sizes
 * and texts are constants, but the pixels still depend on the fonts installed and on whether the
 * photo's file is there.
 */
#include "pngset.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

namespace {

// A user interface's picture: a title bar, side panel, buttons and lines of text,
// antialiased, in a few flat colours.
QImage screenshotLike(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(246, 245, 244));
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width(), 40, QColor(53, 132, 228));
    painter.fillRect(0, 40, 240, size.height() - 40, QColor(235, 235, 237));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.setPen(Qt::white);
    painter.drawText(16, 26, QStringLiteral("Fennick - holiday-photos.jpg"));
    painter.setPen(QColor(40, 40, 40));
    // Baselines stop 60 above the bottom edge, clear of the buttons, whose tops are 50 above it.
    // At a height of 800 they run from 70 to 730, which makes 23 rows.
    for (int row = 0; 70 + row * 30 < size.height() - 60; ++row)
        painter.drawText(20, 70 + row * 30, QStringLiteral("Folder %1 of pictures").arg(row + 1));
    for (int line = 0; 70 + line * 20 < size.height() - 60; ++line) {
        painter.drawText(270, 70 + line * 20,
                         QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog, 0123456789 (%2 KB)")
                             .arg(line + 1)
                             .arg(line * 37 % 500));
    }
    // Each button is 80 wide at a step of 90, so at a width of 1280 they start at 900, 990, 1080
    // and 1170, and the last leaves 30 free at the right.
    for (int button = 0; button < 4; ++button) {
        painter.setBrush(QColor(220, 220, 222));
        painter.drawRoundedRect(size.width() - 380 + button * 90, size.height() - 50, 80, 30, 5, 5);
        painter.drawText(size.width() - 365 + button * 90, size.height() - 30, QStringLiteral("Button"));
    }
    return picture;
}

// Shapes, antialiased, with soft shadows, on a transparent ground.
QImage transparentDrawing()
{
    QImage picture(640, 480, QImage::Format_ARGB32);
    // A new QImage holds whatever was in its memory, so the ground must be cleared before shapes
    // are blended over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 3));
    painter.setBrush(QColor(230, 80, 60, 200));
    painter.drawEllipse(QPointF(200, 200), 150, 120);
    painter.setBrush(QColor(60, 140, 230, 160));
    painter.drawRoundedRect(QRectF(280, 150, 300, 220), 30, 30);
    QPainterPath star;
    // Ten corners, 36 degrees apart, alternate between radius 100 and 40, which gives five tips.
    // Corner 0 lies straight up at (320, 230): the cosine is subtracted because y grows downwards.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 ? 40 : 100;
        const double angle = point * 3.14159265 / 5;
        const QPointF at(320 + radius * std::sin(angle), 330 - radius * std::cos(angle));
        // The first corner must be a moveTo, or the path would begin with a line from (0, 0).
        point ? star.lineTo(at) : star.moveTo(at);
    }
    star.closeSubpath();
    painter.setBrush(QColor(250, 210, 40));
    painter.drawPath(star);
    return picture;
}

// A photo: a mate-backgrounds one where installed, else smooth light with grain.
QImage photo()
{
    // A missing or unreadable file gives a null image, which leads to the drawn photo. Both ways
    // return 960 x 640 in RGB32.
    const QImage mate(QStringLiteral("/usr/share/backgrounds/mate/nature/Storm.jpg"));
    if (!mate.isNull())
        return mate.scaled(960, 640, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QImage picture(960, 640, QImage::Format_RGB32);
    // The fixed seed gives the same grain on every run, so sizes measured from this picture can be
    // compared.
    QRandomGenerator grain(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // From -4 to 4, and the same for all three channels, so the grain changes brightness
            // more than hue. At (0, 0) red and green can fall to -4, which qBound lifts to 0.
            const int noise = int(grain.bounded(9)) - 4;
            picture.setPixel(x, y, qRgb(qBound(0, x / 5 + noise, 255), qBound(0, y / 3 + noise, 255),
                                        qBound(0, 128 + (x - y) / 8 + noise, 255)));
        }
    return picture;
}

// Boxes and lines in 16 colours, without antialiasing.
QImage diagram()
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // These 15 and the white ground make 16. The boxes use all of them: fills take indexes 0 to
    // 11, outlines 5 to 14 and then 0 and 1. Antialiasing would add blends between them and break
    // the count.
    const QList<QColor> colours = {Qt::black, Qt::darkGray, Qt::gray, Qt::red, Qt::darkRed, Qt::green,
                                   Qt::darkGreen, Qt::blue, Qt::darkBlue, Qt::cyan, Qt::darkCyan, Qt::magenta,
                                   Qt::darkMagenta, Qt::yellow, Qt::darkYellow};
    for (int box = 0; box < 12; ++box) {
        const QRect at(40 + (box % 4) * 190, 40 + (box / 4) * 190, 150, 110);
        painter.fillRect(at, colours.at(box % colours.size()));
        painter.setPen(QPen(colours.at((box + 5) % colours.size()), 2));
        painter.drawRect(at);
        // As long as the step between columns, so it ends at the next box's centre. That box is
        // painted later and covers its half; in the last column the line is cut at the picture's
        // edge.
        painter.drawLine(at.center(), at.center() + QPoint(190, 0));
    }
    return picture;
}

} // namespace

QList<SetPicture> losslessPngSet()
{
    return {{QStringLiteral("screenshot-1280x800"), screenshotLike(QSize(1280, 800))},
            {QStringLiteral("screenshot-1920x1080"), screenshotLike(QSize(1920, 1080))},
            {QStringLiteral("drawing-transparent"), transparentDrawing()},
            {QStringLiteral("photo"), photo()},
            {QStringLiteral("diagram-16-colours"), diagram()}};
}

// The buffer writes straight into bytes, which therefore has to outlive it. A null image is
// refused by the writer and gives an empty array.
QByteArray pngFileOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}
