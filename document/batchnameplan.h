// Save Many's output names worked out from the list of sources alone, before any picture is read.
#ifndef FENNICK_BATCHNAMEPLAN_H
#define FENNICK_BATCHNAMEPLAN_H

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

#include "batchoptions.h"
#include "batchsources.h"

// The name pattern with the fields filled in that are the same for every source:
// {preset} and {format}.
QString patternOfOutput(const BatchOptions &options);

// Where each source of a batch goes and the name it is to have, from the list and
// the options alone: in the order of the sources, a source takes the pattern's name
// with {name} filled in, or, when an earlier source of the batch has that name (in
// any letter case), the first free of " (2)", " (3)"... Every source keeps its name
// whatever becomes of it or of the files before it, and names that differ only in
// their size fields ({width}, {height}) or extension count as one. So every run of
// the list, or any share of it on any machine, gives each file the same name, and a
// run cut short and run again puts each file where the first would have.
class NamePlan
{
public:
    NamePlan(const QList<BatchSource> &sources, const BatchOptions &options);

    // The folder that source index's output goes into, and the part of it that the
    // batch makes below top (empty when it makes none).
    QString folderOf(int index) const { return planned.at(index).folder; }
    QString topOf(int index) const { return planned.at(index).top; }
    QString belowOf(int index) const { return planned.at(index).below; }

    // The path planned for source index's output, written at size with the extension
    // suffix (without the dot; empty for none).
    QString plannedPath(int index, QSize written, const QString &suffix) const;
    // The path of number (2 and up) in the series of source index's name, for when a
    // file not this batch's has the planned one; empty when that number belongs to a
    // source of the batch.
    QString numberedPath(int index, int number, QSize written, const QString &suffix) const;

private:
    struct Planned
    {
        QString top;
        QString below;
        QString folder;
        QString stem; // the pattern's name, {name} filled in, size fields not yet
        int number = 1;
    };
    bool isTaken(const QString &folder, const QString &baseName) const;
    QString pathOf(const Planned &planned, const QString &baseName, QSize written, const QString &suffix) const;

    QList<Planned> planned;
    // Every folder and name planned, letter case folded.
    QSet<QString> taken;
};

#endif
