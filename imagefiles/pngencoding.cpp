#include "pngencoding.h"

#include <memory>
#include <vector>

#include <libimagequant.h>

#include "vipsapi.h"

#include "enginemessages.h"
#include "outputformat.h"
#include "pngstorage.h"

using vips::VImage;

namespace {

QByteArray pngWithFilter(const VImage &out, VipsForeignPngFilter filter, bool strip)
{
    return bytesOfBlob(out.pngsave_buffer(
        VImage::option()->set("compression", 9)->set("filter", int(filter))->set("strip", strip)));
}

// The smallest bit depth a palette of colours entries fits in.
int paletteBitDepth(int colours)
{
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Frees what libimagequant made.
struct QuantiserFree
{
    void operator()(liq_attr *attributes) const { liq_attr_destroy(attributes); }
    void operator()(liq_image *image) const { liq_image_destroy(image); }
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};

// libimagequant's word to stop: its progress callback returning 0.
int continueUnlessCancelled(float, void *cancel)
{
    return static_cast<const std::atomic<bool> *>(cancel)->load() ? 0 : 1;
}

// Whether two decodes hold the same values in every band of every pixel, where a
// grey one stands for its grey in each colour and one without alpha for opaque.
bool samePixels(VImage a, const VImage &b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return false;
    const bool aAlpha = a.bands() == 2 || a.bands() == 4, bAlpha = b.bands() == 2 || b.bands() == 4;
    if (a.bands() < 3 && b.bands() >= 3) {
        const VImage grey = a.extract_band(0);
        a = aAlpha ? VImage::bandjoin({grey, grey, grey, a.extract_band(1)}) : VImage::bandjoin({grey, grey, grey});
    }
    if (!aAlpha && bAlpha)
        a = a.bandjoin_const({a.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0});
    if (a.bands() != b.bands())
        return false;
    return (a == b).min() == 255.0;
}

VImage decodedPng(const QByteArray &png, const std::atomic<bool> *cancel)
{
    const VImage decoded = VImage::new_from_buffer(png.constData(), size_t(png.size()), "");
    stopEngineWorkWhenCancelled(decoded, cancel);
    return decoded;
}

// out's PNG at its smallest (smallestPngStorage) over the chunks the engine writes
// for it, checked against the engine's own decode of out's pixels; empty where out
// is too large to search, or the search fails.
QByteArray searchedPng(const VImage &out, bool strip, bool sideBySide, const std::atomic<bool> *cancel,
                       const VImage *pixels = nullptr)
{
    if (qint64(out.width()) * out.height() > largestSearchedPngPixels)
        return QByteArray();
    const QByteArray plain = bytesOfBlob(out.pngsave_buffer(
        VImage::option()->set("compression", 0)->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))->set("strip", strip)));
    const QByteArray smallest = smallestPngStorage(plain, sideBySide, cancel);
    if (smallest.isEmpty())
        return QByteArray();
    const VImage expected = pixels ? *pixels : decodedPng(plain, cancel);
    if (samePixels(decodedPng(smallest, cancel), expected))
        return smallest;
    qCWarning(lcImageFiles) << "png: the smallest storage found changed the pixels; written as the engine writes it";
    return QByteArray();
}

} // namespace

// Pictures up to largestSearchedPngPixels are stored in the smallest way found;
// larger ones, where each try takes seconds, as the engine writes them with
// libpng's choice of filters.
QByteArray pngBytes(const VImage &out, bool strip, const EngineUse &use, const std::atomic<bool> *cancel)
{
    const QByteArray searched = searchedPng(out, strip, use.sideBySide, cancel);
    // A search stopped is no reason to encode the picture once more.
    if (searched.isEmpty() && cancel && cancel->load())
        return QByteArray();
    return !searched.isEmpty() ? searched : pngWithFilter(out, VIPS_FOREIGN_PNG_FILTER_ALL, strip);
}

// Filters do not help palette rows.
QByteArray pngPaletteBytes(const VImage &out, int quality, bool strip)
{
    return bytesOfBlob(out.pngsave_buffer(VImage::option()
                                          ->set("palette", true)
                                          ->set("Q", qBound(0, quality, 100))
                                          ->set("compression", 9)
                                          ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                          ->set("strip", strip)));
}

