#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "platform/CrashDumps.h"
#include "platform/Folders.h"
#include "platform/LibrarySearch.h"
#include "ui/win32/ShellWebOpener.h"
#include "ui/win32/Win32FrontEnd.h"

#include <windows.h>

#include <clocale>

// No command-line argument is read, and the program ends with exit code 0
// whatever happened.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::restrictLibrarySearch();
    platform::keepOutOfCrashDumps();
    // Names of language entries inside the archive are UTF-8; the C
    // library's character functions read them as such.
    std::setlocale(LC_CTYPE, ".UTF-8");

    app::Program program;
    ui::win32::Win32FrontEnd frontEnd(program.images);
    if (!app::StartUp(program, frontEnd, platform::programFolder(), ui::win32::openWithShell))
        return 1;
    // The session's end is a quit without the question.
    frontEnd.setSessionEndHandler([&] { app::EndSession(program, frontEnd); });
    ui::RunEventLoop(*program.loop);
    frontEnd.setSessionEndHandler(nullptr);
    app::ShutDown(program, frontEnd);
    return 0;
}
