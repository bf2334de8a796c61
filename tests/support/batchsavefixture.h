// Save Many's engine without a window, with photos to give it, for its tests.
#pragma once

#include <QtTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomicwrite.h"

#include "batchreport.h"
#include "batchsave.h"
#include "filesaves.h"
#include "fixtures.h"
#include "imagedocument.h"
#include "imageengine.h"
#include "savesteps.h"
#include "scaling.h"
#include "vipsapi.h"

// Starts saveMany() on a list of files and lists what a folder holds afterwards. into() changes
// only the output folder of the default options, and saveFiles() passes this flag, which is const,
// so nothing can cancel its runs.
inline const std::atomic<bool> neverCancel{false};

inline QStringList filesIn(const QString &folder)
{
    // Hidden files count too, so a leftover dot file shows up when a test compares the list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline BatchOptions into(const QString &folder)
{
    BatchOptions options;
    options.outputFolder = folder;
    return options;
}

inline BatchResult saveFiles(const QStringList &files, const BatchOptions &options)
{
    return saveMany(batchSources(files), options, neverCancel);
}

class BatchSaveFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

protected:
    QTemporaryDir dir;
};

inline void BatchSaveFixture::initTestCase()
{
    QVERIFY(dir.isValid());
}
