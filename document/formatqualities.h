// The quality each output format is given: the one chosen for it, or else the one with the look of the quality shown before.
#ifndef FENNICK_FORMATQUALITIES_H
#define FENNICK_FORMATQUALITIES_H

#include <QMap>
#include <QString>

#include "outputformat.h"

class QSettings;

// One look, any format: a quality box that follows its format box proposes, for a
// format the user has not chosen a quality for, the quality that looks as the one
// shown before (equallook.h); one the user chose for a format is that format's from
// then on. The panel and Save Many each keep one, in their own settings group.
class FormatQualities
{
public:
    // The default: JPEG's quality 85, as Save (600 X 450) writes, and nothing chosen.
    FormatQualities() = default;

    // The quality to show on changing to format: the one chosen for it, which then
    // gives the look the next format is matched to; else the one that looks as the
    // quality last shown.
    int qualityOnChangingTo(OutputFormat format);
    // The user chose quality for format: kept for it, and its look is the one other
    // formats are matched to.
    void choose(OutputFormat format, int quality);
    // The JPEG quality whose look the qualities follow.
    double jpegLook() const { return look; }

    // What was chosen, read from and written to group in settings ("output/qualities").
    void restore(const QSettings &settings, const QString &group);
    void remember(QSettings &settings, const QString &group) const;

private:
    double look = 85;
    QMap<OutputFormat, int> chosen;
};

// The quality box's tooltip for quality in format: "About the look of JPEG 85"; empty
// for a format whose quality is not on JPEG's scale of looks.
QString jpegLookText(OutputFormat format, int quality);

#endif
