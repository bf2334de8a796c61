#include "jpegdecoding.h"

#include <QColorSpace>
#include <QFile>
#include <QtEndian>

#include <new>

#include <turbojpeg.h>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

struct DecoderHandle
{
    tjhandle handle = tjInitDecompress();
    ~DecoderHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

// The size libjpeg decodes to at the scaling factor num/8.
QSize scaledBy(QSize stored, int num)
{
    return QSize((stored.width() * num + 7) / 8, (stored.height() * num + 7) / 8);
}

// The markers before the image data: the ICC profile (APP2, possibly in several
// chunks) and the JFIF resolution (APP0), which the decoder itself does not hand out.
struct JpegMetadata
{
    QByteArray iccProfile;
    int densityUnit = 0;
    int xDensity = 0;
    int yDensity = 0;
};

JpegMetadata readMetadata(const QByteArray &jpeg)
{
    JpegMetadata metadata;
    QMap<int, QByteArray> iccChunks;
    const auto byteAt = [&jpeg](qsizetype i) { return quint8(jpeg.at(i)); };
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && byteAt(pos) == 0xff) {
        const int marker = byteAt(pos + 1);
        if (marker == 0xda || marker == 0xd9) // start of scan, end of image
            break;
        const qsizetype length = (byteAt(pos + 2) << 8) | byteAt(pos + 3);
        if (length < 2 || pos + 2 + length > jpeg.size())
            break;
        const QByteArray payload = jpeg.mid(pos + 4, length - 2);
        if (marker == 0xe2 && payload.size() > 14 && payload.startsWith(QByteArray("ICC_PROFILE\0", 12)))
            iccChunks.insert(quint8(payload.at(12)), payload.mid(14));
        if (marker == 0xe0 && payload.size() >= 12 && payload.startsWith(QByteArray("JFIF\0", 5))) {
            metadata.densityUnit = quint8(payload.at(7));
            metadata.xDensity = qFromBigEndian<quint16>(payload.constData() + 8);
            metadata.yDensity = qFromBigEndian<quint16>(payload.constData() + 10);
        }
        pos += 2 + length;
    }
    for (const QByteArray &chunk : std::as_const(iccChunks))
        metadata.iccProfile += chunk;
    return metadata;
}

void applyMetadata(QImage &image, const JpegMetadata &metadata)
{
    if (!metadata.iccProfile.isEmpty()) {
        const QColorSpace colorSpace = QColorSpace::fromIccProfile(metadata.iccProfile);
        if (colorSpace.isValid())
            image.setColorSpace(colorSpace);
    }
    // Converted to dots per metre as Qt's own reader does.
    if (metadata.densityUnit == 1) {
        image.setDotsPerMeterX(int(100. * metadata.xDensity / 2.54));
        image.setDotsPerMeterY(int(100. * metadata.yDensity / 2.54));
    } else if (metadata.densityUnit == 2) {
        image.setDotsPerMeterX(100 * metadata.xDensity);
        image.setDotsPerMeterY(100 * metadata.yDensity);
    }
}

bool isJpegDecodingSize(QSize stored, QSize size)
{
    for (int num = 1; num <= 8; ++num) {
        if (scaledBy(stored, num) == size)
            return true;
    }
    return false;
}

// A fresh buffer costs one page fault per 4 KiB as it is first written, which for
// a photo of 24 megapixels takes longer than decoding it. Large buffers are
// therefore mapped with transparent huge pages where the system allows.
class LargeBuffer
{
public:
    explicit LargeBuffer(qsizetype length)
        : length(length + hugePageSize)
    {
#ifdef Q_OS_LINUX
        // Huge pages cover only whole, aligned 2 MiB blocks: map one more and align.
        void *mapped = mmap(nullptr, size_t(this->length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        base = static_cast<uchar *>(mapped);
        address = base + (hugePageSize - quintptr(base) % hugePageSize) % hugePageSize;
        madvise(address, size_t(length), MADV_HUGEPAGE);
#else
        address = new (std::nothrow) uchar[size_t(length)];
#endif
    }
    ~LargeBuffer()
    {
#ifdef Q_OS_LINUX
        if (base)
            munmap(base, size_t(length));
#else
        delete[] address;
#endif
    }
    LargeBuffer(const LargeBuffer &) = delete;
    LargeBuffer &operator=(const LargeBuffer &) = delete;

    uchar *data() const { return address; }

private:
    static constexpr qsizetype hugePageSize = 2 * 1024 * 1024;
    uchar *base = nullptr;
    uchar *address = nullptr;
    qsizetype length;
};

QImage allocateRgb32(QSize size)
{
    constexpr qsizetype hugePagesWorthwhile = 16 * 1024 * 1024;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    if (bytesPerLine * size.height() < hugePagesWorthwhile)
        return QImage(size, QImage::Format_RGB32);
    auto buffer = new LargeBuffer(bytesPerLine * size.height());
    if (!buffer->data()) {
        delete buffer;
        return QImage();
    }
    const auto release = [](void *info) { delete static_cast<LargeBuffer *>(info); };
    return QImage(buffer->data(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, release, buffer);
}

} // namespace

QSize jpegDecodingSize(QSize stored, QSize minimum)
{
    for (int num = 1; num < 8; ++num) {
        const QSize decoded = scaledBy(stored, num);
        if (decoded.width() >= minimum.width() && decoded.height() >= minimum.height())
            return decoded;
    }
    return stored;
}

static QImage decodeJpeg(const QByteArray &jpeg, QSize decodedSize)
{
    DecoderHandle decoder;
    if (!decoder.handle)
        return QImage();
    auto data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto length = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.handle, data, length, &width, &height, &subsampling, &colorspace) != 0)
        return QImage();
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        return QImage();
    if (!isJpegDecodingSize(QSize(width, height), decodedSize))
        return QImage();

    QImage image = allocateRgb32(decodedSize);
    if (image.isNull())
        return QImage();
    // QImage::Format_RGB32 is 0xffRRGGBB in native byte order; libjpeg-turbo fills X with 0xff.
    const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    if (tjDecompress2(decoder.handle, data, length, image.bits(), decodedSize.width(),
                      int(image.bytesPerLine()), decodedSize.height(), pixelFormat, 0) != 0)
        return QImage();
    applyMetadata(image, readMetadata(jpeg));
    return image;
}

QImage decodeJpegFile(const QString &path, QSize decodedSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return QImage();
    // Read, not mapped: a mapped file that another program shortened while it is
    // decoded would crash the program.
    const LargeBuffer buffer(file.size());
    if (!buffer.data() || file.read(reinterpret_cast<char *>(buffer.data()), file.size()) != file.size())
        return QImage();
    return decodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char *>(buffer.data()), file.size()),
                      decodedSize);
}
