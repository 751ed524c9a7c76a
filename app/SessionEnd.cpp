#include "app/SessionEnd.h"

#include "app/HelpViewerLauncher.h"
#include "ui/EventQueue.h"

#include <cstdio>
#include <cstdlib>

namespace app {

void FinishSession(Program& program, ui::FrontEnd& frontEnd) {
    if (program.loop) {
        while (const auto event = frontEnd.events().take())
            if (event->window == ui::MainWindowNumber && event->kind == ui::EventKind::Control)
                ui::HandleEvent(*program.loop, *event);
    }
    ShutDown(program, frontEnd);
}

void EndSession(Program& program, ui::FrontEnd& frontEnd) {
    FinishSession(program, frontEnd);
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace app
