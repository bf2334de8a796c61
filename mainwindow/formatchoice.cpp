// The window's choice of output format: the panel's Format box, remembered between
// runs, and the save dialog that offers the formats and may change the choice.
#include "nuvex.h"

#include <QFileInfo>
#include <QSettings>

#include "readouts.h"

static const char outputFormatKeyName[] = "output/format";

// The box lists the formats in the order outputFormats() gives them.
void nuvex::addFormatChoice()
{
    for (OutputFormat format : outputFormats())
        ui.comboBoxFormat->addItem(outputFormatName(format));
    // The panel keeps the width of its other controls: a long name shows whole in the list.
    ui.comboBoxFormat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui.comboBoxFormat->setMinimumContentsLength(int(outputFormatName(OutputFormat::JpegXl).size()));
    const QString remembered = QSettings().value(outputFormatKeyName).toString();
    chooseOutputFormat(outputFormatFromKey(remembered).value_or(OutputFormat::Jpeg));
    connect(ui.comboBoxFormat, &QComboBox::currentIndexChanged, this, &nuvex::outputFormatChanged);
}

void nuvex::chooseOutputFormat(OutputFormat format)
{
    ui.comboBoxFormat->setCurrentIndex(int(outputFormats().indexOf(format)));
}

OutputFormat nuvex::outputFormat() const
{
    return outputFormats().value(ui.comboBoxFormat->currentIndex(), OutputFormat::Jpeg);
}

void nuvex::outputFormatChanged(int)
{
    QSettings().setValue(outputFormatKeyName, outputFormatKey(outputFormat()));
    showWhetherQualityApplies();
    fileSizeStep();
}

// The other controls of the panel are enabled with Save, when a picture is open.
void nuvex::showWhetherQualityApplies()
{
    const bool applies = ui.action_Save->isEnabled() && !outputFormatEntry(outputFormat()).lossless;
    ui.spinBox1->setEnabled(applies);
    ui.labelQuality->setEnabled(applies);
}

// "JPEG (*.jpg *.jpeg)", as the save dialogs offer a format.
QString nuvex::formatFilter(OutputFormat format) const
{
    QStringList patterns;
    for (const QString &suffix : outputFormatSuffixes(format))
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("%1 (%2)").arg(outputFormatName(format), patterns.join(u' '));
}

QString nuvex::allFilesFilter() const
{
    return tr("All Files (*)");
}

// The dialog lists the formats, the chosen one first, then All Files, and proposes its extension.
// What comes back picks the format: a name's own extension when it is one of
// theirs, else the type chosen in the dialog; the panel follows.
QString nuvex::askSavePathAndFormat(const QString &proposed, OutputFormat *format)
{
    const OutputFormat chosen = outputFormat();
    QList<OutputFormat> offered = outputFormats();
    offered.move(offered.indexOf(chosen), 0);
    QStringList filters;
    for (OutputFormat each : std::as_const(offered))
        filters << formatFilter(each);
    filters << allFilesFilter();
    QString selectedFilter = filters.first();
    const QString path = dialogs->saveFileName(this, tr("Save the file as..."), proposed,
                                               filters.join(QStringLiteral(";;")), &selectedFilter);
    if (path.isEmpty())
        return path;
    const qsizetype filterIndex = filters.indexOf(selectedFilter);
    const OutputFormat filtered = filterIndex >= 0 && filterIndex < offered.size() ? offered.at(filterIndex) : chosen;
    // Two formats share ".png": the one chosen keeps a name that fits it.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (outputFormatSuffixes(filtered).contains(suffix) || outputFormatForFileName(path) == std::nullopt)
        *format = filtered;
    else if (outputFormatSuffixes(chosen).contains(suffix))
        *format = chosen;
    else
        *format = *outputFormatForFileName(path);
    chooseOutputFormat(*format);
    return confirmedSavePath(path, *format);
}
