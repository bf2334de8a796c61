#include "recentfilesmenu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

#include "recentfiles.h"

// Its texts are the window's.
RecentFilesMenu::RecentFilesMenu(QMenu *fileMenu, QAction *before, QObject *parent)
    : QObject(parent), menu(new QMenu(QCoreApplication::translate("nuvex", "Open &Recent"), fileMenu))
{
    menu->setObjectName(QStringLiteral("menu_OpenRecent"));
    fileMenu->insertMenu(before, menu);
    rebuild();
}

void RecentFilesMenu::remember(const QString &path)
{
    rememberRecentFiles(withRecentFile(rememberedRecentFiles(), path));
    rebuild();
}

void RecentFilesMenu::rebuild()
{
    // QMenu::clear() deletes the actions the menu owns, so a slot that one of them triggered must
    // not call this directly.
    menu->clear();
    const QStringList files = rememberedRecentFiles();
    // Row 0 gets "&1", row 8 "&9" and row 9 "1&0", so the 0 key picks the tenth. The list is cut
    // to ten on reading, so no row comes after it.
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i);
        // The number is the mnemonic; an ampersand in a file name is no mnemonic.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = menu->addAction(QStringLiteral("%1 %2").arg(number, name));
        // The text shows only the file name, which two folders may share; open() takes the full
        // path from here.
        action->setData(path);
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, &RecentFilesMenu::open);
    }
    menu->addSeparator();
    QAction *clearing = menu->addAction(QCoreApplication::translate("nuvex", "&Clear Menu"));
    clearing->setObjectName(QStringLiteral("action_ClearRecent"));
    clearing->setEnabled(!files.isEmpty());
    connect(clearing, &QAction::triggered, this, &RecentFilesMenu::clear);
}

// A file still there opens, and the open rebuilds the menu as it remembers the file.
// One that is gone leaves the list; the menu, which holds the action being
// triggered, is rebuilt once that is done.
void RecentFilesMenu::open()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (QFileInfo(path).isFile()) {
        emit openChosen(path);
        return;
    }
    QStringList files = rememberedRecentFiles();
    files.removeAll(path);
    rememberRecentFiles(files);
    QMetaObject::invokeMethod(this, &RecentFilesMenu::rebuild, Qt::QueuedConnection);
    emit chosenFileGone(path);
}

void RecentFilesMenu::clear()
{
    rememberRecentFiles(QStringList());
    QMetaObject::invokeMethod(this, &RecentFilesMenu::rebuild, Qt::QueuedConnection);
}
