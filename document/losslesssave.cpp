/*
 * Codes one JPEG or PNG again without loss and hands the new bytes back in memory, writing nothing
 * itself. The file goes through ImageFile first, which settles whether it can be read, fits and
 * keeps within the memory budget; only then are its raw bytes read whole and passed to a coder
 * picked by their opening signature. An empty byte array stands for failure, and the result
 * carries the outcome that goes with it.
 */
#include "losslesssave.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include "encodememory.h"
#include "failurereasons.h"
#include "formatpolicy.h"
#include "imagefile.h"
#include "jpegsegments.h"
#include "jpegxltranscode.h"
#include "losslessjpeg.h"

namespace {

// A JPEG is recoded from its coefficients, all held at once; a PNG from its whole
// picture.
qint64 losslessMemoryBytes(const ImageFile &file, bool asJpegXl)
{
    // A coefficient size above zero marks a JPEG here; at zero the cost is reading the picture
    // plus encoding it as a PNG.
    if (file.jpegCoefficientBytes() > 0)
        return losslessJpegMemoryBytes(file.jpegCoefficientBytes(), asJpegXl);
    return file.readMemoryBytes(true) + encodeMemoryBytes(OutputFormat::Png, file.uprightSize());
}

} // namespace

LosslessBytes losslessBytes(const QString &source, MetadataPolicy metadata, bool asJpegXl,
                            const std::atomic<bool> *cancel, qint64 memoryBudget, const EngineUse &use)
{
    LosslessBytes made;
    // The file is looked at as every read looks at one first: a file that is gone,
    // damaged or a decompression bomb is refused for that.
    ImageFile file(source, cancel);
    if (!file.isReadable()) {
        failedToRead(file, &made.result);
        return made;
    }
    made.result.size = file.uprightSize();
    if (!fitsInMemory(file.uprightSize())) {
        made.result.outcome = SaveResult::Outcome::SourceUnreadable;
        made.result.failure = readProblemText(ReadProblem::TooLarge, true);
        made.result.reasonKey = readProblemKey(ReadProblem::TooLarge);
        return made;
    }
    // The picture a PNG's recode holds is its own, which any read of it holds.
    const qint64 fileCost = file.jpegCoefficientBytes() > 0 ? losslessMemoryBytes(file, asJpegXl) : file.decodingBytes(true);
    // For a JPEG the two figures are equal. For a PNG the first is its decoding alone, the second
    // its reading and encoding together.
    if (!file.affords(fileCost, losslessMemoryBytes(file, asJpegXl), memoryBudget)) {
        failedToRead(file, &made.result);
        return made;
    }
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        made.result.outcome = SaveResult::Outcome::SourceUnreadable;
        // Copied before the text calls, which could change errno before the key is looked up.
        const int error = errno;
        made.result.failure = readProblemText(readProblemForError(error), true, error);
        made.result.reasonKey = readProblemKey(readProblemForError(error));
        return made;
    }
    const QByteArray original = input.readAll();
    bool damagedProfile = false;
    if (original.startsWith("\xff\xd8\xff")) {
        if (asJpegXl) {
            made.format = OutputFormat::JpegXl;
            // The metadata rules run first, so the JPEG XL rebuilds the JPEG they leave and not
            // the file as read.
            const RuledJpeg ruled = jpegUnderMetadataRules(original, metadata);
            made.withoutLocation = ruled.locationRemoved;
            made.bytes = jpegXlOfJpeg(ruled.bytes, &made.result.detail, cancel, &damagedProfile);
        } else {
            made.format = OutputFormat::Jpeg;
            made.bytes = recodedJpeg(original, metadata, &made.result.detail, cancel);
        }
    } else if (original.startsWith("\x89PNG\r\n\x1a\n")) {
        made.format = OutputFormat::Png;
        made.bytes = recodedPng(original, metadata, &made.result.detail, cancel, use.sideBySide);
    } else {
        made.result.outcome = SaveResult::Outcome::EncodeFailed;
        made.result.failure = losslessOnlyJpegAndPngText();
        made.result.reasonKey = QStringLiteral("not-jpeg-or-png");
        return made;
    }
    // Asked before the general failure, since an empty result alone does not tell the two apart.
    // Bytes finished before the flag was set are still reported as saved.
    if (made.bytes.isEmpty() && cancel && cancel->load()) {
        made.result.outcome = SaveResult::Outcome::Cancelled;
        return made;
    }
    if (made.bytes.isEmpty()) {
        made.result.outcome = SaveResult::Outcome::EncodeFailed;
        // Only the JPEG XL branch can set damagedProfile, so a failed JPEG or PNG recode gets the
        // general text.
        made.result.failure = damagedProfile ? damagedColourProfileText() : encodingProblemText();
        return made;
    }
    made.result.outcome = SaveResult::Outcome::Saved;
    made.result.bytes = made.bytes.size();
    return made;
}
