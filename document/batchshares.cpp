/*
 * Splits a list of sources between runs without any contact between them: each run hashes every
 * source's shared path and keeps those that fall to its own number.
 */
#include "batchshares.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "batchsources.h"

QString sharedPath(const BatchSource &source)
{
    if (source.addedFolder.isEmpty())
        return source.path;
    const QString name = QFileInfo(source.path).fileName();
    return source.subfolder.isEmpty() ? name : source.subfolder + QLatin1Char('/') + name;
}

int shareOfSource(const BatchSource &source, int count)
{
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(sharedPath(source)), QCryptographicHash::Sha256);
    // Needs a count of at least 1, as it divides by it. The number is unsigned, so the remainder
    // is never negative: 10 among 4 shares leaves 2, which is share 3.
    return int(qFromBigEndian<quint64>(digest.constData()) % quint64(count)) + 1;
}

QList<int> sourcesInShare(const QList<BatchSource> &sources, BatchShare share)
{
    QList<int> indexes;
    for (int index = 0; index < sources.size(); ++index)
        if (share.isWholeList() || shareOfSource(sources.at(index), share.count) == share.number)
            indexes.append(index);
    return indexes;
}
