// The quality metrics: what each output format writes, in bytes, SSIM and pixel differences.
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "benchcommands.h"
#include "encoding.h"
#include "imageengine.h"
#include "imagefile.h"
#include "lumassim.h"
#include "pngset.h"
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
        // get_typeof gives 0 when there is no embedded profile; such a picture goes straight to
        // the colourspace conversion below.
        if (whole.get_typeof(VIPS_META_ICC_NAME))
            whole = whole.icc_transform("srgb", VImage::option()->set("embedded", true));
        whole = whole.colourspace(VIPS_INTERPRETATION_sRGB);
        for (const QString &candidate : candidates) {
            const VImage written = VImage::new_from_file(QFile::encodeName(candidate).constData());
            const int width = written.width(), height = written.height();
            // Each axis gets its own scale, because a candidate's rounded sides rarely share one
            // ratio: 3000 x 2000 against 1000 x 667 gives 0.3333 across and 0.3335 down. lumaOf
            // throws if the result is a pixel off.
            const VImage reference = whole.resize(double(width) / whole.width(),
                                                  VImage::option()
                                                      ->set("vscale", double(height) / whole.height())
                                                      ->set("kernel", VIPS_KERNEL_LANCZOS3));
            const double value = ssim(lumaOf(reference, width, height), lumaOf(written, width, height), width, height);
            out << candidate << ": SSIM " << QString::number(value, 'f', 4) << "\n";
        }
    } catch (const vips::VError &error) {
        // The first error ends the run: later candidates are not measured, while lines already
        // printed stand.
        err << error.what() << "\n";
        return 1;
    }
    return 0;
}

namespace {

// image as a save reads it, through a PNG file.
ScaledPicture pictureFromImage(const QImage &image)
{
    // The folder and its PNG are deleted when dir goes out of scope, so the file exists only
    // during this call.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    image.save(path, "PNG");
    return ImageFile(path).readScaled(image.size());
}

} // namespace

int screenshot()
{
    const ScaledPicture picture = pictureFromImage(losslessPngSet().first().image);
    // The three encodes share one picture and one metadata policy, so their sizes differ by format
    // alone.
    const qint64 jpeg = encodePicture(picture, OutputFormat::Jpeg, 85, MetadataPolicy::RemoveAll).size();
    const qint64 palette = encodePicture(picture, OutputFormat::PngPalette, 85, MetadataPolicy::RemoveAll).size();
    const qint64 png = encodePicture(picture, OutputFormat::Png, 85, MetadataPolicy::RemoveAll).size();
    out << QStringLiteral("1280 x 800 drawn picture: JPEG q85 %1 bytes, PNG with reduced colours (quality 85) %2 bytes "
                          "(%3% of the JPEG's), lossless PNG %4 bytes\n")
               .arg(jpeg)
               .arg(palette)
               .arg(100.0 * palette / jpeg, 0, 'f', 1)
               .arg(png);
    // Passes when the palette PNG takes at most 40% of the JPEG's bytes, in whole numbers to avoid
    // rounding: against 100000 bytes, 40000 passes and 40001 fails. The lossless PNG is only
    // printed.
    return palette * 100 <= jpeg * 40 ? 0 : 1;
}

int alpha()
{
    QImage graded(256, 256, QImage::Format_ARGB32);
    // Alpha runs along the diagonal from 0 at the top left to 255 at the bottom right, so the
    // whole range is tested.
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
        // The worst single pixel decides, not the average: an alpha off by 3 fails a lossless
        // format, and one off by 9 fails a lossy one.
        const int allowed = outputFormatEntry(format).lossless ? 2 : 8;
        failures += largest <= allowed ? 0 : 1;
        out << QStringLiteral("%1 at quality 85: %2 bytes, alpha off by %3 at most (allowed %4)\n")
                   .arg(outputFormatName(format))
                   .arg(bytes.size())
                   .arg(largest)
                   .arg(allowed);
    }
    // Failures are counted rather than returned at once, so every format gets its line.
    return failures == 0 ? 0 : 1;
}

} // namespace bench
