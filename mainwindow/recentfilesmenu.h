// File, Open Recent: the files last opened, newest first, and Clear Menu.
#ifndef FENNICK_RECENTFILESMENU_H
#define FENNICK_RECENTFILESMENU_H

#include <QObject>
#include <QString>

class QAction;
class QMenu;

// The menu, kept as the list remembered between runs (recentfiles.h) changes. A file
// chosen that is gone leaves the list, and the window is told, as of a failed open.
class RecentFilesMenu : public QObject
{
    Q_OBJECT

public:
    // Puts the menu into fileMenu before the action before.
    RecentFilesMenu(QMenu *fileMenu, QAction *before, QObject *parent);

    // Puts path first in the list and the menu.
    void remember(const QString &path);

signals:
    void openChosen(const QString &path);
    void chosenFileGone(const QString &path);

private slots:
    void open();
    void clear();

private:
    void rebuild();

    QMenu *menu;
};

#endif
