// What the benchmark's files share: each command's entry function, the output streams and the median.
#ifndef FENNICK_BENCHCOMMANDS_H
#define FENNICK_BENCHCOMMANDS_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

class QElapsedTimer;

namespace bench {

inline QTextStream out(stdout);
inline QTextStream err(stderr);

// Prints the commands and their arguments; returns the exit code of a wrong call.
int usage();

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// File timings, without windows (filetimings.cpp).
int firstTouch(const QString &in);
int save600(const QString &in, const QString &outPath);
int saveCurrent(const QString &in, const QString &outPath, int width, int quality);
int batch(const QString &folder, const QStringList &files);
// Three outputs of each file (450 JPEG, 1600 WebP, 800 AVIF): three batches one after
// the other ("separate"), or one batch of three outputs from one decode ("together");
// the time and the process's peak memory.
int outputs(const QString &mode, const QString &folder, const QStringList &files);
int underSize(const QString &in, const QString &outPath, int width, int kilobytes);

// The bomb table, each file saved in a process of its own (bombtimings.cpp).
int bombTable(const QString &folder);
int bombSave(const QString &in, const QString &mode, const QString &outFolder);

// Window timings, in an offscreen window (windowtimings.cpp).
int session(const QString &in);
int stalls(const QString &in);
int compare(const QString &in);
int firstWindow(const QString &engine, const QElapsedTimer &sinceMain);
int openSave(const QString &in, const QString &outPath);

// Quality metrics: bytes, SSIM and pixel differences of the written files (qualitymetrics.cpp).
int ssimOf(const QString &source, const QStringList &candidates);
int formats(const QString &folder);
int screenshot();
int alpha();

// Lossless saves: bytes against the originals, the PNG set, one file's save (losslessmetrics.cpp).
int lossless(const QString &folder);
int pngSet(const QString &folder);
int losslessFile(const QString &in, const QString &outPath);
int recodeJpeg(const QString &in, const QString &outPath);

} // namespace bench

#endif
