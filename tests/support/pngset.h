// The lossless PNG set: pictures of the kinds people keep as PNG, drawn in code, as a test and the benchmark both use them.
#ifndef FENNICK_PNGSET_H
#define FENNICK_PNGSET_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct SetPicture
{
    QString name;
    QImage image;
};

// Screenshots of a user interface (a window of text and flat colours, at two
// sizes), a drawing with transparency, a photo (a mate-backgrounds photo where
// installed, else a drawn one with grain), and a diagram in 16 colours.
QList<SetPicture> losslessPngSet();

// image as a PNG file as Qt writes it by default, as most programs would.
QByteArray pngFileOf(const QImage &image);

#endif
