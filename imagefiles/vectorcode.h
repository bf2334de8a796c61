// The engine's vector code, compiled as it runs by liborc: made safe on many threads.
#ifndef FENNICK_VECTORCODE_H
#define FENNICK_VECTORCODE_H

#include <QtGlobal>

// Whether this liborc needs the program's lock around its compiles and frees (see
// vectorcode.cpp); the lock is built only where it does.
bool vectorCodeNeedsLock();

// How many compiles of the engine's vector code have gone through the program's lock
// so far; always 0 where the lock is not built.
quint64 vectorCodeCompilesLocked();

// For the test of the check at start: while bypassed, compiles and frees go straight
// to liborc, unlocked and uncounted, as in a build whose calls the lock does not reach.
void bypassVectorCodeLock(bool bypassed);

#endif
