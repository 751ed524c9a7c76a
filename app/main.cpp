#include "app/Startup.h"
#include "platform/Folders.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

bool toolkitStarting = true;
QtMessageHandler defaultHandler = nullptr;

// Without a display the toolkit cannot make a window and would abort. The
// program then ends quietly with exit code 0, nothing saved, and one line
// saying why.
void toolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (toolkitStarting && type == QtFatalMsg) {
        std::fprintf(stderr, "Torvane: no window can be opened here (%s)\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        ::_exit(0);
    }
    if (toolkitStarting && type != QtFatalMsg)
        return; // the fatal line, if any, says what matters
    defaultHandler(type, context, message);
}

} // namespace

int main(int, char** argv) {
    // No command-line argument is read, and none reaches the toolkit.
    static int toolkitArgc = 1;
    static char* toolkitArgv[] = {argv[0], nullptr};

    defaultHandler = qInstallMessageHandler(toolkitMessages);
    QApplication application(toolkitArgc, toolkitArgv);
    toolkitStarting = false;
    QApplication::setApplicationName(QStringLiteral("Torvane"));

    app::Program program;
    if (!app::StartUp(program, platform::programFolder()))
        return 0;
    ui::RunEventLoop(*program.loop);
    app::ShutDown(program);
    return 0;
}
