// Help, About.
#include "nuvex.h"

#include "about.h"

void nuvex::about()
{
    // exec() returns only once the dialog is closed, so a local object lives long enough.
    About dialog(nullptr);
    dialog.exec();
}
