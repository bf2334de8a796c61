// libvips, the engine that reads, turns, colour-converts, scales and encodes images.
#ifndef FENNICK_IMAGEENGINE_H
#define FENNICK_IMAGEENGINE_H

#include <QByteArray>
#include <QStringList>

#include <atomic>

#include "formatpolicy.h"
#include "outputformat.h"

namespace vips {
class VImage;
}

// Starts the engine once for the whole process; callable from any thread, and every
// caller waits until it has started, and gives back the engine's state for its
// thread as that thread ends. False when it cannot start.
bool ensureImageEngine();

// Starts the engine on a worker thread, so that the first window does not wait for
// it; the first image command does.
void startImageEngineInBackground();

// Scales a picture to one row, which compiles the engine's vector code, and checks
// that the compile went through this program's lock where liborc needs one
// (vectorcode.h). If it did not, the engine's vector code is turned off, which the
// log says under lcImageFiles. True when the vector code may stay on. The engine runs
// this as it starts.
bool checkVectorCodeLock();

// Called on a thread the program made, before it works with the engine: when the
// thread ends, the engine's state for it (its buffers) is released, as the engine
// asks of threads it did not make itself.
void releaseEngineStateWhenThreadEnds();

// Loads the engine's module for the format a file's first bytes show, if it has one:
// HEIF and AVIF, JPEG XL.
void loadModulesFor(const QByteArray &firstBytes);

// Loads the engine's module that writes format, if it needs one: AVIF, JPEG XL.
void loadModulesToWrite(OutputFormat format);

// The formats this program cannot work without that the engine is missing, as
// texts such as "reading gif"; empty when all are there.
QStringList missingImageFormats();

// How much of the machine the engine may use for one picture's read or encode: it
// travels with each call, since work on other threads may want otherwise at the
// same time.
struct EngineUse
{
    // The threads that evaluate the picture; 0 for the engine's default, one a core.
    int threads = 0;
    // Whether a JPEG of up to 2 megapixels is also coded progressive, from the
    // baseline's coefficients, and the smaller kept.
    bool progressiveTrial = true;
    // Whether a second encode may run beside this one on another core: a PNG's second
    // filter, Save Under Size's next setting. Without, they run one after the other.
    bool sideBySide = true;
    // Whether a picture read is left to be read as the encoder takes it, without a
    // copy of it held in between: for a picture encoded once. A damaged file then
    // fails in the encode, not in the read.
    bool streamed = false;
    // The most memory the read and the encode after it may need together: more is
    // refused before either starts.
    qint64 memoryBudget = programMemoryBudget;
};

// For work that keeps every core busy with a picture of its own (Save Many): more
// threads and more encodes there only contend for the cores. A progressive trial
// costs about 2.7 ms a file at 600 by 450, a sixth of a small photo's processor
// time, for files 2% smaller on average (at most 6.6%, mate-backgrounds).
constexpr EngineUse oneCorePerPicture{1, false, false};

// Makes the engine evaluate image on at most threads threads; nothing for 0.
void limitEngineThreads(const vips::VImage &image, int threads);

// Makes the engine stop evaluating image, failing, soon after *cancel is set, from
// any thread; nothing when cancel is null. Give it an image of this evaluation's
// own (a copy() is cheap), since the engine's stop stays with the image.
void stopEngineWorkWhenCancelled(const vips::VImage &image, const std::atomic<bool> *cancel);

#endif
