// libFuzzer target over the one image-reading function: any bytes, as a file, read
// whole for the view and at a reduced size for a save.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

#include <unistd.h>

#include "imageengine.h"
#include "imagefile.h"

namespace {

QString inputPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureImageEngine();
    inputPath = QDir::temp().filePath(QStringLiteral("fennick-fuzz-%1.input").arg(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    loadModulesFor(bytes.left(16));
    QFile file(inputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    ImageFile whole(inputPath);
    whole.readWhole();
    ImageFile reduced(inputPath);
    reduced.readScaled(QSize(64, 48));
    return 0;
}
