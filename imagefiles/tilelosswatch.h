// Whether the engine's tile cache lost a tile of the picture one read evaluates.
#ifndef FENNICK_TILELOSSWATCH_H
#define FENNICK_TILELOSSWATCH_H

#include <QtGlobal>

#include <atomic>
#include <memory>

namespace vips {
class VImage;
}

// Whether the engine's tile cache lost a tile of a watched picture while this lived.
// libvips 8's cache (conversion/tilecache.c, vips_tile_cache_gen()) blacks out a tile
// whose decode failed and hands the black to every thread that waits for that tile,
// so that on many threads the decoder's error can be lost and a damaged file read as
// whole; a read on one thread always fails. Its warning ("error in tile") names the
// tile, never the picture, but it comes from the thread that computed the tile, from
// within the evaluation that asked for it: a picture evaluated through watched() is
// told from every other read's by the thread it is evaluated on. A tile lost outside
// every watched evaluation (one the engine runs of its own accord, such as the copy
// in memory that turns a picture) counts for every watch alive, so that no damage
// is missed. Built for libvips 8 only (CMakeLists.txt); elsewhere no tile is ever lost.
class TileLossWatch
{
public:
    TileLossWatch();
    // picture through a stage that passes its pixels on unchanged, without a copy,
    // and counts the tiles lost while they are computed for it. The stage may
    // outlive the watch. Throws the engine's error type when it cannot be made.
    vips::VImage watched(const vips::VImage &picture) const;
    bool tileLost() const;

#ifdef FENNICK_VIPS_LOSES_TILE_ERRORS
private:
    // The tiles lost within the evaluation of this watch's pictures, shared with
    // their stages.
    std::shared_ptr<std::atomic<quint64>> lost;
    quint64 lostUnwatchedBefore = 0;
#endif
};

#ifdef FENNICK_VIPS_LOSES_TILE_ERRORS
// Counts message, a warning of the engine's, when it tells of a lost tile: for the
// watched picture this thread is computing, or else for every watch.
void countIfTileLost(const char *message);
#endif

#endif
