// fennick-batch run as a user runs it, with two photos to give it, for the command line's tests.
#pragma once

#include <QtEndian>
#include <QtTest>

#include "batchreport.h"
#include "fennickversion.h"
#include "equallook.h"
#include "fixtures.h"
#include "imageengine.h"
#include "imagefile.h"

// Runs the batch program as a child process and gathers its exit status and output for tests built
// on this class. initTestCase has to make the two photos before a test can pass landscape or
// portrait to run(). A test that needs presets calls withPresets() first and hands the environment
// it returns to run(). Photos and presets lie in one temporary folder, which is removed with the
// fixture.
class BatchCommandFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

protected:
    // An environment whose presets file is the test's own, holding presetsIni.
    QProcessEnvironment withPresets(const QByteArray &presetsIni);
    struct Run
    {
        int status = -1;
        QStringList out;
        QString err;
    };
    Run run(const QStringList &arguments, const QString &folder = QString(),
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            const QString &program = QStringLiteral(FENNICK_BATCH));
    QTemporaryDir dir;
    QString landscape, portrait;
};

inline BatchCommandFixture::Run BatchCommandFixture::run(const QStringList &arguments, const QString &folder,
                                                         const QProcessEnvironment &environment, const QString &program)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // This is also false when the program could not be started; like a run past 60 seconds, that
    // returns status -1 with out and err empty.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Blank lines are dropped, so an index into out is not a line number of the output.
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline void BatchCommandFixture::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    landscape = fixtures::jpegIn(dir, "landscape.jpg", QSize(1600, 1200));
    portrait = fixtures::jpegIn(dir, "portrait.jpg", QSize(1200, 1600));
}

inline QProcessEnvironment BatchCommandFixture::withPresets(const QByteArray &presetsIni)
{
    // The path is the same on every call, so environments returned by two calls point at one
    // presets file.
    const QString config = dir.filePath("config");
    QDir().mkpath(config + "/Fennick");
    fixtures::writeFile(config + "/Fennick/presets.ini", presetsIni);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config);
    return environment;
}
