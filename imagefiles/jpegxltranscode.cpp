#include "jpegxltranscode.h"

#include <memory>

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <lcms2.h>

#include "enginemessages.h"
#include "jpegsegments.h"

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

// libjxl reads a JPEG's colour profile with lcms2, and on a damaged one writes
// lcms2's words and its own trace to the terminal, where no call of its sends
// them elsewhere. The profile is read here first, as libjxl reads it, lcms2's words
// going to the log: a damaged one never reaches libjxl.
bool readableColourProfile(const QByteArray &profile, QString *engineText)
{
    if (profile.isEmpty())
        return true;
    QString words;
    const cmsContext context = cmsCreateContext(nullptr, &words);
    if (!context)
        return true;
    cmsSetLogErrorHandlerTHR(context, [](cmsContext from, cmsUInt32Number code, const char *text) {
        auto *said = static_cast<QString *>(cmsGetContextUserData(from));
        if (said->isEmpty())
            *said = QStringLiteral("lcms2 error %1: %2").arg(code).arg(QString::fromLocal8Bit(text));
    });
    const cmsHPROFILE opened = cmsOpenProfileFromMemTHR(context, profile.constData(), cmsUInt32Number(profile.size()));
    if (opened)
        cmsCloseProfile(opened);
    cmsDeleteContext(context);
    if (opened)
        return true;
    const QString text = QStringLiteral("colour profile: ") + (words.isEmpty() ? QStringLiteral("unreadable") : words);
    qCWarning(lcImageFiles).noquote() << "jpeg xl transcoding:" << text;
    if (engineText)
        *engineText = text;
    return false;
}

} // namespace

// libjxl's encoder cannot be stopped on the way: a parallel runner that refused
// its work would end the process, since libjxl checks some runs with an abort. The
// flag is looked at between the steps: taking the JPEG, encoding, rebuilding it.
QByteArray jpegXlOfJpeg(const QByteArray &jpeg, QString *engineText, const std::atomic<bool> *cancel,
                        bool *damagedProfile)
{
    const auto stopped = [cancel] { return cancel && cancel->load(); };
    if (stopped())
        return QByteArray();
    if (!readableColourProfile(jpegColourProfile(jpeg), engineText)) {
        if (damagedProfile)
            *damagedProfile = true;
        return QByteArray();
    }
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
