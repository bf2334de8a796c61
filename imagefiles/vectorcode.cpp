#include "vectorcode.h"

#ifdef FENNICK_LOCK_VECTOR_CODE

#include <dlfcn.h>

#include <atomic>
#include <mutex>

// liborc's headers name a member "emit", which Qt's keyword would take.
#undef emit
#include <orc/orc.h>

// liborc up to 0.4.33 (orccodemem.c) hands out and frees the memory of compiled code
// outside its own orc_global_mutex: orc_code_allocate_codemem() splits the chunk it
// found after the lock is let go, and orc_code_chunk_free() merges chunks without it.
// Two scalings built or let go at once on two threads corrupted the heap, about once
// in forty batches of 480 small photos. From 0.4.34 liborc holds its mutex for both,
// and this is not built (CMakeLists.txt).
//
// libvips compiles and frees through these two functions only, and the program's
// definitions come first (the link exports them), so every compile and free of the
// process takes one lock here and then goes on to liborc's own. Running compiled
// code needs no lock. The engine checks at start that its compiles reach this lock
// (checkVectorCodeLock()).

namespace {

using Compile = OrcCompileResult (*)(OrcProgram *);
using Free = void (*)(OrcProgram *);

std::mutex &codeMemoryLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<quint64> compilesLocked{0};
std::atomic<bool> lockBypassed{false};

template <typename Function>
Function liborcs(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

Compile liborcCompile()
{
    static const Compile compile = liborcs<Compile>("orc_program_compile");
    return compile;
}

Free liborcFree()
{
    static const Free free = liborcs<Free>("orc_program_free");
    return free;
}

} // namespace

extern "C" {

// Without liborc's own function a program is not compiled, and libvips runs its plain
// code for it.
__attribute__((visibility("default"))) OrcCompileResult orc_program_compile(OrcProgram *program)
{
    const Compile compile = liborcCompile();
    if (!compile)
        return ORC_COMPILE_RESULT_UNKNOWN_COMPILE;
    if (lockBypassed)
        return compile(program);
    const std::lock_guard<std::mutex> lock(codeMemoryLock());
    ++compilesLocked;
    return compile(program);
}

__attribute__((visibility("default"))) void orc_program_free(OrcProgram *program)
{
    const Free free = liborcFree();
    if (!free)
        return;
    if (lockBypassed) {
        free(program);
        return;
    }
    const std::lock_guard<std::mutex> lock(codeMemoryLock());
    free(program);
}

} // extern "C"

bool vectorCodeNeedsLock()
{
    return true;
}

quint64 vectorCodeCompilesLocked()
{
    return compilesLocked.load();
}

void bypassVectorCodeLock(bool bypassed)
{
    lockBypassed = bypassed;
}

#else

bool vectorCodeNeedsLock()
{
    return false;
}

quint64 vectorCodeCompilesLocked()
{
    return 0;
}

void bypassVectorCodeLock(bool)
{
}

#endif
