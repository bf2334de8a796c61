// Saves of any file without opening it: Save (600 X 450) of a file, and what Save
// Many writes for each file.
#ifndef FENNICK_FILESAVES_H
#define FENNICK_FILESAVES_H

#include <QByteArray>
#include <QString>

#include "encoding.h"
#include "imageengine.h"
#include "outputformat.h"
#include "savesteps.h"
#include "scaling.h"
#include "undersizesearch.h"

// The quality of Save (600 X 450).
constexpr int shorterSideSaveQuality = 85;

// Save (600 X 450) of the file at source: the shorter side at 450, at quality 85,
// as a JPEG unless a batch asks for another format, dated as source.
SaveResult saveFileShorterSide450(const QString &source, const QString &destination, MetadataPolicy metadata,
                                  OutputFormat format = OutputFormat::Jpeg);
// The bytes it writes. Empty, with the reason in problem, when there are none.
QByteArray shorterSide450Bytes(const QString &source, MetadataPolicy metadata, SaveResult *problem,
                               OutputFormat format = OutputFormat::Jpeg);

// The bytes for the file at source scaled to the size targetFor gives for its
// upright size, in format at quality (with at most colours colours for PNG with
// reduced colours), read and encoded as use allows: what Save Many writes for each
// file. Empty, with the reason in problem, when there are none; Cancelled soon after
// cancel, when given, is set.
QByteArray scaledBytes(const QString &source, const TargetSize &targetFor, int quality, MetadataPolicy metadata,
                       SaveResult *problem, OutputFormat format = OutputFormat::Jpeg, const EngineUse &use = {},
                       int colours = mostPaletteColours, const std::atomic<bool> *cancel = nullptr);

// The same, turned, scaled and shaped as shapeFor gives for its upright size.
QByteArray shapedBytes(const QString &source, const ShapeFor &shapeFor, int quality, MetadataPolicy metadata,
                       SaveResult *problem, OutputFormat format = OutputFormat::Jpeg, const EngineUse &use = {},
                       int colours = mostPaletteColours, const std::atomic<bool> *cancel = nullptr);

// Save Under Size's search for the file at source at width, writing nothing: the file
// it found is in bytes, for Save Many to place for each file given a size in KB. It
// stops, Cancelled, soon after cancel, when given, is set.
UnderSizeResult fileUnderSize(const QString &source, int width, qint64 limitBytes, MetadataPolicy metadata,
                              OutputFormat format = OutputFormat::Jpeg, const EngineUse &use = {},
                              const std::atomic<bool> *cancel = nullptr);

#endif
