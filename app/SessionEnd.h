#pragma once

#include "app/Startup.h"
#include "ui/FrontEnd.h"

namespace app {

// The session ends while the program runs: the desktop logs out or shuts
// down, the system asks the program to end, the display goes away. That is
// a quit without the question: what the user did last to the controls is
// still answered (the rules of the check boxes and the length), nothing that
// would open a window is, and then shut-down runs as after a confirmed quit.
// Runs on the user-interface thread, from inside the event loop.
void FinishSession(Program& program, ui::FrontEnd& frontEnd);

// FinishSession, then the process ends with exit code 0 at once: the
// windows, and the loop that was waiting, go with it.
[[noreturn]] void EndSession(Program& program, ui::FrontEnd& frontEnd);

} // namespace app
