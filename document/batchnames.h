// Save Many's output names and folders: given in the order of the sources, never through a link, never over a source.
#ifndef FENNICK_BATCHNAMES_H
#define FENNICK_BATCHNAMES_H

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>
#include <set>
#include <vector>

#include "atomicwrite.h"
#include "batchfile.h"
#include "batchpaths.h"
#include "batchsave.h"

// Why several outputs of each source cannot be written together, for the user: two
// whose names would be the same for every source. Empty when they can.
QString batchOutputsProblem(const QList<BatchOptions> &outputs);

// Gives the batch's files their names, in the order of the sources: a file whose
// work is done waits, written in full under a temporary name in its folder, until
// every file before it has its name, so that which file of two gets " (2)" never
// depends on which finished first. done() may be called from any thread.
class OutputNames
{
public:
    // The names of result's files, which lists the sources in their order, each with
    // one file for each of outputs.
    OutputNames(const QList<BatchSource> &sources, const QList<BatchOptions> &outputs, BatchResult &result);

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
    bool mayReplace(const QString &path) const;
    const BatchSource &sourceOf(int index) const { return sources.at(index / outputs.size()); }
    const BatchOptions &optionsOf(int index) const { return outputs.at(index % outputs.size()); }

    const QList<BatchSource> &sources;
    const QList<BatchOptions> &outputs;
    BatchResult &result;
    QMutex lock;
    std::vector<Waiting> waiting;
    size_t next = 0;
    // Sources, and files this batch wrote: never replaced.
    std::set<DeviceAndInode> untouchable;
    QSet<QString> sourceNames;
};

#endif
