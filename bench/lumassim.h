// The sharpness measure of the benchmark: a picture's luma, and the SSIM of two lumas.
#ifndef FENNICK_LUMASSIM_H
#define FENNICK_LUMASSIM_H

#include <vector>

#include "vipsapi.h"

namespace bench {

// The luma of image at size, as bytes, row by row; throws when its size differs.
std::vector<unsigned char> lumaOf(vips::VImage image, int width, int height);
// The mean structural similarity of two lumas over 8x8 windows, 4 pixels apart.
double ssim(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, int width, int height);

} // namespace bench

#endif
