// Torvane as its Qt program runs it, with a scripted user: started on the
// program folder given as the one argument, it ticks small letters and
// digits, moves the length to 40 and opens help, all through the real
// widgets and the event loop. Once the help viewer runs it prints
// "ready <viewer's process id>" and waits in the loop, as Torvane does, for
// the session to end. With TORVANE_TEST_QUIT_EVENT set it then waits for a
// line on standard input (so the test can look at the running viewer first)
// and hands the application a Quit event, as the desktop's session manager
// does when the session dies; with TORVANE_TEST_ASK_FIRST set it chooses File > Quit and
// prints "asking" once the quit question is shown, and leaves it open.
#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "ui/MainWindow.h"
#include "ui/qt/DesktopWebOpener.h"
#include "ui/qt/QtFrontEnd.h"
#include "ui/qt/SessionEndWatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QApplication application(argc, argv);
    app::Program program;
    ui::qt::QtFrontEnd frontEnd(program.images);
    if (!app::StartUp(program, frontEnd, argv[1], ui::qt::openWithDesktop))
        return 3;

    auto control = [&](int number) { return frontEnd.control(ui::MainWindowNumber, number); };
    qobject_cast<QCheckBox*>(control(ui::LettersBox))->click();
    qobject_cast<QCheckBox*>(control(ui::NumbersBox))->click();
    auto* slider = qobject_cast<QSlider*>(control(ui::LengthSlider));
    slider->setSliderPosition(40); // as a drag does: the slider's action, then the rule
    frontEnd.events().post({ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuOpenHelp});

    // The requester is the first window that takes its number from the queue.
    const int requester = ui::AboutWindowNumber + 1;
    auto* asking = new QTimer(&application);
    QObject::connect(asking, &QTimer::timeout, [&] {
        const QWidget* shown = frontEnd.window(requester);
        if (!shown || !shown->isVisible())
            return;
        asking->stop();
        std::printf("asking\n");
        std::fflush(stdout);
    });
    auto* ready = new QTimer(&application);
    QObject::connect(ready, &QTimer::timeout, [&] {
        std::lock_guard<std::mutex> held(program.state.helpViewer->lock);
        if (!program.state.helpViewer->helpViewer)
            return;
        ready->stop();
        std::printf("ready %lld\n",
                    static_cast<long long>(program.state.helpViewer->helpViewer->id));
        std::fflush(stdout);
        if (std::getenv("TORVANE_TEST_QUIT_EVENT")) {
            auto* told = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &application);
            QObject::connect(told, &QSocketNotifier::activated, [told, &application] {
                char line[16];
                told->setEnabled(false);
                if (::read(STDIN_FILENO, line, sizeof line) > 0)
                    QCoreApplication::postEvent(&application, new QEvent(QEvent::Quit));
            });
        }
        if (std::getenv("TORVANE_TEST_ASK_FIRST")) {
            frontEnd.events().post({ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuQuit});
            asking->start(20);
        }
    });
    ready->start(20);

    {
        ui::qt::SessionEndWatch sessionEnd([&] { app::EndSession(program, frontEnd); },
                                           [&] { app::SaveWithoutWindows(program); });
        ui::RunEventLoop(*program.loop);
    }
    app::ShutDown(program, frontEnd);
    return 4; // only a confirmed quit comes here, and this user never quits
}
