// Save Losslessly: a file's own picture coded again, its pixels never changed.
#ifndef FENNICK_LOSSLESSSAVE_H
#define FENNICK_LOSSLESSSAVE_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "encoding.h"
#include "imageengine.h"
#include "outputformat.h"
#include "savesteps.h"

// What a lossless save of one file makes.
struct LosslessBytes
{
    QByteArray bytes; // empty when it cannot be made, with the reason in result
    OutputFormat format = OutputFormat::Jpeg;
    SaveResult result;
    // A JPEG XL that rebuilds the original without the location its EXIF block held.
    bool withoutLocation = false;
};

// The file at source coded again without a pixel changed, at its own size: a JPEG
// from its coefficients (asJpegXl: the JPEG XL that rebuilds the original JPEG, byte
// for byte, with only the segments metadata takes out taken out: jpegsegments.h), a
// PNG at its smallest. Another kind of file is refused with the reason. Once cancel,
// when given, is set, it stops soon, Cancelled; the flag must outlive the call. A
// recode that would need more than memoryBudget is refused before it starts. A PNG's
// trials run side by side where use allows.
LosslessBytes losslessBytes(const QString &source, MetadataPolicy metadata, bool asJpegXl = false,
                            const std::atomic<bool> *cancel = nullptr,
                            qint64 memoryBudget = programMemoryBudget, const EngineUse &use = {});

#endif
