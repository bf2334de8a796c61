// The quality metrics: what each output format writes, in bytes, SSIM and pixel differences.
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "benchcommands.h"
#include "imageengine.h"
#include "imagefile.h"
#include "losslessjpeg.h"
#include "losslesssave.h"
#include "lumassim.h"
#include "scaling.h"
#include "vipsapi.h"

using vips::VImage;

namespace bench {

// Each candidate JPEG against the whole of source, upright, in sRGB, reduced to the
// candidate's size by Lanczos-3.
int ssimOf(const QString &source, const QStringList &candidates)
{
    ensureImageEngine();
    try {
        VImage whole = VImage::new_from_file(QFile::encodeName(source).constData()).autorot();
        if (whole.get_typeof(VIPS_META_ICC_NAME))
            whole = whole.icc_transform("srgb", VImage::option()->set("embedded", true));
        whole = whole.colourspace(VIPS_INTERPRETATION_sRGB);
        for (const QString &candidate : candidates) {
            const VImage written = VImage::new_from_file(QFile::encodeName(candidate).constData());
            const int width = written.width(), height = written.height();
            const VImage reference = whole.resize(double(width) / whole.width(),
                                                  VImage::option()
                                                      ->set("vscale", double(height) / whole.height())
                                                      ->set("kernel", VIPS_KERNEL_LANCZOS3));
            const double value = ssim(lumaOf(reference, width, height), lumaOf(written, width, height), width, height);
            out << candidate << ": SSIM " << QString::number(value, 'f', 4) << "\n";
        }
    } catch (const vips::VError &error) {
        err << error.what() << "\n";
        return 1;
    }
    return 0;
}

namespace {

// The decoder's own pixels, neither turned nor colour-converted.
VImage undecoratedPixels(const QByteArray &bytes)
{
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "").copy_memory();
}

bool identicalPixels(const QByteArray &a, const QByteArray &b)
{
    const VImage first = undecoratedPixels(a), second = undecoratedPixels(b);
    return first.width() == second.width() && first.height() == second.height() && first.bands() == second.bands()
           && (first == second).min() == 255.0;
}

} // namespace

int lossless(const QString &folder)
{
    QDirIterator it(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    int different = 0, larger = 0, notRebuilt = 0;
    QList<double> savedShares, jxlShares;
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray original = file.readAll();
        const LosslessBytes recoded = losslessBytes(path, MetadataPolicy::KeepDescriptive);
        if (recoded.bytes.isEmpty()) {
            out << QFileInfo(path).fileName() << ": " << recoded.result.failure << "\n";
            continue;
        }
        const bool same = identicalPixels(original, recoded.bytes);
        different += same ? 0 : 1;
        larger += recoded.bytes.size() > original.size() ? 1 : 0;
        const double saved = 1.0 - double(recoded.bytes.size()) / original.size();
        savedShares << saved;
        const QByteArray jxl = jpegXlOfJpeg(recoded.bytes);
        const bool rebuilt = !jxl.isEmpty() && jpegFromJpegXl(jxl) == recoded.bytes;
        notRebuilt += rebuilt ? 0 : 1;
        const double jxlSaved = jxl.isEmpty() ? 0 : 1.0 - double(jxl.size()) / recoded.bytes.size();
        jxlShares << jxlSaved;
        out << QStringLiteral("%1: %2 -> %3 bytes (%4% saved), pixels %5; JPEG XL %6 bytes (%7% under the JPEG), %8\n")
                   .arg(QFileInfo(path).fileName())
                   .arg(original.size())
                   .arg(recoded.bytes.size())
                   .arg(100 * saved, 0, 'f', 1)
                   .arg(same ? "identical" : "DIFFERENT")
                   .arg(jxl.size())
                   .arg(100 * jxlSaved, 0, 'f', 1)
                   .arg(rebuilt ? "rebuilds it" : "DOES NOT rebuild it");
    }
    const auto mean = [](const QList<double> &values) {
        return values.isEmpty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    };
    out << QStringLiteral("%1 files: %2% saved on average (least %3%), %4 different, %5 larger; JPEG XL %6% under "
                          "the JPEG on average (least %7%), %8 not rebuilt\n")
               .arg(savedShares.size())
               .arg(100 * mean(savedShares), 0, 'f', 1)
               .arg(savedShares.isEmpty() ? 0 : 100 * *std::min_element(savedShares.begin(), savedShares.end()), 0, 'f', 1)
               .arg(different)
               .arg(larger)
               .arg(100 * mean(jxlShares), 0, 'f', 1)
               .arg(jxlShares.isEmpty() ? 0 : 100 * *std::min_element(jxlShares.begin(), jxlShares.end()), 0, 'f', 1)
               .arg(notRebuilt);
    return different == 0 && notRebuilt == 0 ? 0 : 1;
}

