// The window's choice of output format: the panel's Format box and the quality each
// format is given, remembered between runs, and the file types the save dialogs offer.
#include "formatchoice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSettings>
#include <QSpinBox>

#include "nuvex.h"

static const char outputFormatKeyName[] = "output/format";
static const QString qualitiesGroup = QStringLiteral("output/qualities");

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
    qualities.restore(QSettings(), qualitiesGroup);
    {
        // Nothing is open to count yet.
        const QSignalBlocker beforeAnyPicture(ui.spinBox1);
        ui.spinBox1->setValue(qualities.qualityOnChangingTo(outputFormat()));
    }
    showQualityLook();
    connect(ui.comboBoxFormat, &QComboBox::currentIndexChanged, this, &nuvex::outputFormatChanged);
    connect(ui.spinBox1, &QSpinBox::valueChanged, this, &nuvex::qualityChosen);
}

OutputFormat nuvex::outputFormat() const
{
    return formatInBox(ui.comboBoxFormat);
}

// The quality box follows with the format's own quality, whose change counts the
// file size; else it is counted here.
void nuvex::outputFormatChanged(int)
{
    QSettings().setValue(outputFormatKeyName, outputFormatKey(outputFormat()));
    rememberQualities();
    showWhetherQualityApplies();
    const int before = ui.spinBox1->value();
    setQualityBox(qualities.qualityOnChangingTo(outputFormat()));
    showQualityLook();
    if (ui.spinBox1->value() == before)
        fileSizeStep();
}

void nuvex::setQualityBox(int quality)
{
    const QScopedValueRollback<bool> byTheProgram(settingQualityBox, true);
    ui.spinBox1->setValue(quality);
}

// A quality the user sets, in the panel or in Compare, is that format's from now on.
void nuvex::qualityChosen(int quality)
{
    showQualityLook();
    if (!settingQualityBox)
        qualities.choose(outputFormat(), quality);
}

// Written as the format changes and as the window goes, not at each step of the box:
// every write of the settings writes their file.
void nuvex::rememberQualities() const
{
    QSettings settings;
    qualities.remember(settings, qualitiesGroup);
}

void nuvex::showQualityLook()
{
    ui.spinBox1->setToolTip(jpegLookText(outputFormat(), ui.spinBox1->value()));
}

// The other controls of the panel are enabled with Save, when a picture is open.
void nuvex::showWhetherQualityApplies()
{
    const bool applies = ui.action_Save->isEnabled() && !outputFormatEntry(outputFormat()).lossless;
    ui.spinBox1->setEnabled(applies);
    ui.labelQuality->setEnabled(applies);
}
