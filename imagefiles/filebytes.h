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

inline quint32 le24(const QByteArray &bytes, int at)
{
    return le16(bytes, at) | quint32(quint8(bytes.at(at + 2))) << 16;
}

inline quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline quint32 be32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The header of the box at at of an ISO base media file (HEIF, JPEG XL's container).
struct BoxHeader
{
    QByteArray type;
    qint64 headerSize = 0;
    // Of the whole box, header and content, as far as the file holds it; 0 when no
    // box is there.
    qint64 size = 0;
};

inline BoxHeader boxHeaderAt(QIODevice &file, qint64 at)
{
    const QByteArray header = readAt(file, at, 16);
    if (header.size() < 8)
        return BoxHeader();
    BoxHeader box{header.mid(4, 4), 8, be32(header, 0)};
    if (box.size == 1) {
        if (header.size() < 16)
            return BoxHeader();
        box.size = qint64(qMin<quint64>(qFromBigEndian<quint64>(header.constData() + 8), quint64(file.size())));
        box.headerSize = 16;
    } else if (box.size == 0) {
        // To the end of the file.
        box.size = file.size() - at;
    }
    if (box.size < box.headerSize)
        return BoxHeader();
    // A box cut short ends with the file.
    box.size = qMin(box.size, file.size() - at);
    return box;
}

#endif
