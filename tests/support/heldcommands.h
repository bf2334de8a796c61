// Holds commands at the start of their work, so that a test can make something else
// arrive while a command runs.
#ifndef FENNICK_HELDCOMMANDS_H
#define FENNICK_HELDCOMMANDS_H

#include <QMetaObject>

#include <functional>

class LongWork;

// While it lives, hold runs on each command's worker thread, before the command's
// work: the command waits for it to return.
class HeldCommands
{
public:
    HeldCommands(LongWork &work, std::function<void()> hold);
    ~HeldCommands();
    HeldCommands(const HeldCommands &) = delete;
    HeldCommands &operator=(const HeldCommands &) = delete;

private:
    QMetaObject::Connection connection;
};

#endif
