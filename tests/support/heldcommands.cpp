/*
 * Connects a callback to the start of one LongWork's commands and disconnects it when the object
 * is destroyed.
 */
#include "heldcommands.h"

#include <QObject>

#include "longwork.h"

// The direct connection runs hold in the thread that emits the signal, and the emit returns only
// after hold does. A queued connection would let the command go on without waiting.
HeldCommands::HeldCommands(LongWork &work, std::function<void()> hold)
    : connection(QObject::connect(&work, &LongWork::commandWorkStarting, &work, std::move(hold), Qt::DirectConnection))
{
}

HeldCommands::~HeldCommands()
{
    QObject::disconnect(connection);
}
