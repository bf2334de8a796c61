// Which of a batch's sources each of several runs that share one list writes: chosen by a stable hash of each one's path.
#ifndef FENNICK_BATCHSHARES_H
#define FENNICK_BATCHSHARES_H

#include <QList>
#include <QString>

struct BatchSource;

// Share number of count, 1 to count; 1 of 1 is the whole list.
struct BatchShare
{
    int number = 1;
    int count = 1;
    bool isWholeList() const { return count == 1; }
};

// The path a source is shared out by: its path below the folder it was found in
// ("2024/june/a.jpg"), or the path given for a file given as it is. So machines that
// reach the folder by different paths agree.
QString sharedPath(const BatchSource &source);

// The share, 1 to count, that the source falls in: the first 8 bytes of the SHA-256
// of sharedPath()'s bytes, a big-endian number, modulo count, plus 1.
int shareOfSource(const BatchSource &source, int count);

// The indexes of the sources in share, in the sources' order.
QList<int> sourcesInShare(const QList<BatchSource> &sources, BatchShare share);

#endif
