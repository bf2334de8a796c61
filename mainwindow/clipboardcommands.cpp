// The window's Edit menu: Copy puts the file Save Current Size would write on the
// clipboard; Paste opens a picture from it as a document of its own.
#include "nuvex.h"

#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QMimeDatabase>

#include "failurereasons.h"
#include "formatpolicy.h"
#include "outputformat.h"
#include "readouts.h"

// After File. While a text field has focus, Ctrl+C and Ctrl+V stay its own: a line
// edit takes the keys before any shortcut of the window.
void nuvex::addEditMenu()
{
    auto *edit = new QMenu(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("menu_Edit"));
    copyAction = edit->addAction(tr("&Copy"), this, &nuvex::copy);
    copyAction->setObjectName(QStringLiteral("action_Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setStatusTip(tr("Puts the file Save Current Size would write on the clipboard."));
    QAction *paste = edit->addAction(tr("&Paste"), this, &nuvex::paste);
    paste->setObjectName(QStringLiteral("action_Paste"));
    paste->setShortcut(QKeySequence::Paste);
    paste->setStatusTip(tr("Opens the picture on the clipboard."));
    const QList<QAction *> menus = menuBar()->actions();
    const qsizetype afterFile = menus.indexOf(ui.menu_File->menuAction()) + 1;
    menuBar()->insertMenu(menus.value(afterFile), edit);
}

// The clipboard's picture as a file, where it carries one of a type this program reads:
// first of the types Copy puts there, which the clipboard offers beside pictures it
// converts (a copied JPEG comes back byte for byte); else the picture it holds,
// losslessly. The saves then propose names of their own (pasted-WxH.jpg).
void nuvex::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        dialogs->information(this, tr("Fennick"), tr("The clipboard holds no picture."));
        return;
    }
    QByteArray fileBytes;
    QString suffix;
    const QStringList readable = readableMimeTypes();
    QStringList offered;
    for (OutputFormat format : outputFormats())
        offered << outputFormatMimeType(format);
    offered << data->formats();
    for (const QString &type : std::as_const(offered)) {
        const QString fileSuffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
        if (!readable.contains(type) || fileSuffix.isEmpty() || !data->hasFormat(type))
            continue;
        fileBytes = data->data(type);
        if (!fileBytes.isEmpty()) {
            suffix = fileSuffix;
            break;
        }
    }
    const QImage picture = fileBytes.isEmpty() && data->hasImage() ? qvariant_cast<QImage>(data->imageData())
                                                                          : QImage();
    if (fileBytes.isEmpty() && picture.isNull()) {
        dialogs->information(this, tr("Fennick"), tr("The clipboard holds no picture."));
        return;
    }
    QString failure;
    const QString kept = document.keepPasted(fileBytes, suffix, picture, &failure);
    if (kept.isEmpty()) {
        dialogs->information(this, tr("Fennick"), tr("Cannot paste the picture: %1.").arg(failure));
        return;
    }
    openFile(kept);
}

// The same bytes as the file size figure counts and Save Current Size writes, and
// the picture they decode to, for programs that take only pictures.
void nuvex::copy()
{
    const int width = ui.label->width();
    if (saves.refusedBeforeAsking(width))
        return;
    const OutputFormat format = outputFormat();
    const int quality = ui.spinBox1->value();
    bool stopped = false;
    const SavePreview made = work.run({tr("Copying...")}, [&](const LongWork::Progress &progress) {
        const SavePreview preview = document.previewWork(width, quality, format, true, {}, {}, progress.stopFlag())();
        stopped = progress.stopRequested();
        return preview;
    });
    // Stopped only as the window closes: nothing more is said.
    if (stopped)
        return;
    if (made.bytes.isEmpty() || made.decoded.isNull()) {
        dialogs->information(this, tr("Fennick"), tr("Cannot copy the picture: %1.").arg(encodingProblemText()));
        return;
    }
    auto *data = new QMimeData;
    data->setData(outputFormatMimeType(format), made.bytes);
    data->setImageData(made.decoded);
    QGuiApplication::clipboard()->setMimeData(data);
    ui.statusbar->showMessage(tr("Copied: %1 X %2, %3").arg(made.decoded.width()).arg(made.decoded.height()).arg(fileSizeText(made.byteCount())), 0);
}
