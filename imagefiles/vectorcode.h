// The engine's vector code, compiled as it runs by liborc: made safe on many threads.
#ifndef FENNICK_VECTORCODE_H
#define FENNICK_VECTORCODE_H

// Whether every compile and free of the engine's vector code goes through this
// program's lock, so that the engine may use it on several threads at once.
bool vectorCodeIsSerialised();

#endif
