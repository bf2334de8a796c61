// Save (600 X 450) of many files at once into one folder, on every core.
#ifndef FENNICK_BATCHSAVE_H
#define FENNICK_BATCHSAVE_H

#include <atomic>
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "jpegencoding.h"

struct BatchFailure
{
    QString source;
    QString reason;
};

struct BatchResult
{
    int total = 0;
    QStringList written;
    QList<BatchFailure> failures;
};

// Writes each source as Save (600 X 450) writes it, to "<base name>.jpg" in folder.
// A batch never replaces a file, a source or an earlier output: on a clash it adds
// " (2)", " (3)" and so on before the extension. A few files are read at a time,
// one for each core, so memory stays bounded whatever their number and size. Once
// cancel is set, no further file starts; the files finished stay, and no partial
// file is ever left. progressed is called, from the worker threads, with the number
// of files done after each.
BatchResult saveManyShorterSide450(const QStringList &sources, const QString &folder, MetadataPolicy metadata,
                                   const std::atomic<bool> &cancel,
                                   const std::function<void(int done)> &progressed = {});

#endif
