// Writing a file so that a failure never leaves a damaged one behind.
#ifndef FENNICK_ATOMICWRITE_H
#define FENNICK_ATOMICWRITE_H

#include <QByteArray>
#include <QString>

// Every write dates the file it writes as the file datedAs was last modified, when
// it names one, and as now otherwise: a folder of smaller photos sorts as its
// originals did. The date is taken before the file appears under its name, and so
// is the mark of a file Fennick made (outputmark.h), when asked for.
enum class FileMark { None, MadeByFennick };

// Makes the folder path as mkdir() does, with the mode the user's umask gives any new
// folder, whatever the umask is at that moment; 0, or -1 with errno set.
int makeNewFolder(const QByteArray &path);

// Replaces the file at path with data only once all of it is written; on failure
// the file that was there is left as it was. Returns false on failure, with the
// system's error number in error when given (0 when there is none).
bool writeFileAtomically(const QString &path, const QByteArray &data, int *error = nullptr,
                         const QString &datedAs = QString(), FileMark mark = FileMark::None);

// Writes data to path only if no file is there, never replacing one, even one that
// appears meanwhile: the data goes to a temporary file first, which is then renamed
// into place only while the name is free. Nothing is left behind on failure, and
// error, when given, receives the system's error number of a failure.
enum class NewFileResult { Written, Exists, Failed };
NewFileResult writeNewFileAtomically(const QString &path, const QByteArray &data, int *error = nullptr,
                                     const QString &datedAs = QString());

// A complete file of ours under a temporary name in a folder, waiting for the name
// it is given later; removed unless it gets one. Lets many files be written at once
// while their names are handed out in an order of the caller's.
class WaitingFile
{
public:
    // Writes data into folder, which must exist, dated as datedAs and marked (see
    // above); isWritten() says whether it worked, error() why not.
    WaitingFile(const QString &folder, const QByteArray &data, const QString &datedAs = QString(),
                FileMark mark = FileMark::None);
    ~WaitingFile();
    WaitingFile(const WaitingFile &) = delete;
    WaitingFile &operator=(const WaitingFile &) = delete;

    bool isWritten() const { return written; }
    int error() const { return failure; }
    // Gives the file path's name if nothing is there, a link included (see
    // writeNewFileAtomically()).
    NewFileResult nameAsNew(const QString &path);
    // Gives the file path's name, replacing what is there under that name itself:
    // a link there is replaced, never the file it leads to. Used only once the
    // caller has made sure what is there may go.
    bool nameReplacing(const QString &path);

private:
    QByteArray temporary;
    bool written = false;
    int failure = 0;
};

// Our temporary files older than an hour in folder, which a write cut short (a
// crash, a kill, a power cut) left behind, are removed; done once a run for each
// folder, on the first write there.
void removeLeftoverTemporaries(const QString &folder);

#endif
