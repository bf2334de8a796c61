// Shows the wait cursor for as long as a command that may take a while is running.
#ifndef FENNICK_BUSYCURSOR_H
#define FENNICK_BUSYCURSOR_H

#include <QGuiApplication>

class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

#endif
