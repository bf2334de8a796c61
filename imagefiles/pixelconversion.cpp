#include "pixelconversion.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "vipsapi.h"

#include "enginemessages.h"

using vips::VImage;

VImage inSrgb(VImage image, bool keepGrey)
{
    if (image.get_typeof(VIPS_META_ICC_NAME)) {
        try {
            image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
        } catch (const vips::VError &error) {
            // A broken profile: the file's own colour space is the next best guess.
            loggedEngineError(error, QStringLiteral("colour profile"));
        }
        image.remove(VIPS_META_ICC_NAME);
    }
    const VipsInterpretation kind = image.interpretation();
    const bool grey = kind == VIPS_INTERPRETATION_B_W || kind == VIPS_INTERPRETATION_GREY16;
    if (!(keepGrey && grey) && kind != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR, VImage::option()->set("shift", image.format() == VIPS_FORMAT_USHORT));
    return image;
}

namespace {

// Packs a row of 8-bit RGB or RGBA pixels into a QImage's 0xAARRGGBB words,
// from pixel x on.
void packRow(const uchar *in, int bands, QRgb *out, int x, int width)
{
    for (in += x * bands; x < width; ++x, in += bands)
        out[x] = bands == 4 ? qRgba(in[0], in[1], in[2], in[3]) : qRgb(in[0], in[1], in[2]);
}

#if defined(__x86_64__)
// Packing is the one step of opening besides the decode that touches every pixel:
// four pixels a shuffle halve its cost (1.3 to 0.6 ms a megapixel here). Every
// x86-64 processor of the last fifteen years has the instruction; others take packRow.
__attribute__((target("ssse3"))) void packRowShuffled(const uchar *in, int bands, QRgb *out, int width)
{
    // Little-endian 0xAARRGGBB words hold blue, green, red, alpha in that order.
    const __m128i rgbToWords = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i rgbaToWords = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000));
    int x = 0;
    if (bands == 4) {
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_shuffle_epi8(pixels, rgbaToWords));
        }
    } else {
        // Sixteen bytes are read for four pixels' twelve: stop before the row's end.
        for (; x + 6 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 3 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                             _mm_or_si128(_mm_shuffle_epi8(pixels, rgbToWords), opaque));
        }
    }
    packRow(in, bands, out, x, width);
}
#endif

// Packs one strip of 8-bit RGB or RGBA pixels into a QImage's 0xAARRGGBB words.
int packStrip(VipsRegion *region, VipsRect *strip, void *destination)
{
    QImage &image = *static_cast<QImage *>(destination);
    const int bands = region->im->Bands;
#if defined(__x86_64__)
    static const bool canShuffle = __builtin_cpu_supports("ssse3");
#endif
    for (int y = strip->top; y < VIPS_RECT_BOTTOM(strip); ++y) {
        const auto *in = reinterpret_cast<const uchar *>(VIPS_REGION_ADDR(region, strip->left, y));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y)) + strip->left;
#if defined(__x86_64__)
        if (canShuffle) {
            packRowShuffled(in, bands, out, strip->width);
            continue;
        }
#endif
        packRow(in, bands, out, 0, strip->width);
    }
    return 0;
}

void releaseHeldImage(VipsImage *, void *held)
{
    delete static_cast<QImage *>(held);
}

} // namespace

QImage toQImage(const VImage &srgb)
{
    VImage colour = srgb.bands() < 3 ? srgb.colourspace(VIPS_INTERPRETATION_sRGB) : srgb;
    // Bands beyond colour and alpha are not shown.
    if (colour.bands() > 4)
        colour = colour.extract_band(0, VImage::option()->set("n", 3));
    QImage image(colour.width(), colour.height(), colour.bands() == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (vips_sink_disc(colour.get_image(), packStrip, &image) != 0)
        throw vips::VError();
    return image;
}

VImage fromQImage(const QImage &image)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    VipsImage *copied = vips_image_new_from_memory_copy(rgba.constBits(), size_t(rgba.sizeInBytes()), rgba.width(),
                                                        rgba.height(), 4, VIPS_FORMAT_UCHAR);
    if (!copied)
        throw vips::VError();
    const VImage copy = VImage(copied).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    return alpha ? copy : copy.extract_band(0, VImage::option()->set("n", 3));
}

VImage wrappedPixels(const QImage &image)
{
    const QImage packed = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                  : image.convertToFormat(QImage::Format_RGB32);
    VipsImage *raw = vips_image_new_from_memory(packed.constBits(), size_t(packed.sizeInBytes()), packed.width(),
                                                packed.height(), 4, VIPS_FORMAT_UCHAR);
    if (!raw)
        throw vips::VError();
    g_signal_connect(raw, "postclose", G_CALLBACK(releaseHeldImage), new QImage(packed));
    const VImage words(raw);
    // A word's bytes lie in memory as B, G, R, A on little-endian machines.
    const bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const int red = little ? 2 : 1, green = little ? 1 : 2, blue = little ? 0 : 3, alpha = little ? 3 : 0;
    std::vector<VImage> bands = {words.extract_band(red), words.extract_band(green), words.extract_band(blue)};
    if (packed.hasAlphaChannel())
        bands.push_back(words.extract_band(alpha));
    return VImage::bandjoin(bands).copy(
        VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Lanczos-3 does the scaling; rounding may leave a pixel to trim or to repeat at an edge.
VImage resizedExactly(const VImage &image, QSize target)
{
    VImage resized = image.resize(double(target.width()) / image.width(),
                                  VImage::option()
                                      ->set("vscale", double(target.height()) / image.height())
                                      ->set("kernel", VIPS_KERNEL_LANCZOS3));
    if (resized.width() != target.width() || resized.height() != target.height()) {
        resized = resized.embed(0, 0, target.width(), target.height(),
                                VImage::option()->set("extend", VIPS_EXTEND_COPY));
    }
    return resized;
}

VImage flattenedOntoWhite(const VImage &image)
{
    if (!image.has_alpha())
        return image;
    return image.flatten(VImage::option()->set("background", std::vector<double>{255.0}));
}
