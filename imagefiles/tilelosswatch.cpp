#include "tilelosswatch.h"

#include <QByteArray>

#include <glib/gi18n.h>

#include "vipsapi.h"

using vips::VImage;

#ifdef FENNICK_VIPS_LOSES_TILE_ERRORS

namespace {

std::atomic<quint64> lostUnwatched{0};

// The count of the watched picture whose pixels this thread is computing, if any.
thread_local std::atomic<quint64> *lostOfThisThreadsPicture = nullptr;

// The words the engine's tile cache warns with, in the language it speaks, up to
// the tile's position.
QByteArray tileLostWords()
{
    const QByteArray domain = "vips" + QByteArray::number(vips_version(0)) + '.' + QByteArray::number(vips_version(1));
    const QByteArray words = g_dgettext(domain.constData(), "error in tile %d x %d");
    return words.left(words.indexOf('%'));
}

// The stage's pixels are its input's. While the input computes them on this thread,
// and the tile cache under it warns on this thread, a lost tile counts for lost.
int passPixelsOn(VipsRegion *out, void *sequence, void *, void *lost, gboolean *)
{
    auto *in = static_cast<VipsRegion *>(sequence);
    std::atomic<quint64> *const outer = lostOfThisThreadsPicture;
    lostOfThisThreadsPicture = static_cast<std::atomic<quint64> *>(lost);
    const bool failed = vips_region_prepare(in, &out->valid) != 0
                        || vips_region_region(out, in, &out->valid, out->valid.left, out->valid.top) != 0;
    lostOfThisThreadsPicture = outer;
    return failed ? -1 : 0;
}

void releaseCount(gpointer count)
{
    delete static_cast<std::shared_ptr<std::atomic<quint64>> *>(count);
}

} // namespace

void countIfTileLost(const char *message)
{
    static const QByteArray tileLost = tileLostWords();
    if (QByteArray(message).startsWith(tileLost))
        ++(lostOfThisThreadsPicture ? *lostOfThisThreadsPicture : lostUnwatched);
}

TileLossWatch::TileLossWatch()
    : lost(std::make_shared<std::atomic<quint64>>(0)), lostUnwatchedBefore(lostUnwatched.load())
{
}

VImage TileLossWatch::watched(const VImage &picture) const
{
    VipsImage *in = picture.get_image();
    VipsImage *out = vips_image_new();
    // The stage holds its input and the count as long as it lives.
    g_object_ref(in);
    vips_object_local(out, in);
    g_object_set_data_full(G_OBJECT(out), "fennick-tiles-lost", new std::shared_ptr<std::atomic<quint64>>(lost),
                           releaseCount);
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_ANY, in, nullptr) != 0
        || vips_image_generate(out, vips_start_one, passPixelsOn, vips_stop_one, in, lost.get()) != 0) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

bool TileLossWatch::tileLost() const
{
    return lost->load() != 0 || lostUnwatched.load() != lostUnwatchedBefore;
}

#else

TileLossWatch::TileLossWatch() = default;

VImage TileLossWatch::watched(const VImage &picture) const
{
    return picture;
}

bool TileLossWatch::tileLost() const
{
    return false;
}

#endif
