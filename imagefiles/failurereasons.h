// The reasons the program gives when it cannot read or write a file, in plain words
// made from the system's error or the engine's.
#ifndef FENNICK_FAILUREREASONS_H
#define FENNICK_FAILUREREASONS_H

#include <QString>

// Why a file could not be read, or read only in part.
enum class ReadProblem {
    None,
    Gone,
    // Named by text that stands for bytes that are no valid UTF-8: the file is there
    // under those bytes, but its name, as text, names no file.
    NameNotText,
    NotPermitted,
    NotAFile,
    NotAnImage,
    // Truncated or corrupt data: at most part of the picture could be read.
    Damaged,
    TooLarge,
    EngineMissing,
    // Refused for what it holds: a drawing, a decompression bomb.
    Refused,
    // Stopped on request before it was read.
    Cancelled,
    // Any other error of the system's, told in its own words.
    Other,
};

// The read problem that a system error number names when opening a file.
ReadProblem readProblemForError(int errorNumber);

// The reason for a read problem, such as "the file is damaged"; where the file is
// the original a save reads again, "the original is damaged". errorNumber words
// ReadProblem::Other, in the system's words; without one (0), "it could not be read".
QString readProblemText(ReadProblem problem, bool original, int errorNumber = 0);
// The same as a word for scripts, never translated: "gone", "not-permitted",
// "not-a-file", "not-an-image", "damaged", "too-large", "engine-missing", "refused",
// "cancelled", "unreadable"; empty for ReadProblem::None.
QString readProblemKey(ReadProblem problem);

// Why a file could not be written, from the system's error number: "the disk is
// full", "you may not write in this folder" and so on.
QString writeProblemText(int errorNumber);

// A picture beyond what a file in the format named formatName can hold, or beyond
// the memory the program gives a picture.
QString tooLargeToSaveText(const QString &formatName);
// An encode in the format named formatName would need memoryBytes, beyond the
// program's limit.
QString tooLargeToEncodeText(const QString &formatName, qint64 memoryBytes);
// The file size of a picture of pixels is not counted in the format named
// formatName, whose encoder would take more memory than the program gives it beyond
// limitPixels: "AVIF: too large to estimate (150 MP; limit 95 MP)".
QString tooLargeToEstimateText(const QString &formatName, qint64 pixels, qint64 limitPixels);
// The file size is not counted in that format for reason: "WebP: cannot estimate: the
// original is gone".
QString cannotEstimateText(const QString &formatName, const QString &reason);
// The engine could not encode a picture it had read.
QString encodingProblemText();
// A JPEG whose colour profile cannot be read, which JPEG XL must carry to rebuild it.
QString damagedColourProfileText();
// A lossless save whose file would be no smaller than its original.
QString alreadySmallestText();
// A lossless save of a file that is neither a JPEG nor a PNG.
QString losslessOnlyJpegAndPngText();

#endif
