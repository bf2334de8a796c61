// A real window with photos to save, for the tests of its output commands.
#pragma once

#include <QtTest>

#include <QMessageBox>

#include "encoding.h"
#include "fixtures.h"
#include "imagefile.h"
#include "losslesssave.h"
#include "outputmark.h"
#include "readouts.h"

class OutputCommandsFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

protected:
    QString jpeg(const QString &name, QSize size);
    QString savePath(const QString &name) const { return dir.filePath(name); }
    void saveAs(WindowUnderTest &w, const char *action, const QString &path);
    QTemporaryDir dir;
    QTemporaryDir workingDir;
    QString previousWorkingDir;
};

inline QString OutputCommandsFixture::jpeg(const QString &name, QSize size)
{
    return fixtures::jpegIn(dir, name, size);
}

inline void OutputCommandsFixture::saveAs(WindowUnderTest &w, const char *action, const QString &path)
{
    w.dialogs.saveAnswers << path;
    if (qstrcmp(action, "save") == 0)
        w.control<QAction>("action_Save")->trigger();
    else
        QTest::mouseClick(w.control<QPushButton>("tabpushButton2"), Qt::LeftButton);
}

// The estimate must not leave files behind: run everything in an empty working directory.
inline void OutputCommandsFixture::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(workingDir.isValid());
    previousWorkingDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
}

inline void OutputCommandsFixture::cleanupTestCase()
{
    QDir::setCurrent(previousWorkingDir);
}
