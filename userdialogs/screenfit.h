// Windows kept on small screens: the frame a window manager adds around a window, at a
// guess, and a window's size and place kept inside its screen's available area with it.
#ifndef FENNICK_SCREENFIT_H
#define FENNICK_SCREENFIT_H

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// A title bar and thin edges. Window managers draw the title bar about two lines of
// text tall, taller than the style's own title bar.
QMargins windowFrameAllowance(const QWidget *window);

// The part of screen's available area that a window's inside may take, its frame
// allowed for.
QRect roomForWindow(const QScreen *screen, const QWidget *window);

// Whether a window's inside at geometry lies, frame and all, on a screen there is now.
bool fitsOnAScreen(const QRect &geometry, const QWidget *window);

// Shrinks window to the room its screen has for it, and moves it inside that room
// no further than it must. Its inside is placed, not its frame: before the window
// is shown its frame is not known.
void keepOnScreen(QWidget *window);

#endif
