#include "imageengine.h"

#include <atomic>
#include <mutex>

#include <QByteArray>
#include <QImageReader>

#include <gmodule.h>

#include "vipsapi.h"
// After vips.h, which it needs.
#include <vips/vector.h>

#include "enginemessages.h"
#include "formatpolicy.h"
#include "vectorcode.h"
#include "workerthreads.h"

using vips::VImage;

namespace {

std::once_flag engineOnce;
std::once_flag modulesOnce;
std::once_flag heifOnce;
std::once_flag jxlOnce;
std::once_flag jxlSaverOnce;
std::atomic<bool> engineStarted{false};

// libvips loads every module it finds when it starts, ImageMagick, poppler and
// OpenSlide among them: half of its start-up time (44 ms against 20 ms here), for
// loaders this program blocks anyway. Its home pointed elsewhere, it finds none,
// and the two the program uses are loaded by hand when a file first needs one. The
// environment is changed before any thread of the engine's exists.
void keepUnusedModulesOut()
{
    std::call_once(modulesOnce, [] { qputenv("VIPSHOME", "/nonexistent/fennick-loads-its-own-modules"); });
}

void loadModule(const char *name)
{
    const QByteArray path = QByteArray(FENNICK_VIPS_MODULES) + '/' + name;
    // Modules register types, so they can never be unloaded.
    if (GModule *module = g_module_open(path.constData(), G_MODULE_BIND_LAZY))
        g_module_make_resident(module);
}

void startEngine()
{
    keepUnusedModulesOut();
    if (VIPS_INIT("fennick") != 0)
        return;
    logEngineWarnings();
    // Only loaders that are fuzzed as part of libvips face users' files; the rest
    // (ImageMagick, PDF, PPM, ...) are blocked and those formats go through Qt.
    vips_block_untrusted_set(TRUE);
    // Files change on disk under the same name, and a cached load would give back the
    // old pixels; the program keeps its own cache keyed on the file's identity.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    // The engine's vector code is a tenth faster than its plain code. VIPS_NOVECTOR
    // still turns it off (valgrind runs the code liborc writes only with
    // --smc-check=all).
    checkVectorCodeLock();
    // Qt's readers refuse pictures over 128 MB (a 36-megapixel BMP); they get the
    // limit the engine's pictures have. It holds for the whole process.
    QImageReader::setAllocationLimit(int(imageAllocationLimitBytes / (1024 * 1024)));
    engineStarted = true;
}

} // namespace

bool ensureImageEngine()
{
    std::call_once(engineOnce, startEngine);
    // Every read starts here, so the window's worker threads, which the engine
    // knows nothing of, give back its state for them too.
    releaseEngineStateWhenThreadEnds();
    return engineStarted;
}

void startImageEngineInBackground()
{
    keepUnusedModulesOut();
    runAside([] { ensureImageEngine(); });
}

// Compiles happen as operations are built: a reduction of a picture to one row builds
// the engine's vertical reduction, whose vector code is compiled for it.
bool checkVectorCodeLock()
{
    if (!vectorCodeNeedsLock() || !vips_vector_isenabled())
        return true;
    const quint64 before = vectorCodeCompilesLocked();
    try {
        (void)VImage::black(64, 8).cast(VIPS_FORMAT_UCHAR).reducev(8).copy_memory();
    } catch (const vips::VError &error) {
        loggedEngineError(error, QStringLiteral("the vector code's check"));
    }
    if (vectorCodeCompilesLocked() > before)
        return true;
    qCWarning(lcImageFiles) << "The engine's vector code was compiled without this program's lock, which this"
                               " liborc needs on several threads: the engine runs its plain code instead";
    vips_vector_set_enabled(FALSE);
    return false;
}

namespace {

struct EngineStateOfThisThread
{
    ~EngineStateOfThisThread()
    {
        if (engineStarted)
            vips_thread_shutdown();
    }
};

} // namespace

void releaseEngineStateWhenThreadEnds()
{
    // Destroyed as the thread ends, before the thread's other keys are freed.
    static thread_local EngineStateOfThisThread state;
    (void)state;
}

void loadModulesFor(const QByteArray &firstBytes)
{
    if (startsLikeHeif(firstBytes))
        std::call_once(heifOnce, [] { loadModule("vips-heif.so"); });
    if (startsLikeJpegXl(firstBytes)) {
        std::call_once(jxlOnce, [] {
            loadModule("vips-jxl.so");
            // JPEG XL is a camera and web format users bring; libvips 8.14 flags its
            // loader untrusted only as new, and libjxl underneath is fuzzed upstream.
            vips_operation_block_set("VipsForeignLoadJxl", FALSE);
        });
    }
}

// The modules are the ones reading loads, found by the first bytes of a file of
// that format.
void loadModulesToWrite(OutputFormat format)
{
    if (format == OutputFormat::Avif)
        loadModulesFor(QByteArray("\0\0\0\x1c" "ftypavif", 12));
    if (format == OutputFormat::JpegXl) {
        loadModulesFor(QByteArray("\xff\x0a", 2));
        // Flagged untrusted only as new, like its loader; it encodes the program's
        // own pixels, never a user's file.
        std::call_once(jxlSaverOnce, [] { vips_operation_block_set("VipsForeignSaveJxl", FALSE); });
    }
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

void limitEngineThreads(const vips::VImage &image, int threads)
{
    if (threads > 0)
        vips_image_set_int(image.get_image(), VIPS_META_CONCURRENCY, threads);
}

namespace {

void killWhenCancelled(VipsImage *image, VipsProgress *, void *cancel)
{
    if (static_cast<const std::atomic<bool> *>(cancel)->load())
        vips_image_set_kill(image, TRUE);
}

} // namespace

// The engine reports its progress on image as it evaluates it, and stops once killed.
void stopEngineWorkWhenCancelled(const vips::VImage &image, const std::atomic<bool> *cancel)
{
    if (!cancel)
        return;
    vips_image_set_progress(image.get_image(), TRUE);
    g_signal_connect(image.get_image(), "eval", G_CALLBACK(killWhenCancelled), const_cast<std::atomic<bool> *>(cancel));
    if (cancel->load())
        vips_image_set_kill(image.get_image(), TRUE);
}
