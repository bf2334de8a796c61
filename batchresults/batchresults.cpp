#include "batchresults.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include "batchreport.h"

BatchResults::BatchResults(const BatchResult &result, QWidget *parent)
    : QDialog(parent), folder(result.outputFolder)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui.savedLabel->setText(batchSavedText(result));
    ui.totalsLabel->setText(batchTotalsText(result));
    fillTable(result);
    ui.openFolderNote->hide();
    // Outputs beside each original have no one folder to open.
    if (!folder.isEmpty()) {
        QPushButton *open = ui.buttonBox->addButton(tr("Open Folder"), QDialogButtonBox::ActionRole);
        open->setObjectName(QStringLiteral("openFolderButton"));
        connect(open, &QPushButton::clicked, this, &BatchResults::openFolder);
    }
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &BatchResults::close);
}

// A source by its path below the folder added, so that two files of one name in
// different subfolders tell apart; an output by its path below the output folder,
// or beside its original.
static QString shownSource(const BatchFileResult &file)
{
    const QString name = QFileInfo(file.source).fileName();
    return QDir::toNativeSeparators(file.subfolder.isEmpty() ? name : file.subfolder + QLatin1Char('/') + name);
}

static QString shownOutput(const BatchFileResult &file, const QString &folder)
{
    const QDir from(folder.isEmpty() ? QFileInfo(file.source).absolutePath() : folder);
    return QDir::toNativeSeparators(from.relativeFilePath(QFileInfo(file.output).absoluteFilePath()));
}

// Sizes and savings line up on the right; a file not saved says why in the last column.
// A file's several outputs are listed under it, each by its preset.
void BatchResults::fillTable(const BatchResult &result)
{
    ui.table->setRowCount(int(result.files.size()));
    for (int row = 0; row < result.files.size(); ++row) {
        const BatchFileResult &file = result.files.at(row);
        const bool first = file.outputIndex == 0;
        const QString output = file.saved() ? shownOutput(file, folder) : QString();
        const QStringList cells = {
            first ? shownSource(file) : QString(),
            first ? byteSizeText(file.sourceBytes) : QString(),
            first ? dimensionsText(file.sourceSize) : QString(),
            result.outputsPerFile > 1 ? tr("%1: %2").arg(file.preset, output) : output,
            file.saved() ? byteSizeText(file.outputBytes) : QString(),
            file.saved() ? dimensionsText(file.outputSize) : QString(),
            batchSavingText(file),
        };
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            const bool number = column == 1 || column == 4 || (column == 6 && file.saved());
            item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
            item->setToolTip(column == 0 ? file.source : column == 3 ? file.output : QString());
            ui.table->setItem(row, column, item);
        }
    }
    ui.table->resizeColumnsToContents();
}

void BatchResults::openFolder()
{
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    ui.openFolderNote->setText(opened ? QString()
                                      : tr("No program opened the folder %1: open it in your file manager.")
                                            .arg(QDir::toNativeSeparators(folder)));
    ui.openFolderNote->setVisible(!opened);
}
