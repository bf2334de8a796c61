#include "batchresults.h"

#include <QDesktopServices>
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
    QPushButton *open = ui.buttonBox->addButton(tr("Open Folder"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("openFolderButton"));
    connect(open, &QPushButton::clicked, this, &BatchResults::openFolder);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &BatchResults::close);
}

// Sizes and savings line up on the right; a file not saved says why in the last column.
void BatchResults::fillTable(const BatchResult &result)
{
    ui.table->setRowCount(int(result.files.size()));
    for (int row = 0; row < result.files.size(); ++row) {
        const BatchFileResult &file = result.files.at(row);
        const QStringList cells = {
            QFileInfo(file.source).fileName(),
            byteSizeText(file.sourceBytes),
            dimensionsText(file.sourceSize),
            file.saved() ? QFileInfo(file.output).fileName() : QString(),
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
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
