// Reading a file's structure from its bytes: a piece of it, and numbers in either byte order.
#ifndef FENNICK_FILEBYTES_H
#define FENNICK_FILEBYTES_H

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

// length bytes of file from at, or as many as there are.
inline QByteArray readAt(QIODevice &file, qint64 at, qint64 length)
{
    if (!file.seek(at))
        return QByteArray();
    return file.read(length);
}

inline quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

inline quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline quint32 be32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

#endif