// libvips' palette limits the colours only by bit depth, so libimagequant chooses
// them, as libvips would (its default speed and dithering), and the picture, drawn
// in those colours, goes through the same saver as every palette, which keeps them
// as they are at full quality without dithering.
QByteArray pngFewColoursBytes(const VImage &out, int colours, int quality, bool strip,
                              const std::atomic<bool> *cancel)
{
    VImage rgba = out.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    const bool hasAlpha = rgba.bands() > 3;
    if (!hasAlpha)
        rgba = rgba.bandjoin_const({255});
    else if (rgba.bands() > 4)
        rgba = rgba.extract_band(0, VImage::option()->set("n", 4));
    // A memory image of our own, header and metadata and all, whose pixels are
    // drawn over in place.
    VipsImage *drawn = vips_image_new_memory();
    if (vips_image_write(rgba.get_image(), drawn) != 0) {
        g_object_unref(drawn);
        throw vips::VError();
    }
    const VImage picture(drawn);
    auto *pixels = static_cast<unsigned char *>(VIPS_IMAGE_ADDR(drawn, 0, 0));
    const int width = picture.width(), height = picture.height();

    const std::unique_ptr<liq_attr, QuantiserFree> attributes(liq_attr_create());
    liq_set_max_colors(attributes.get(), colours);
    liq_set_quality(attributes.get(), 0, qBound(0, quality, 100));
    constexpr int enginesDefaultSpeed = 11 - 7; // libvips' effort 7
    liq_set_speed(attributes.get(), enginesDefaultSpeed);
    if (cancel)
        liq_attr_set_progress_callback(attributes.get(), continueUnlessCancelled, const_cast<std::atomic<bool> *>(cancel));
    const std::unique_ptr<liq_image, QuantiserFree> image(liq_image_create_rgba(attributes.get(), pixels, width, height, 0));
    // What is fully transparent stays so, however few the colours.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    bool seeThrough = false;
    for (size_t alpha = 3; hasAlpha && alpha < bytes && !seeThrough; alpha += 4)
        seeThrough = pixels[alpha] == 0;
    if (image && seeThrough)
        liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0});
    liq_result *chosen = nullptr;
    if (!image || liq_image_quantize(image.get(), attributes.get(), &chosen) != LIQ_OK)
        throw vips::VError("libimagequant chose no palette");
    const std::unique_ptr<liq_result, QuantiserFree> result(chosen);
    constexpr float enginesDefaultDither = 1.0f;
    liq_set_dithering_level(result.get(), enginesDefaultDither);
    std::vector<unsigned char> indices(bytes / 4);
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        throw vips::VError("libimagequant drew no picture");
    const liq_palette *palette = liq_get_palette(result.get());
    for (size_t i = 0; i < indices.size(); ++i) {
        const liq_color &colour = palette->entries[indices[i]];
        unsigned char *pixel = pixels + 4 * i;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = colour.a;
    }
    return bytesOfBlob(picture.pngsave_buffer(VImage::option()
                                              ->set("palette", true)
                                              ->set("Q", 100)
                                              ->set("dither", 0.0)
                                              ->set("bitdepth", paletteBitDepth(colours))
                                              ->set("compression", 9)
                                              ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_NONE))
                                              ->set("strip", strip)));
}

// Each step is an evaluation of the engine's, which the stop kills: the decode,
// each encode and each encode's check.
QByteArray recodedPng(const QByteArray &png, MetadataPolicy metadata, QString *engineText,
                      const std::atomic<bool> *cancel, bool sideBySide)
{
    if (!ensureImageEngine())
        return QByteArray();
    try {
        const VImage file = VImage::new_from_buffer(png.constData(), size_t(png.size()), "",
                                                    VImage::option()->set("fail_on", VIPS_FAIL_ON_WARNING));
        stopEngineWorkWhenCancelled(file, cancel);
        const VImage source = file.copy_memory();
        VImage out = metadata == MetadataPolicy::RemoveAll ? withoutMetadata(source) : withDescriptiveMetadata(source);
        stopEngineWorkWhenCancelled(out, cancel);
        // The profile says what the pixels' values mean, and the orientation how they
        // stand: both stay with the unchanged pixels.
        if (source.get_typeof(VIPS_META_ICC_NAME)) {
            size_t length = 0;
            const void *profile = source.get_blob(VIPS_META_ICC_NAME, &length);
            vips_image_set_blob_copy(out.get_image(), VIPS_META_ICC_NAME, profile, length);
        }
        if (source.get_typeof(VIPS_META_ORIENTATION))
            out.set(VIPS_META_ORIENTATION, source.get_int(VIPS_META_ORIENTATION));
        const QByteArray searched = searchedPng(out, false, sideBySide, cancel, &source);
        if (!searched.isEmpty())
            return searched;
        if (cancel && cancel->load())
            return QByteArray();
        QByteArray best = bytesOfBlob(out.pngsave_buffer(VImage::option()
                                                         ->set("compression", 9)
                                                         ->set("filter", int(VIPS_FOREIGN_PNG_FILTER_ALL))
                                                         ->set("strip", false)));
        return best;
    } catch (const vips::VError &error) {
        reportEngineError(error, outputFormatKey(OutputFormat::Png), engineText);
        return QByteArray();
    }
}
