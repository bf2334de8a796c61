// libvips, the engine that reads, turns, colour-converts, scales and encodes images.
#ifndef FENNICK_IMAGEENGINE_H
#define FENNICK_IMAGEENGINE_H

#include <QByteArray>
#include <QStringList>

#include "outputformat.h"

// Starts the engine once for the whole process; callable from any thread, and every
// caller waits until it has started. False when it cannot start.
bool ensureImageEngine();

// Starts the engine on a thread of its own, so that the first window does not wait
// for it; the first image command does.
void startImageEngineInBackground();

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

// While one lives, the engine works each picture on one thread, and the JPEG
// encoder makes its baseline encode only, without the progressive trial: for work
// that keeps every core busy with a picture of its own, where more threads and more
// encodes only contend for the cores.
class OneEngineThreadPerPicture
{
public:
    OneEngineThreadPerPicture();
    ~OneEngineThreadPerPicture();
    OneEngineThreadPerPicture(const OneEngineThreadPerPicture &) = delete;
    OneEngineThreadPerPicture &operator=(const OneEngineThreadPerPicture &) = delete;
};

#endif
