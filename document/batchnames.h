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

// Why several outputs of each source cannot be written together, for the user: two
// whose names would be the same for every source. Empty when they can.
QString batchOutputsProblem(const QList<BatchOptions> &outputs);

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
    // The names of result's files, which list the sources at the indexes share gives,
    // in their order, each with one file for each of outputs. named, when given, is
    // told of each file once its name is given, in their order.
    OutputNames(const QList<BatchSource> &sources, const QList<int> &share, const QList<BatchOptions> &outputs,
                BatchResult &result, const std::function<void(const BatchFileResult &)> &named = {});

    // The file index of result is done, with its output when there is one; names it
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
    // The index in the whole list of the source of result's file index.
    int listedOf(int index) const { return share.at(index / outputs.size()); }
    const BatchSource &sourceOf(int index) const { return sources.at(listedOf(index)); }
    const BatchOptions &optionsOf(int index) const { return outputs.at(index % outputs.size()); }
    const NamePlan &planOf(int index) const { return plans.at(index % outputs.size()); }
    bool dryRun() const { return outputs.first().dryRun; }

    const QList<BatchSource> &sources;
    const QList<int> &share;
    const QList<BatchOptions> &outputs;
    // For each output, the names of the whole list.
    std::vector<NamePlan> plans;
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
