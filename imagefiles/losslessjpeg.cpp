#include "losslessjpeg.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "enginemessages.h"
#include "scanscripts.h"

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
    const ScanScript *script; // none: libjpeg's progressive script
    bool everySegment = false;
    // A sample's rows of blocks, written without segments, to be measured.
    JDIMENSION sampleHeight = 0;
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
    if (!recoding.script) {
        jpeg_simple_progression(&output);
    } else if (recoding.script->progressive) {
        output.scan_info = recoding.script->scans.data();
        output.num_scans = int(recoding.script->scans.size());
    }
    if (recoding.sampleHeight)
        output.image_height = recoding.sampleHeight;
    // The same headers as the source's, so that only the scans differ.
    if (recoding.everySegment) {
        output.write_JFIF_header = recoding.input->saw_JFIF_marker;
        output.write_Adobe_marker = recoding.input->saw_Adobe_marker;
    }
    jpeg_write_coefficients(&output, recoding.coefficients);
    if (recoding.sampleHeight) {
        jpeg_finish_compress(&output);
        jpeg_destroy_compress(&output);
        return true;
    }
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

// Every twelfth row of MCUs (blocks of 16 rows of pixels, in most photos) tells the
// ways apart as well as every eighth did (the sample's choice beat libjpeg's script
// on every mate photo, by 0.002% to 5.9%), for a twelfth of the time of a whole
// write; every sixteenth chose worse on three. Pictures of fewer rows are measured
// whole.
constexpr JDIMENSION sampleEvery = 12;

// Some of the picture's rows of blocks, in arrays of input's own, to write in each
// script and measure; plain C data, since it is made between setjmp and longjmp.
struct Sample
{
    jvirt_barray_ptr *coefficients;
    JDIMENSION height; // in pixels; 0: the whole picture
    double scale;      // the picture's rows of blocks over the sample's
};

Sample sampleOf(jpeg_decompress_struct *input, jvirt_barray_ptr *coefficients)
{
    const JDIMENSION mcuHeight = JDIMENSION(input->max_v_samp_factor) * DCTSIZE;
    const JDIMENSION mcuRows = (input->image_height + mcuHeight - 1) / mcuHeight;
    if (mcuRows < 3 * sampleEvery)
        return {coefficients, 0, 1.0};
    // The last row, which may be cut short, is left out.
    const JDIMENSION rows = (mcuRows - 1) / sampleEvery;
    const auto common = reinterpret_cast<j_common_ptr>(input);
    const int components = input->num_components;
    auto *arrays = static_cast<jvirt_barray_ptr *>(
        (*input->mem->alloc_small)(common, JPOOL_IMAGE, sizeof(jvirt_barray_ptr) * size_t(components)));
    const auto widthOf = [](const jpeg_component_info &component) {
        const JDIMENSION across = JDIMENSION(component.h_samp_factor);
        return (component.width_in_blocks + across - 1) / across * across;
    };
    for (int c = 0; c < components; ++c) {
        const jpeg_component_info &component = input->comp_info[c];
        arrays[c] = (*input->mem->request_virt_barray)(common, JPOOL_IMAGE, FALSE, widthOf(component),
                                                       rows * JDIMENSION(component.v_samp_factor),
                                                       JDIMENSION(component.v_samp_factor));
    }
    (*input->mem->realize_virt_arrays)(common);
    for (int c = 0; c < components; ++c) {
        const jpeg_component_info &component = input->comp_info[c];
        const JDIMENSION down = JDIMENSION(component.v_samp_factor);
        for (JDIMENSION row = 0; row < rows; ++row) {
            for (JDIMENSION within = 0; within < down; ++within) {
                const JDIMENSION from = (sampleEvery / 2 + row * sampleEvery) * down + within;
                JBLOCKARRAY source = (*input->mem->access_virt_barray)(common, coefficients[c], from, 1, FALSE);
                JBLOCKARRAY sample = (*input->mem->access_virt_barray)(common, arrays[c], row * down + within, 1, TRUE);
                std::memcpy(sample[0], source[0], sizeof(JBLOCK) * widthOf(component));
            }
        }
    }
    return {arrays, rows * mcuHeight, double(mcuRows) / rows};
}

// The script whose scans, measured on the sample, add up to the fewest bytes; empty
// (baseline) also when a write of the sample failed, which errors then tells.
ScanScript smallestScript(jpeg_decompress_struct *input, const Sample &sample, JpegErrors *errors)
{
    ScanScriptSearch search(input->num_components);
    const QByteArray none;
    for (size_t i = 0; i < search.measuringScripts().size(); ++i) {
        unsigned char *bytes = nullptr;
        unsigned long length = 0;
        const bool written = writeCoefficients(
            {input, sample.coefficients, &none, &search.measuringScripts()[i], false, sample.height ? sample.height : input->image_height},
            &bytes, &length, errors);
        if (written)
            search.measure(i, bytes, length);
        std::free(bytes);
        if (!written)
            return {};
    }
    return search.smallest(sample.scale);
}

// How a JPEG's coefficients are coded again: in the scans that make it smallest,
// with the EXIF block given and the colour profile; or in libjpeg's progressive
// order with every segment the JPEG holds.
enum class Recode { Smallest, Progressive };

// The coding of the source's coefficients; empty on an error or a warning, with the
// library's message in errors.
QByteArray recodedCoefficients(const QByteArray &jpeg, const QByteArray &exif, Recode how, JpegErrors *errors)
{
    jpeg_decompress_struct input;
    input.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = jumpBack;
    errors->manager.emit_message = noteWarning;
    // Freed after a jump too: volatile, since setjmp may not keep it in a register.
    unsigned char *volatile written = nullptr;
    if (setjmp(errors->back)) {
        jpeg_destroy_decompress(&input);
        std::free(written);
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
    const Sample sample = everySegment || errors->warned ? Sample{} : sampleOf(&input, coefficients);
    // From here on libjpeg works only in writeCoefficients, whose own jump buffer
    // catches its errors: nothing jumps back past the script.
    const ScanScript script = sample.coefficients ? smallestScript(&input, sample, errors) : ScanScript{};
    unsigned long length = 0;
    unsigned char *bytes = nullptr;
    const bool ok = !errors->warned && !(errors->cancel && errors->cancel->load())
                    && writeCoefficients({&input, coefficients, &exif, everySegment ? nullptr : &script, everySegment},
                                         &bytes, &length, errors);
    written = bytes;
    // The coefficients hold the whole picture: nothing is left to read.
    jpeg_destroy_decompress(&input);
    if (!ok || errors->warned) {
        std::free(written);
        return QByteArray();
    }
    return takenOver(written, length);
}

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
