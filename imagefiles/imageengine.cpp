#include "imageengine.h"

#include <mutex>
#include <thread>

#include "vipsapi.h"

namespace {

std::once_flag engineOnce;
bool engineStarted = false;

void startEngine()
{
    if (VIPS_INIT("fennick") != 0)
        return;
    // Only loaders that are fuzzed as part of libvips face users' files; the rest
    // (ImageMagick, PDF, PPM, ...) are blocked and those formats go through Qt.
    vips_block_untrusted_set(TRUE);
    // JPEG XL is a camera and web format users bring; libvips 8.14 flags its loader
    // untrusted only as new, and libjxl underneath is fuzzed upstream.
    vips_operation_block_set("VipsForeignLoadJxl", FALSE);
    // Files change on disk under the same name, and a cached load would give back the
    // old pixels; the program keeps its own cache keyed on the file's identity.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    engineStarted = true;
}

} // namespace

bool ensureImageEngine()
{
    std::call_once(engineOnce, startEngine);
    return engineStarted;
}

void startImageEngineInBackground()
{
    std::thread([] { ensureImageEngine(); }).detach();
}

QStringList missingImageFormats()
{
    if (!ensureImageEngine())
        return {QStringLiteral("every format (libvips did not start)")};
    const QList<QPair<const char *, const char *>> required = {
        {"jpegload_source", "reading jpeg"},
        {"pngload_source", "reading png"},
        {"gifload_source", "reading gif"},
        {"jpegsave_buffer", "writing jpeg"},
    };
    QStringList missing;
    for (const auto &[typeName, text] : required) {
        if (!vips_type_find("VipsOperation", typeName))
            missing << QString::fromLatin1(text);
    }
    return missing;
}
