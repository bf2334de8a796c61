#include "webpcontainer.h"

#include <memory>

#include <webp/mux.h>

#include "vipsapi.h"

using vips::VImage;

namespace {

// The effort, timed at 600 by 450 on a loaded two-core machine (medians, alternated):
// a quality step's figure must come within 150 ms, and the file is written at the
// same effort as its figure. 4 is libwebp's own default, 67 ms; 6 saves 2.5% for
// 1.5 times as long.
constexpr int webpEffort = 4;

struct MuxDelete
{
    void operator()(WebPMux *mux) const { WebPMuxDelete(mux); }
};

// The file the muxer assembles, copied out of the muxer's own buffer, which is freed.
QByteArray assembled(WebPMux *mux)
{
    WebPData file;
    WebPDataInit(&file);
    const WebPMuxError error = WebPMuxAssemble(mux, &file);
    const QByteArray bytes = error == WEBP_MUX_OK
                                 ? QByteArray(reinterpret_cast<const char *>(file.bytes), qsizetype(file.size))
                                 : QByteArray();
    WebPDataClear(&file);
    if (error != WEBP_MUX_OK)
        throw vips::VError("libwebpmux could not assemble the WebP file");
    return bytes;
}

// This libvips' WebP saver writes an EXIF chunk (resolution, orientation) even when
// told to strip, and starts the chunk with JPEG's "Exif\0\0" header, which WebP's
// has not (readers call it improper). Stripped, the chunk is taken out, and the
// muxer leaves out the extended header's flag for it, and the extended header
// itself when nothing else needs it; kept, the chunk loses JPEG's header.
QByteArray withWebpExifMended(const QByteArray &webp, bool strip)
{
    // The muxer refers to webp's bytes rather than copying them: webp outlives it.
    const WebPData file{reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size())};
    const std::unique_ptr<WebPMux, MuxDelete> mux(WebPMuxCreate(&file, 0));
    if (!mux)
        throw vips::VError("libwebpmux could not read the engine's WebP file");
    WebPData exif;
    if (WebPMuxGetChunk(mux.get(), "EXIF", &exif) != WEBP_MUX_OK)
        return webp;
    if (strip) {
        WebPMuxDeleteChunk(mux.get(), "EXIF");
        return assembled(mux.get());
    }
    static const QByteArray jpegExifHeader("Exif\0\0", 6);
    if (!QByteArray::fromRawData(reinterpret_cast<const char *>(exif.bytes), qsizetype(exif.size))
             .startsWith(jpegExifHeader))
        return webp;
    // Still within webp's bytes, which the chunk read pointed into.
    const WebPData tiff{exif.bytes + jpegExifHeader.size(), exif.size - size_t(jpegExifHeader.size())};
    if (WebPMuxSetChunk(mux.get(), "EXIF", &tiff, 0) != WEBP_MUX_OK)
        throw vips::VError("libwebpmux could not replace the EXIF chunk");
    return assembled(mux.get());
}

} // namespace

QByteArray webpBytes(const VImage &out, int quality, bool strip)
{
    const QByteArray webp = bytesOfBlob(out.webpsave_buffer(VImage::option()
                                                            ->set("Q", qBound(0, quality, 100))
                                                            ->set("effort", webpEffort)
                                                            ->set("strip", strip)));
    return withWebpExifMended(webp, strip);
}
