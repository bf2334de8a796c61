// The steps every save shares: reading a file at a size, encoding a picture with the
// reason when it cannot be, and writing the bytes in place; and what a save did.
#ifndef FENNICK_SAVESTEPS_H
#define FENNICK_SAVESTEPS_H

#include <QByteArray>
#include <QSize>
#include <QString>

#include <atomic>

#include "encoding.h"
#include "imageengine.h"
#include "imagefile.h"
#include "outputgate.h"
#include "outputformat.h"
#include "scaledpicture.h"
#include "scaling.h"
#include "shaping.h"

// Gives the turn, size and shape wanted for an image of the given upright size.
using ShapeFor = std::function<PictureShape(QSize uprightSize)>;

// Stopping work: the saves take an optional cancel flag. Once it is set, from any
// thread, their reading stops soon and they fail, writing nothing; the flag must
// outlive the call.

// What a save did: the picture it wrote, or why it wrote nothing.
struct SaveResult
{
    // EncodeFailed: the picture could not be made into a file of the format (too
    // large for it, or the encoder failed). WriteFailed: the file could not be
    // written. DoesNotFit: Save Under Size found nothing within the limit.
    // Cancelled: the user stopped it; nothing was written. NotSmaller: the new file
    // was no smaller than the original, which stays as small as it gets.
    enum class Outcome { Saved, SourceUnreadable, EncodeFailed, WriteFailed, DoesNotFit, Cancelled, NotSmaller };
    Outcome outcome = Outcome::WriteFailed;
    QSize size;      // of the picture written
    qint64 bytes = 0;
    QString failure; // why not, for the user
    QString detail;  // the image engine's own words, when they tell more
    // Why not as a word for scripts, where the outcome alone does not say:
    // readProblemKey()'s words, or "too-large" for a picture no file of the format holds.
    QString reasonKey;
    // For SourceUnreadable: what was wrong with the file, which failure words for
    // the original a save read again.
    ReadProblem readProblem = ReadProblem::None;
};

// Whether file can be saved at target in format; if not, why, in result. A size that
// cannot be written is told apart from a file that cannot be read, and nothing is
// decoded for it.
bool canSaveAt(const ImageFile &file, QSize target, OutputFormat format, SaveResult *result);
// Whether a picture of size can be saved in format; if not, why, in result.
bool canSaveSize(QSize size, OutputFormat format, SaveResult *result);

// That file could not be read, in result: Cancelled when its cancel flag stopped it.
void failedToRead(const ImageFile &file, SaveResult *result);

// The memory an encode of a picture of size in format needs, as the budget counts it.
qint64 encodeCost(OutputFormat format, QSize size);
// Whether file's read at target, then an encode needing encodeBytes, fits the memory
// budget use gives; if not, why, in result.
bool affordsRead(ImageFile &file, QSize target, qint64 encodeBytes, const EngineUse &use, SaveResult *result);

// The file at source read at the size targetFor gives for its upright size, to be
// saved in format, on the threads use allows; null, with the reason in result, when
// it cannot be, or when the read and the encode would need more memory than use's
// budget.
ScaledPicture readScaledPicture(const QString &source, const TargetSize &targetFor, OutputFormat format,
                                SaveResult *result, const std::atomic<bool> *cancel = nullptr,
                                const EngineUse &use = {});
// The same, turned, scaled and shaped as shapeFor says.
ScaledPicture readShapedPicture(const QString &source, const ShapeFor &shapeFor, OutputFormat format,
                                SaveResult *result, const std::atomic<bool> *cancel = nullptr,
                                const EngineUse &use = {});

// The bytes of picture in format, with at most colours colours for PNG with reduced
// colours; empty, with the reason in result, when it cannot be encoded.
QByteArray encodedPicture(const ScaledPicture &picture, OutputFormat format, int quality, MetadataPolicy metadata,
                          SaveResult *result, const std::atomic<bool> *cancel = nullptr, const EngineUse &use = {},
                          int colours = mostPaletteColours);

// Writes the request's bytes, of a picture of size, to destination through the gate
// (outputgate.h), replacing it only once they are all written. A new file larger
// than its original by IfNotSmaller::RefuseLarger is DoesNotFit, with its bytes.
SaveResult writeBytes(const GateRequest &request, QSize size, const QString &destination);

#endif
