// A JPEG's own bytes with the segments the metadata rules take out dropped, its coded picture untouched.
#ifndef FENNICK_JPEGSEGMENTS_H
#define FENNICK_JPEGSEGMENTS_H

#include <QByteArray>

#include "metadatapolicy.h"

// The JPEG as its rules leave it, and what they took.
struct RuledJpeg
{
    QByteArray bytes; // empty when it is no JPEG whose segments can be followed
    bool changed = false;         // false: bytes are the original's, byte for byte
    bool locationRemoved = false; // the EXIF block's GPS fields went
};

// jpeg with only the segments that leave under metadata, each as it was: JFIF's and
// Adobe's, which say how to decode, the colour profile, the tables, frame and scans;
// its EXIF block as it is when metadata takes nothing from it, else sifted
// (siftedExifBlock). XMP, IPTC, comments, other applications' segments and what
// follows the end of the picture (such as a preview) go.
RuledJpeg jpegUnderMetadataRules(const QByteArray &jpeg, MetadataPolicy metadata);

// The colour profile jpeg's APP2 segments hold, their pieces joined in order; empty
// when it holds none.
QByteArray jpegColourProfile(const QByteArray &jpeg);

#endif
