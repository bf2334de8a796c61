// The window's choice of output format: the panel's Format box, remembered between
// runs, and the file types the save dialogs offer.
#include "formatchoice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSettings>

#include "nuvex.h"

static const char outputFormatKeyName[] = "output/format";

void fillFormatBox(QComboBox *box)
{
    for (OutputFormat format : outputFormats())
        box->addItem(outputFormatName(format));
}

OutputFormat formatInBox(const QComboBox *box)
{
    return outputFormats().value(box->currentIndex(), OutputFormat::Jpeg);
}

void chooseFormatInBox(QComboBox *box, OutputFormat format)
{
    box->setCurrentIndex(int(outputFormats().indexOf(format)));
}

QString formatFilter(OutputFormat format)
{
    QStringList patterns;
    for (const QString &suffix : outputFormatSuffixes(format))
        patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("%1 (%2)").arg(outputFormatName(format), patterns.join(u' '));
}

QString allFilesFilter()
{
    return QCoreApplication::translate("nuvex", "All Files (*)");
}

void nuvex::addFormatChoice()
{
    fillFormatBox(ui.comboBoxFormat);
    // The panel keeps the width of its other controls: a long name shows whole in the list.
    ui.comboBoxFormat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui.comboBoxFormat->setMinimumContentsLength(int(outputFormatName(OutputFormat::JpegXl).size()));
    const QString remembered = QSettings().value(outputFormatKeyName).toString();
    chooseFormatInBox(ui.comboBoxFormat, outputFormatFromKey(remembered).value_or(OutputFormat::Jpeg));
    connect(ui.comboBoxFormat, &QComboBox::currentIndexChanged, this, &nuvex::outputFormatChanged);
}

OutputFormat nuvex::outputFormat() const
{
    return formatInBox(ui.comboBoxFormat);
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
