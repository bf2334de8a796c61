// Save Many's output names and folders: given in the order of the sources, never through a link, never over a source.
#ifndef FENNICK_BATCHNAMES_H
#define FENNICK_BATCHNAMES_H

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "atomicwrite.h"
#include "batchfile.h"
#include "batchnameplan.h"
#include "batchpaths.h"
#include "batchsave.h"

// Gives the batch's files the names the plan of the whole list has for them
// (batchnameplan.h), in the order of the sources: a file whose work is done waits,
// written in full under a temporary name in its folder, until every file before it
// has its name, so that which file of two gets the next free number, where a file
// not this batch's has a planned name, never depends on which finished first. In a
// dry run nothing is written: each file is given the name it would have.
// done() may be called from any thread.
class OutputNames
{
public:
    // The names of result's files, which are the sources at the indexes share lists,
    // in their order.
    // named, when given, is told of each file once its name is given, in their order.
    OutputNames(const QList<BatchSource> &sources, const QList<int> &share, const BatchOptions &options,
                BatchResult &result, const std::function<void(const BatchFileResult &)> &named = {});

    // The file for source index is done, with its output when there is one; names it
    // and every waiting one after it that it held up.
    void done(int index, const BatchOutput &output);

private:
    struct Waiting
    {
        bool done = false;
        std::unique_ptr<WaitingFile> file;
        qint64 bytes = 0;
        QString suffix;
    };

    void name(int index);
    NewFileResult placeAsNew(int index, const QString &path);
    bool replace(int index, const QString &path);
    bool mayReplace(const QString &path) const;

    const QList<BatchSource> &sources;
    const QList<int> &share;
    const BatchOptions &options;
    const NamePlan plan;
    BatchResult &result;
    const std::function<void(const BatchFileResult &)> named;
    QMutex lock;
    std::vector<Waiting> waiting;
    size_t next = 0;
    // Sources, and files this batch wrote: never replaced.
    std::set<DeviceAndInode> untouchable;
    QSet<QString> sourceNames;
    // In a dry run, the paths given so far, absolute.
    QSet<QString> givenInDryRun;
};

#endif
