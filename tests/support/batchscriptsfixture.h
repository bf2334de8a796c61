// fennick-batch run as scripts run it, with photos and folders to give it, for its tests.
#pragma once

#include <QtTest>

#include <cstdio>

#include "batchjson.h"
#include "fixtures.h"
#include "imageengine.h"

// Runs the batch program as a child process that can also be fed standard input, and parses its
// output into JSON objects when the arguments hold --json. Without that argument json stays empty
// and a test reads out instead. initTestCase makes the single photo, while makeClashingFolder() is
// called by the tests that need a whole tree of files.
class BatchScriptsFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

protected:
    struct Run
    {
        int status = -1;
        QList<QJsonObject> json; // standard output's lines, each parsed
        QByteArray out;
        QString err;
    };
    Run run(const QStringList &arguments, const QString &folder = QString(), const QByteArray &input = QByteArray(),
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // A folder of photos whose names clash without --keep-subfolders, one that is no
    // picture, and one that its new file is no smaller than, made at top.
    void makeClashingFolder(const QString &top);
    QTemporaryDir dir;
    QString landscape;
};

inline BatchScriptsFixture::Run BatchScriptsFixture::run(const QStringList &arguments, const QString &folder,
                                                         const QByteArray &input,
                                                         const QProcessEnvironment &environment)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FENNICK_BATCH), arguments);
    process.write(input);
    // Closing the channel gives the program its end of input, even when input is empty; a program
    // reading to the end would otherwise wait until the time limit below.
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    if (arguments.contains("--json")) {
        for (const QByteArray &line : result.out.split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument parsed = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
                qWarning() << "not a JSON object:" << line << error.errorString();
                // A line that does not parse overrides the real exit code, so a check of status
                // fails. Its empty object is still added below, which keeps json in step with the
                // non-empty lines.
                result.status = -1;
            }
            result.json << parsed.object();
        }
    }
    return result;
}

inline void BatchScriptsFixture::makeClashingFolder(const QString &top)
{
    for (const char *folder : {"x", "y", "z"}) {
        QVERIFY2(QDir().mkpath(top + '/' + folder), folder);
        // The folder's letter sets the width: x, y and z give 920, 921 and 922 pixels, so the
        // three files named a.jpg can be told apart by size.
        QVERIFY(fixtures::writeJpeg(top + '/' + folder + "/a.jpg", QSize(800 + folder[0], 600)));
    }
    QVERIFY(fixtures::writeFile(top + "/x/broken.jpg", "not a picture"));
    // Unlike its namesake in x, this one is a real picture.
    QVERIFY(fixtures::writeFile(top + "/y/broken.jpg", fixtures::jpegBytes(fixtures::noise(QSize(500, 400)))));
    QVERIFY(fixtures::writeJpeg(top + "/tiny.jpg", QSize(120, 90), 40));
    for (const char *name : {"b", "c", "d", "e", "f", "g", "h"})
        QVERIFY(fixtures::writeJpeg(top + '/' + name + ".jpg", QSize(640 + name[0], 480)));
}

inline void BatchScriptsFixture::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(ensureImageEngine());
    landscape = fixtures::jpegIn(dir, "landscape.jpg", QSize(1600, 1200));
}
