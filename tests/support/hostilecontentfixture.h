// Files whose content works against the program, made in code, for the tests of how it meets them.
#pragma once

#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include "atomicwrite.h"
#include "batchsave.h"
#include "bombs.h"
#include "filesaves.h"
#include "fixtures.h"
#include "formatpolicy.h"
#include "heldcommands.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "longwork.h"
#include "readouts.h"
#include "vipsapi.h"

// Save Many at its defaults, of the given files, into folder.
inline BatchResult saveManyAtDefaults(const QStringList &files, const QString &folder)
{
    BatchOptions options;
    options.outputFolder = folder;
    const std::atomic<bool> cancel{false};
    return saveMany(batchSources(files), options, cancel);
}

// The bytes of an engine image saved in the format suffix names, with options.
inline QByteArray savedBy(const vips::VImage &image, const char *suffixAndOptions)
{
    void *buffer = nullptr;
    size_t length = 0;
    image.write_to_buffer(suffixAndOptions, &buffer, &length);
    const QByteArray bytes(static_cast<const char *>(buffer), qsizetype(length));
    g_free(buffer);
    return bytes;
}

inline vips::VImage smallEngineImage()
{
    ensureImageEngine();
    return vips::VImage::black(32, 24, vips::VImage::option()->set("bands", 3)) + std::vector<double>{90, 140, 200};
}

class HostileContentFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

protected:
    QTemporaryDir dir;
};

inline void HostileContentFixture::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
}
