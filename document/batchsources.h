// The files a batch takes: files and folders given, folders walked, earlier outputs left out.
#ifndef FENNICK_BATCHSOURCES_H
#define FENNICK_BATCHSOURCES_H

#include <QList>
#include <QString>
#include <QStringList>

#include "batchoptions.h"

// One file to save, and, for one found in a folder that was added, that folder and
// the path of its own folder below it ("" directly in it, "2024/june" further down).
struct BatchSource
{
    QString path;
    QString subfolder;
    QString addedFolder; // empty for a file given as it is
    // The path's own bytes where they are not valid in the program's text encoding
    // (UTF-8), which path then only shows; empty otherwise. The file is read through
    // them (ReadableSource).
    QByteArray localName;
};

// The files given, as a batch takes them: a file as it is, whatever its name; a
// folder as every image file in it and its subfolders, in name order, but for the
// files Fennick made (outputmark.h), whose number goes in madeByFennick when given.
QList<BatchSource> batchSources(const QStringList &filesAndFolders, int *madeByFennick = nullptr);
// The same for files and folders given by their own bytes, as the command line gives
// them: a name that is no valid text is listed and read all the same.
QList<BatchSource> batchSourcesOfNames(const QList<QByteArray> &filesAndFolders, int *madeByFennick = nullptr);
// The bytes that paths, given as text, name on disk.
QList<QByteArray> localNamesOf(const QStringList &paths);
// The bytes of the file source names, as it is now; 0 when it is gone.
qint64 sourceFileBytes(const BatchSource &source);

// A source opened for reading by its path, or, for one named by its own bytes, by
// a path through a descriptor held open while this lives: every read of it, the
// engine's among them, then finds the very file listed.
class ReadableSource
{
public:
    explicit ReadableSource(const BatchSource &source);
    ~ReadableSource();
    ReadableSource(const ReadableSource &) = delete;
    ReadableSource &operator=(const ReadableSource &) = delete;

    QString path() const { return readable; }

private:
    int descriptor = -1;
    QString readable;
};
// Says how many files Fennick made were left out of the folders added; empty for none.
QString leftOutAsOursText(int madeByFennick);
// Whether a file's name says it holds an image this program reads.
bool hasImageFileName(const QString &path);
// The sources a batch by options takes of those listed: all but the files found in
// an added folder that lie where the batch writes its outputs, which are this
// program's own outputs of an earlier run, not pictures to shrink again.
QList<BatchSource> sourcesForBatch(const QList<BatchSource> &listed, const BatchOptions &options);
// Says so, for the user, when the output folder lies inside a folder added; empty
// when it does not.
QString outputInsideInputText(const QList<BatchSource> &listed, const BatchOptions &options);

#endif
