#include "app/FirstPaintMarker.h"
#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "platform/CrashDumps.h"
#include "platform/Folders.h"
#include "ui/MainWindow.h"
#include "ui/qt/DesktopWebOpener.h"
#include "ui/qt/QtFrontEnd.h"
#include "ui/qt/SessionEndWatch.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

bool toolkitStarting = true;
QtMessageHandler defaultHandler = nullptr;

// Without a display the toolkit cannot make a window and would abort. The
// program then ends with exit code 1, nothing saved, its line saying why
// after the toolkit's own warnings (a display it could not reach, a
// platform plugin it could not find).
void toolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (toolkitStarting && type == QtFatalMsg) {
        std::fprintf(stderr, "Torvane: no window can be opened here (%s)\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        ::_exit(1);
    }
    defaultHandler(type, context, message);
}

} // namespace

int main(int, char** argv) {
    // Recent passwords live in this process's memory: never in a core file.
    platform::keepOutOfCrashDumps();
    // No command-line argument is read, and none reaches the toolkit.
    static int toolkitArgc = 1;
    static char* toolkitArgv[] = {argv[0], nullptr};

    defaultHandler = qInstallMessageHandler(toolkitMessages);
    // The menu bar stays inside the window, also on desktops with a global menu.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication application(toolkitArgc, toolkitArgv);
    toolkitStarting = false;
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    // Wayland compositors match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvane"));

    app::Program program;
    ui::qt::QtFrontEnd frontEnd(program.images);
    if (!app::StartUp(program, frontEnd, platform::programFolder(), ui::qt::openWithDesktop))
        return 1;
    {
        // Until the loop ends, the session's end is a quit without the question.
        ui::qt::SessionEndWatch sessionEnd([&] { app::EndSession(program, frontEnd); },
                                           [&] { app::SaveWithoutWindows(program); });
        app::installFirstPaintMarker(frontEnd.window(ui::MainWindowNumber));
        ui::RunEventLoop(*program.loop);
    }
    app::ShutDown(program, frontEnd);
    return 0;
}
