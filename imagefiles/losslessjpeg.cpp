#include "losslessjpeg.h"

#include <QList>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>
#include <jxl/decode.h>
#include <jxl/encode.h>

#include "enginemessages.h"

namespace {

// libjpeg ends the process on an error unless told otherwise: here it jumps back
// to the call with its message. Its warnings (corrupt data, a truncated file) fail
// too, since a recoding would carry the damage on as if it were the picture.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX] = {};
    bool warned = false;
    // libjpeg calls its progress monitor row by row as it reads and writes: a set
    // cancel flag jumps back from there, as an error does.
    jpeg_progress_mgr progress{};
    const std::atomic<bool> *cancel = nullptr;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

void noteWarning(j_common_ptr info, int level)
{
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    if (level < 0 && !errors->warned) {
        errors->warned = true;
        (*info->err->format_message)(info, errors->message);
    }
}

void stopWhenCancelled(j_common_ptr info)
{
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    if (errors->cancel->load())
        std::longjmp(errors->back, 1);
}

// Gives info the progress monitor that stops it once errors' cancel flag is set.
void watchForStop(j_common_ptr info, JpegErrors *errors)
{
    if (!errors->cancel)
        return;
    errors->progress.progress_monitor = stopWhenCancelled;
    info->progress = &errors->progress;
}

bool isSegment(const jpeg_saved_marker_ptr marker, int code, const char *signature, unsigned length)
{
    return marker->marker == code && marker->data_length >= length
           && std::equal(signature, signature + length, reinterpret_cast<const char *>(marker->data));
}

// The segments a recoded JPEG keeps: libjpeg writes its own JFIF and Adobe markers
// (which say how to decode the colours), the EXIF block comes sifted, and of the
// rest only the colour profile, which says what the pixels' values mean, stays.
bool keptSegment(const jpeg_saved_marker_ptr marker)
{
    return isSegment(marker, JPEG_APP0 + 2, "ICC_PROFILE", 12);
}

// The segments libjpeg writes itself from the coefficients' parameters.
bool writtenByLibjpeg(const jpeg_saved_marker_ptr marker)
{
    return isSegment(marker, JPEG_APP0, "JFIF", 5) || isSegment(marker, JPEG_APP0 + 14, "Adobe", 5);
}

// Progressive scripts for three components (Y, Cb, Cr) besides libjpeg's own: each
// DC apart, and luma's first two AC coefficients before the rest, with and without
// successive approximation. On the mate photos re-saved by libvips at quality 75,
// libjpeg's script saves 12.5%, the smaller of these two 15.7% (quality 85: 10.3%
// and 12.5%); neither wins on every photo, so both are tried.
const jpeg_scan_info dcApartRefined[] = {
    {1, {0}, 0, 0, 0, 0},  {1, {1}, 0, 0, 0, 0},  {1, {2}, 0, 0, 0, 0},  {1, {0}, 1, 2, 0, 1},
    {1, {2}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {0}, 3, 63, 0, 1}, {1, {0}, 1, 63, 1, 0},
};
const jpeg_scan_info dcApartOnePass[] = {
    {1, {0}, 0, 0, 0, 0},  {2, {1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 2, 0, 0},
    {1, {2}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0},   {1, {0}, 3, 63, 0, 0},
};

// How the coefficients are ordered in the file: baseline, libjpeg's own
// progressive script, or one of ours.
struct ScanOrder
{
    bool progressive;
    const jpeg_scan_info *scans; // none: libjpeg's script
    int scanCount;
};

// The orders tried for a picture of that many components: the smallest is kept.
QList<ScanOrder> scanOrders(int components)
{
    if (components != 3)
        return {{false, nullptr, 0}, {true, nullptr, 0}};
    return {{false, nullptr, 0},
            {true, nullptr, 0},
            {true, dcApartRefined, int(std::size(dcApartRefined))},
            {true, dcApartOnePass, int(std::size(dcApartOnePass))}};
}

// Where a writing of the coefficients goes: libjpeg's own memory destination frees
// its buffer as it grows it and says where the new one is only at the end, so that
// after a jump back from the middle of a write (an error, a stop) the caller would
// free a freed buffer. Here *out is the buffer at every moment, freed by the caller.
struct GrowingOutput
{
    jpeg_destination_mgr manager;
    unsigned char **out;
    unsigned long *length;
};

GrowingOutput *growingOutput(j_compress_ptr output)
{
    return reinterpret_cast<GrowingOutput *>(output->dest);
}

void growTo(j_compress_ptr output, unsigned long size)
{
    GrowingOutput *destination = growingOutput(output);
    auto *grown = static_cast<unsigned char *>(std::realloc(*destination->out, size));
    if (!grown)
        ERREXIT1(output, JERR_OUT_OF_MEMORY, 0);
    const unsigned long used = *destination->length;
    *destination->out = grown;
    *destination->length = size;
    destination->manager.next_output_byte = grown + used;
    destination->manager.free_in_buffer = size - used;
}

void startOutput(j_compress_ptr output)
{
    *growingOutput(output)->length = 0;
    growTo(output, 1 << 16);
}

boolean outputFull(j_compress_ptr output)
{
    growTo(output, *growingOutput(output)->length * 2);
    return TRUE;
}

void endOutput(j_compress_ptr output)
{
    GrowingOutput *destination = growingOutput(output);
    *destination->length -= destination->manager.free_in_buffer;
}

// One writing of the coefficients, from the source held in input, in one order,
// with the segments given, or with every segment of the source. Called within the
// jump buffer of errors.
struct Recoding
{
    jpeg_decompress_struct *input;
    jvirt_barray_ptr *coefficients;
    const QByteArray *exif;
    ScanOrder order;
    bool everySegment = false;
};

// Plain C data only between setjmp and longjmp: nothing that a jump would skip
// destroying.
bool writeCoefficients(const Recoding &recoding, unsigned char **out, unsigned long *outLength, JpegErrors *errors)
{
    jpeg_compress_struct output;
    output.err = &errors->manager;
    GrowingOutput destination{{}, out, outLength};
    destination.manager.init_destination = startOutput;
    destination.manager.empty_output_buffer = outputFull;
    destination.manager.term_destination = endOutput;
    if (setjmp(errors->back)) {
        jpeg_destroy_compress(&output);
        return false;
    }
    jpeg_create_compress(&output);
    watchForStop(reinterpret_cast<j_common_ptr>(&output), errors);
    output.dest = &destination.manager;
    jpeg_copy_critical_parameters(recoding.input, &output);
    output.optimize_coding = TRUE;
    output.restart_interval = 0;
    output.restart_in_rows = 0;
    if (recoding.order.scans) {
        output.scan_info = recoding.order.scans;
        output.num_scans = recoding.order.scanCount;
    } else if (recoding.order.progressive) {
        jpeg_simple_progression(&output);
    }
    // The same headers as the source's, so that only the scans differ.
    if (recoding.everySegment) {
        output.write_JFIF_header = recoding.input->saw_JFIF_marker;
        output.write_Adobe_marker = recoding.input->saw_Adobe_marker;
    }
    jpeg_write_coefficients(&output, recoding.coefficients);
    if (!recoding.exif->isEmpty()) {
        jpeg_write_marker(&output, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(recoding.exif->constData()),
                          unsigned(recoding.exif->size()));
    }
    for (jpeg_saved_marker_ptr marker = recoding.input->marker_list; marker; marker = marker->next) {
        if (recoding.everySegment ? !writtenByLibjpeg(marker) : keptSegment(marker))
            jpeg_write_marker(&output, marker->marker, marker->data, marker->data_length);
    }
    jpeg_finish_compress(&output);
    jpeg_destroy_compress(&output);
    return true;
}

QByteArray takenOver(unsigned char *bytes, unsigned long length)
{
    QByteArray taken(reinterpret_cast<const char *>(bytes), qsizetype(length));
    std::free(bytes);
    return taken;
}

// How a JPEG's coefficients are coded again: in every order that may be smallest,
// with the EXIF block given and the colour profile; or in libjpeg's progressive
// order with every segment the JPEG holds.
enum class Recode { Smallest, Progressive };

// The coding of the source's coefficients, the smallest of the orders tried; empty
// on an error or a warning, with the library's message in errors.
QByteArray recodedCoefficients(const QByteArray &jpeg, const QByteArray &exif, Recode how, JpegErrors *errors)
{
    jpeg_decompress_struct input;
    input.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = jumpBack;
    errors->manager.emit_message = noteWarning;
    // Freed after a jump too: volatile, since setjmp may not keep it in a register.
    unsigned char *volatile smallest = nullptr;
    if (setjmp(errors->back)) {
        jpeg_destroy_decompress(&input);
        std::free(smallest);
        return QByteArray();
    }
    jpeg_create_decompress(&input);
    watchForStop(reinterpret_cast<j_common_ptr>(&input), errors);
    jpeg_mem_src(&input, reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    const bool everySegment = how == Recode::Progressive;
    if (everySegment) {
        jpeg_save_markers(&input, JPEG_COM, 0xFFFF);
        for (int app = 0; app < 16; ++app)
            jpeg_save_markers(&input, JPEG_APP0 + app, 0xFFFF);
    } else {
        jpeg_save_markers(&input, JPEG_APP0 + 2, 0xFFFF);
    }
    jpeg_read_header(&input, TRUE);
    jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&input);
    const QList<ScanOrder> orders = everySegment ? QList<ScanOrder>{{true, nullptr, 0}} : scanOrders(input.num_components);
    unsigned long smallestLength = 0;
    bool written = !errors->warned;
    for (const ScanOrder &order : orders) {
        unsigned char *bytes = nullptr;
        unsigned long length = 0;
        written = written
                  && writeCoefficients({&input, coefficients, &exif, order, everySegment}, &bytes, &length, errors);
        if (!written || (smallest && length >= smallestLength)) {
            std::free(bytes);
            continue;
        }
        std::free(smallest);
        smallest = bytes;
        smallestLength = length;
    }
    // The coefficients hold the whole picture: nothing is left to read.
    jpeg_destroy_decompress(&input);
    if (!written || errors->warned) {
        std::free(smallest);
        return QByteArray();
    }
    return takenOver(smallest, smallestLength);
}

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

QByteArray recodedJpeg(const QByteArray &jpeg, MetadataPolicy metadata, QString *engineText,
                       const std::atomic<bool> *cancel)
{
    if (!jpeg.startsWith("\xff\xd8"))
        return QByteArray();
    QByteArray exif = siftedExifBlock(jpeg, metadata);
    // A JPEG segment holds at most 65533 bytes.
    if (exif.size() > 65533)
        exif.clear();
    JpegErrors errors;
    errors.cancel = cancel;
    const QByteArray recoded = recodedCoefficients(jpeg, exif, Recode::Smallest, &errors);
    if (recoded.isEmpty() && !(cancel && cancel->load())) {
        const QString text = QStringLiteral("libjpeg: ") + QString::fromLocal8Bit(errors.message);
        qCWarning(lcImageFiles).noquote() << "jpeg recoding:" << text;
        if (engineText)
            *engineText = text;
    }
    return recoded;
}

QByteArray progressiveJpeg(const QByteArray &jpeg)
{
    JpegErrors errors;
    const QByteArray progressive = recodedCoefficients(jpeg, QByteArray(), Recode::Progressive, &errors);
    if (progressive.isEmpty())
        qCWarning(lcImageFiles).noquote() << "jpeg recoding: libjpeg:" << errors.message;
    return progressive;
}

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
