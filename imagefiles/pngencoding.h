// PNG files: lossless in the leanest storage found, with a palette, with reduced colours, and a PNG made smaller.
#ifndef FENNICK_PNGENCODING_H
#define FENNICK_PNGENCODING_H

#include <QByteArray>
#include <QString>

#include <atomic>

#include "imageengine.h"
#include "metadatapolicy.h"

namespace vips {
class VImage;
}

// A lossless PNG of out in the fewest bytes found (smallestPngStorage), its trials
// side by side where use allows; metadata stripped when strip is set. Throws the
// engine's error type when the encoder fails, as the other calls taking a
// vips::VImage do; stops soon after cancel, when given, is set.
QByteArray pngBytes(const vips::VImage &out, bool strip, const EngineUse &use,
                    const std::atomic<bool> *cancel = nullptr);

// A PNG of out with up to 256 colours chosen for it (libimagequant in the engine),
// at the quality given on its 0 to 100 scale.
QByteArray pngPaletteBytes(const vips::VImage &out, int quality, bool strip);

// A PNG of out with at most colours colours (below 256) chosen for it at the
// quality given, fully transparent pixels kept so; stops, failing, soon after
// cancel, when given, is set.
QByteArray pngFewColoursBytes(const vips::VImage &out, int colours, int quality, bool strip,
                              const std::atomic<bool> *cancel);

// The smallest lossless PNG of the PNG file png found, its pixels and colour profile
// unchanged (smallestPngStorage, its trials side by side when sideBySide is set);
// metadata as the policy allows. Empty when png cannot be read. Stops, empty, soon
// after cancel, when given, is set: the set flag tells the caller it stopped, as with
// the other encodes.
QByteArray recodedPng(const QByteArray &png, MetadataPolicy metadata, QString *engineText = nullptr,
                      const std::atomic<bool> *cancel = nullptr, bool sideBySide = true);

#endif