namespace {

// image as a save reads it, through a PNG file.
ScaledPicture pictureFromImage(const QImage &image)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    image.save(path, "PNG");
    return ImageFile(path).readScaled(image.size());
}

// A user interface's picture: a title bar, side panel, buttons and lines of text,
// antialiased, in a few flat colours.
QImage screenshotLike()
{
    QImage picture(1280, 800, QImage::Format_RGB32);
    picture.fill(QColor(246, 245, 244));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1280, 40, QColor(53, 132, 228));
    painter.fillRect(0, 40, 240, 760, QColor(235, 235, 237));
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(16, 26, QStringLiteral("Fennick - holiday-photos.jpg"));
    painter.setPen(QColor(40, 40, 40));
    for (int row = 0; row < 20; ++row)
        painter.drawText(20, 70 + row * 30, QStringLiteral("Folder %1 of pictures").arg(row + 1));
    for (int line = 0; line < 36; ++line) {
        painter.drawText(270, 70 + line * 20,
                         QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog, 0123456789 (%2 KB)")
                             .arg(line + 1)
                             .arg(line * 37 % 500));
    }
    for (int button = 0; button < 4; ++button) {
        painter.setBrush(QColor(220, 220, 222));
        painter.drawRoundedRect(900 + button * 90, 750, 80, 30, 5, 5);
        painter.drawText(915 + button * 90, 770, QStringLiteral("Button"));
    }
    painter.end();
    return picture;
}

} // namespace

int screenshot()
{
    const ScaledPicture picture = pictureFromImage(screenshotLike());
    const qint64 jpeg = encodePicture(picture, OutputFormat::Jpeg, 85, MetadataPolicy::RemoveAll).size();
    const qint64 palette = encodePicture(picture, OutputFormat::PngPalette, 85, MetadataPolicy::RemoveAll).size();
    const qint64 png = encodePicture(picture, OutputFormat::Png, 85, MetadataPolicy::RemoveAll).size();
    out << QStringLiteral("1280 x 800 drawn picture: JPEG q85 %1 bytes, PNG with reduced colours (quality 85) %2 bytes "
                          "(%3% of the JPEG's), lossless PNG %4 bytes\n")
               .arg(jpeg)
               .arg(palette)
               .arg(100.0 * palette / jpeg, 0, 'f', 1)
               .arg(png);
    return palette * 100 <= jpeg * 40 ? 0 : 1;
}

int alpha()
{
    QImage graded(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < graded.height(); ++y)
        for (int x = 0; x < graded.width(); ++x)
            graded.setPixel(x, y, qRgba(x, 255 - y, (x * y) >> 8, (x + y) / 2));
    const ScaledPicture picture = pictureFromImage(graded);
    int failures = 0;
    for (OutputFormat format : {OutputFormat::WebP, OutputFormat::Avif, OutputFormat::JpegXl, OutputFormat::Png}) {
        const QByteArray bytes = encodePicture(picture, format, 85, MetadataPolicy::RemoveAll);
        const QImage back = decodedImage(bytes).convertToFormat(QImage::Format_ARGB32);
        int largest = 0;
        for (int y = 0; y < graded.height(); ++y)
            for (int x = 0; x < graded.width(); ++x)
                largest = std::max(largest, std::abs(qAlpha(back.pixel(x, y)) - qAlpha(graded.pixel(x, y))));
        const int allowed = outputFormatEntry(format).lossless ? 2 : 8;
        failures += largest <= allowed ? 0 : 1;
        out << QStringLiteral("%1 at quality 85: %2 bytes, alpha off by %3 at most (allowed %4)\n")
                   .arg(outputFormatName(format))
                   .arg(bytes.size())
                   .arg(largest)
                   .arg(allowed);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace bench
