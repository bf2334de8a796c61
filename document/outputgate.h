// The one way an image file leaves Fennick: every save's bytes end here, where the
// never-larger rule, the metadata rules of a copied original, the original's date and
// the mark of a file Fennick made are applied, and the file is written safely.
#ifndef FENNICK_OUTPUTGATE_H
#define FENNICK_OUTPUTGATE_H

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <memory>

#include "atomicwrite.h"
#include "encoding.h"

// Each file the gate writes is told here, at debug level, with its path.
Q_DECLARE_LOGGING_CATEGORY(lcOutputGate)

// What a save does when its new file is no smaller than its original.
enum class IfNotSmaller {
    WriteIt,          // the user asked for this file, or for a picture enlarged
    RefuseLarger,     // nothing when larger: the window asks first
    RefuseNotSmaller, // nothing: it is already as small as it gets (Save Losslessly)
    CopyOriginal,     // the original under the metadata rules instead (a batch)
    Skip,             // nothing (a batch)
};

struct GateRequest
{
    QByteArray bytes; // the new file, encoded under metadata
    QString suffix;   // its extension
    // The file it was made from, as it can be read, and that file's extension and
    // size when the batch listed it (-1: as it is now); empty for a pasted picture.
    QString original;
    QString originalSuffix;
    qint64 originalBytes = -1;
    MetadataPolicy metadata = MetadataPolicy::KeepDescriptive;
    // Dated as the original was last modified, or as now.
    bool keepDate = true;
    IfNotSmaller ifNotSmaller = IfNotSmaller::WriteIt;
};

// What the gate lets out for a request: made by gatedBytes() alone, so that only
// what it let out reaches writeGated().
class GatedBytes
{
public:
    enum class Kind {
        NewFile,
        // The new file was no smaller: the original, its metadata sifted.
        SiftedOriginal,
        // The new file was no smaller, but the original's metadata cannot be taken
        // out of it without coding it again: the new file.
        NewFileForCopy,
        Larger,       // by RefuseLarger: nothing
        NotSmaller,   // by RefuseNotSmaller or Skip: nothing
        OriginalGone, // the original to copy is gone or changed: nothing
    };
    Kind kind = Kind::NewFile;
    QByteArray bytes; // empty when nothing is to be written
    QString suffix;
    QString datedAs;

private:
    GatedBytes() = default;
    friend GatedBytes gatedBytes(const GateRequest &request);
};

// What a request lets out, written nowhere yet: what the window asks before it
// asks where to save.
GatedBytes gatedBytes(const GateRequest &request);

// Where the gate writes: over destination, replacing it atomically; or, when
// destination is empty, into folder under a temporary name, for the caller to name
// (see WaitingFile).
struct GatePlace
{
    QString destination;
    QString folder;
};

struct GateOutcome
{
    bool written = false;
    int error = 0; // the system's error number of a failed write
    std::unique_ptr<WaitingFile> waiting; // for GatePlace::folder
};

// The one function that writes an image file: what gatedBytes() let out, at place,
// dated and marked. Nothing is written when it let nothing out.
GateOutcome writeGated(const GatedBytes &gated, const GatePlace &place);

#endif
