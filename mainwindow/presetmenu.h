// File, Save with Preset: the open picture's file saved as a preset says, the last one used on Ctrl+Shift+P.
#ifndef FENNICK_PRESETMENU_H
#define FENNICK_PRESETMENU_H

#include <QObject>

#include "imagedocument.h"
#include "longwork.h"
#include "presets.h"
#include "ui_nuvex.h"

class QMainWindow;
class QMenu;
class UserDialogs;

class PresetMenu : public QObject
{
    Q_OBJECT

public:
    // The submenu, put in window's File menu before before; dialogs is the window's
    // own pointer to its dialogs, which a test may replace.
    PresetMenu(QMainWindow *window, const Ui_nuvexClass &form, QAction *before, ImageDocument &document,
               LongWork &work, UserDialogs *const &dialogs);

    void setEnabled(bool enabled);

public slots:
    // Saves the open file as the preset named name says, beside it unless the preset
    // names a place; the shown width does not apply. The status bar says which preset.
    void saveWithPreset(const QString &name);

private slots:
    // Lists the presets afresh, as Save Many or fennick-batch may have changed them.
    void fill();

private:
    QMainWindow *window;
    const Ui_nuvexClass &form;
    ImageDocument &document;
    LongWork &work;
    UserDialogs *const &dialogs;
    QMenu *menu;
    PresetStore store;
};

#endif
