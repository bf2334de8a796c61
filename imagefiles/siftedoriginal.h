// An original file written again as it is, its pixels' coded data untouched, with
// only the metadata the rules let leave.
#ifndef FENNICK_SIFTEDORIGINAL_H
#define FENNICK_SIFTEDORIGINAL_H

#include <QByteArray>

#include "encoding.h"

// The JPEG or PNG original with its metadata segments or chunks taken out as the
// lossless saves take them out, without coding anything again: the location
// always, the EXIF block sifted by metadata (its orientation kept, since nothing
// turns the picture), the colour profile, the resolution and what says how to
// decode kept, every other comment, text, XMP, IPTC and maker's segment dropped,
// and nothing after the file's end marker. Empty for any other format, where that
// cannot be done without coding the picture again, and for a file whose structure
// is damaged.
QByteArray siftedOriginal(const QByteArray &original, MetadataPolicy metadata);

#endif
