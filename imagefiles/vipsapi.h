// libvips' C and C++ API. glib's headers underneath use "signals" as a name, which
// Qt defines as a keyword, so the keyword is put aside while they are read.
#ifndef FENNICK_VIPSAPI_H
#define FENNICK_VIPSAPI_H

#pragma push_macro("signals")
#undef signals
#include <vips/vips8>
#pragma pop_macro("signals")

#endif
