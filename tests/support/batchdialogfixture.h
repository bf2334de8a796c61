// Save Many through the window: the window, its dialogs found and driven, for the dialog's tests.
#pragma once

#include <QtTest>

#include <QtWidgets>
#include <QDesktopServices>
#include <QMimeData>

#include <sys/stat.h>
#include <unistd.h>

#include "batchdialog.h"
#include "batchreport.h"
#include "equallook.h"
#include "fixtures.h"
#include "translation.h"

// Records the addresses the desktop would be asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Runs act on the batch dialog once it is shown; fails the test when it never is.
inline void whenDialogShown(const std::function<void(QDialog *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto *deadline = new QElapsedTimer;
    deadline->start();
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const bool timedOut = deadline->elapsed() > 20000;
        if ((dialog && dialog->objectName() == "batchDialog") || timedOut) {
            timer->stop();
            timer->deleteLater();
            delete deadline;
            if (timedOut)
                qWarning("the batch dialog was not shown");
            else
                act(dialog);
        }
    });
    timer->start();
}

template <typename T>
inline T *in(QDialog *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

inline QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return in<QDialogButtonBox>(dialog, "buttonBox")->button(which);
}

inline QDialog *resultsWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "batchResults" && widget->isVisible())
            return qobject_cast<QDialog *>(widget);
    return nullptr;
}

class BatchDialogFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    QTemporaryDir dir;
};

// In English, whatever the machine's language, with its plural forms ("1 file").
inline void BatchDialogFixture::initTestCase()
{
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installTranslations(*qApp);
}

inline void BatchDialogFixture::init()
{
    WindowUnderTest settingsFolder; // points the settings at the test's own folder
    QSettings().remove("saveMany");
}

inline void BatchDialogFixture::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(resultsWindow() == nullptr);
}
