/*
 * Turns pictures into luma bytes and scores how alike two of them are, 1 meaning identical. lumaOf
 * makes the unpadded arrays that ssim indexes, so both need the same width and height.
 */
#include "lumassim.h"

using vips::VImage;

namespace bench {

std::vector<unsigned char> lumaOf(VImage image, int width, int height)
{
    image = image.colourspace(VIPS_INTERPRETATION_B_W).cast(VIPS_FORMAT_UCHAR);
    // ssim does not check its arrays' lengths, so a wrong size must stop here.
    if (image.width() != width || image.height() != height)
        throw vips::VError("sizes differ");
    size_t bytes = 0;
    void *data = image.extract_band(0).write_to_memory(&bytes);
    std::vector<unsigned char> luma(static_cast<unsigned char *>(data), static_cast<unsigned char *>(data) + bytes);
    // libvips hands the buffer over to the caller, hence the copy and the free.
    g_free(data);
    return luma;
}

double ssim(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, int width, int height)
{
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    constexpr int window = 8;
    double total = 0;
    int windows = 0;
    // Only whole windows count: at width 18 they start at 0, 4 and 8, and the last two columns go
    // unread.
    for (int top = 0; top + window <= height; top += 4) {
        for (int left = 0; left + window <= width; left += 4) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int y = top; y < top + window; ++y) {
                for (int x = left; x < left + window; ++x) {
                    const double p = a[size_t(y) * width + x];
                    const double q = b[size_t(y) * width + x];
                    sa += p;
                    sb += q;
                    saa += p * p;
                    sbb += q * q;
                    sab += p * q;
                }
            }
            const double n = window * window;
            const double ma = sa / n, mb = sb / n;
            const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
            total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    }
    // At least one window must fit, so both sides need 8 pixels or more.
    return total / windows;
}

} // namespace bench
