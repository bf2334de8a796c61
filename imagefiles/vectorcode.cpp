#include "vectorcode.h"

#include <dlfcn.h>

#include <mutex>

#include <orc/orc.h>

// Debian's liborc (0.4.33) hands out and frees the memory of compiled code without
// holding its lock: two scalings built or let go at once on two threads corrupted
// the heap, about once in forty batches of 480 small photos. libvips calls liborc
// through these two functions only, and this program's definitions come first, so
// every compile and free of the process takes one lock here and then goes on to
// liborc's own. Running the code compiled needs no lock.

namespace {

using Compile = OrcCompileResult (*)(OrcProgram *);
using Free = void (*)(OrcProgram *);

std::mutex &codeMemoryLock()
{
    static std::mutex lock;
    return lock;
}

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

__attribute__((visibility("default"))) OrcCompileResult orc_program_compile(OrcProgram *program)
{
    const std::lock_guard<std::mutex> lock(codeMemoryLock());
    return liborcCompile()(program);
}

__attribute__((visibility("default"))) void orc_program_free(OrcProgram *program)
{
    const std::lock_guard<std::mutex> lock(codeMemoryLock());
    liborcFree()(program);
}

} // extern "C"

bool vectorCodeIsSerialised()
{
    // The engine finds these definitions only when the program exports them.
    return liborcCompile() && liborcFree()
           && ::dlsym(RTLD_DEFAULT, "orc_program_compile") == reinterpret_cast<void *>(&orc_program_compile)
           && ::dlsym(RTLD_DEFAULT, "orc_program_free") == reinterpret_cast<void *>(&orc_program_free);
}
