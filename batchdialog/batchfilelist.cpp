/*
 * Keeps the rows of ui.fileList, each carrying its whole BatchSource in item data, so the list
 * widget is itself the record and sources() rebuilds the batch's input from it. Files picked,
 * dropped or handed to listAlso() all end in addSources(), which skips duplicates. addSources()
 * and removeSelected() then call showFileTotals() to bring the label and the Save button into
 * line. Dropped names travel as raw bytes; picked ones are first turned into bytes by
 * localNamesOf().
 */
#include "batchdialog.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSet>

#include "batchreport.h"
#include "userdialogs.h"

// Save Many's list of files: what is added to it, by name, folder or drop, and its totals.

namespace {

// Qt::UserRole itself holds the path, so the other three parts of a BatchSource start one above
// it.
constexpr int subfolderRole = Qt::UserRole + 1;
constexpr int addedFolderRole = Qt::UserRole + 2;
constexpr int localNameRole = Qt::UserRole + 3;

// What tells two sources apart: two names whose bytes are no valid text may show alike.
QByteArray sourceKey(const BatchSource &source)
{
    // Without bytes of its own, a source is keyed by its path encoded as the system encodes file
    // names, so both forms compare as bytes.
    return source.localName.isEmpty() ? QFile::encodeName(source.path) : source.localName;
}

// By their own bytes, which a URL keeps where they are no valid UTF-8 and its
// text form would lose.
QList<QByteArray> localFiles(const QMimeData *data)
{
    // FullyEncoded leaves odd bytes as ASCII %XX, so toLatin1() loses nothing before the decoding:
    // "/a%E9" gives the byte E9 back.
    QList<QByteArray> paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return paths;
}

} // namespace

QList<BatchSource> BatchDialog::sources() const
{
    QList<BatchSource> listed;
    for (int row = 0; row < ui.fileList->count(); ++row) {
        const QListWidgetItem *item = ui.fileList->item(row);
        listed.append({item->data(Qt::UserRole).toString(), item->data(subfolderRole).toString(),
                       item->data(addedFolderRole).toString(), item->data(localNameRole).toByteArray()});
    }
    return listed;
}

bool BatchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.fileList->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both; a drag without
            // local files falls through to the base class.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!localFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            addGivenNames(localFiles(drop->mimeData()));
            drop->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BatchDialog::addFiles()
{
    addGiven(dialogs.openFileNames(this, tr("Add Files"), QDir::currentPath()));
}

void BatchDialog::removeSelected()
{
    // Deleting an item also takes its row out of the list.
    qDeleteAll(ui.fileList->selectedItems());
    showFileTotals();
}

void BatchDialog::listAlso(const QList<BatchSource> &listed)
{
    addSources(listed);
}

void BatchDialog::addGiven(const QStringList &filesAndFolders)
{
    addGivenNames(localNamesOf(filesAndFolders));
}

void BatchDialog::addGivenNames(const QList<QByteArray> &filesAndFolders)
{
    int ours = 0;
    const QList<BatchSource> added = batchSourcesOfNames(filesAndFolders, &ours);
    // Adds up over calls, so the totals tell of files left out by earlier additions too.
    leftOutAsOurs += ours;
    addSources(added);
}

// A file already listed is not listed twice.
void BatchDialog::addSources(const QList<BatchSource> &added)
{
    QSet<QByteArray> listed;
    for (const BatchSource &source : sources())
        listed.insert(sourceKey(source));
    for (const BatchSource &source : added) {
        if (listed.contains(sourceKey(source)))
            continue;
        // Entered at once, so a file given twice in the same call is also caught.
        listed.insert(sourceKey(source));
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(source.path), ui.fileList);
        item->setData(Qt::UserRole, source.path);
        item->setData(subfolderRole, source.subfolder);
        item->setData(addedFolderRole, source.addedFolder);
        item->setData(localNameRole, source.localName);
    }
    showFileTotals();
}

void BatchDialog::showFileTotals()
{
    // Summed anew over the whole list at each change, so no running total has to be kept in step
    // with removals.
    qint64 bytes = 0;
    for (const BatchSource &source : sources())
        bytes += sourceFileBytes(source);
    const int count = ui.fileList->count();
    const QString leftOut = leftOutAsOursText(leftOutAsOurs);
    ui.fileTotals->setText(tr("%n files, %1", nullptr, count).arg(byteSizeText(bytes))
                           + (leftOut.isEmpty() ? QString() : QStringLiteral("; ") + leftOut));
    ui.buttonBox->button(QDialogButtonBox::Save)->setEnabled(count > 0);
    showOutputInsideInput();
}
