#include "pixelmemory.h"

#include <QPixelFormat>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr size_t largePage = size_t(2) << 20;
// Below this, a few hundred faults at most: the toolkit's own allocation serves.
constexpr qsizetype smallestAdvised = qsizetype(8) << 20;

struct Mapping
{
    void *start;
    size_t length;
};

void unmap(void *mapping)
{
    const auto *owned = static_cast<Mapping *>(mapping);
    ::munmap(owned->start, owned->length);
    delete owned;
}
#endif

} // namespace

QImage newImage(QSize size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * bitsPerPixel + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.isEmpty() || bytes < smallestAdvised)
        return QImage(size, format);
    // Only whole, aligned large pages can be backed by one: ask for one more and start at a boundary.
    const size_t length = size_t(bytes) + largePage;
    void *start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage();
    auto *aligned = reinterpret_cast<uchar *>((reinterpret_cast<quintptr>(start) + largePage - 1) & ~(largePage - 1));
    // Advice only: where the kernel declines, the pages are ordinary ones.
    ::madvise(aligned, size_t(bytes), MADV_HUGEPAGE);
    return QImage(aligned, size.width(), size.height(), bytesPerLine, format, unmap, new Mapping{start, length});
#else
    return QImage(size, format);
#endif
}
