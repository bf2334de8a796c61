#include "jpegxltranscode.h"

#include <memory>

#include <jxl/decode.h>
#include <jxl/encode.h>

#include "enginemessages.h"

namespace {

struct JxlEncoderRelease
{
    void operator()(JxlEncoder *encoder) const { JxlEncoderDestroy(encoder); }
};
struct JxlDecoderRelease
{
    void operator()(JxlDecoder *decoder) const { JxlDecoderDestroy(decoder); }
};

// libjxl's default effort: transcoding a 24-megapixel JPEG takes about a second.
constexpr int transcodingEffort = 7;

} // namespace

// libjxl's encoder cannot be stopped on the way: a parallel runner that refused
// its work would end the process, since libjxl checks some runs with an abort. The
// flag is looked at between the steps: taking the JPEG, encoding, rebuilding it.
QByteArray jpegXlOfJpeg(const QByteArray &jpeg, QString *engineText, const std::atomic<bool> *cancel)
{
    const auto stopped = [cancel] { return cancel && cancel->load(); };
    if (stopped())
        return QByteArray();
    const auto failed = [&](const char *what) {
        const QString text = QStringLiteral("libjxl: ") + QString::fromLatin1(what);
        qCWarning(lcImageFiles).noquote() << "jpeg xl transcoding:" << text;
        if (engineText)
            *engineText = text;
        return QByteArray();
    };
    const std::unique_ptr<JxlEncoder, JxlEncoderRelease> encoder(JxlEncoderCreate(nullptr));
    if (!encoder)
        return failed("no encoder");
    if (JxlEncoderUseContainer(encoder.get(), JXL_TRUE) != JXL_ENC_SUCCESS
        || JxlEncoderStoreJPEGMetadata(encoder.get(), JXL_TRUE) != JXL_ENC_SUCCESS)
        return failed("cannot keep the JPEG's reconstruction data");
    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, transcodingEffort);
    if (JxlEncoderAddJPEGFrame(settings, reinterpret_cast<const uint8_t *>(jpeg.constData()), size_t(jpeg.size()))
        != JXL_ENC_SUCCESS)
        return failed("cannot take this JPEG");
    JxlEncoderCloseInput(encoder.get());
    if (stopped())
        return QByteArray();
    QByteArray out(qsizetype(jpeg.size() / 2 + 4096), Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        auto *next = reinterpret_cast<uint8_t *>(out.data() + used);
        size_t available = size_t(out.size() - used);
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        used = out.size() - qsizetype(available);
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return failed("cannot encode this JPEG");
        out.resize(out.size() * 2);
    }
    out.resize(used);
    if (stopped())
        return QByteArray();
    // Written only when it gives back the very bytes it was made from.
    if (jpegFromJpegXl(out) != jpeg)
        return failed("the JPEG rebuilt from it differs");
    return out;
}

QByteArray jpegFromJpegXl(const QByteArray &jxl)
{
    const std::unique_ptr<JxlDecoder, JxlDecoderRelease> decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE)
                        != JXL_DEC_SUCCESS)
        return QByteArray();
    JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(jxl.constData()), size_t(jxl.size()));
    JxlDecoderCloseInput(decoder.get());
    QByteArray jpeg;
    bool reconstructing = false;
    qsizetype written = 0;
    // The buffer given always runs to the end of jpeg: what it left unused is at the end.
    const auto release = [&] {
        written = jpeg.size() - qsizetype(JxlDecoderReleaseJPEGBuffer(decoder.get()));
    };
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_JPEG_RECONSTRUCTION:
            reconstructing = true;
            jpeg.resize(qMax<qsizetype>(jxl.size() * 2, 65536));
            JxlDecoderSetJPEGBuffer(decoder.get(), reinterpret_cast<uint8_t *>(jpeg.data()), size_t(jpeg.size()));
            break;
        case JXL_DEC_JPEG_NEED_MORE_OUTPUT:
            release();
            jpeg.resize(jpeg.size() * 2);
            JxlDecoderSetJPEGBuffer(decoder.get(), reinterpret_cast<uint8_t *>(jpeg.data() + written),
                                    size_t(jpeg.size() - written));
            break;
        case JXL_DEC_FULL_IMAGE:
        case JXL_DEC_SUCCESS:
            if (!reconstructing)
                return QByteArray();
            release();
            jpeg.resize(written);
            return jpeg;
        default:
            return QByteArray();
        }
    }
}
