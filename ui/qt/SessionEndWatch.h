#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace ui::qt {

// Hears, on the user-interface thread, that the program's session ends, and
// answers with `endSession`, which ends the process:
// - the system's requests to end (SIGTERM, SIGHUP, SIGINT; see
//   platform/EndSignals.h), noticed by the toolkit's event processing;
// - the desktop's session manager: its request to save before it logs out
//   (commitDataRequest) and its request to quit (a Quit event to the
//   application). Torvane has nothing to ask at that point, and its windows
//   would refuse a plain close, holding the logout up with the quit
//   question; so it ends there, its settings saved;
// - the toolkit ending the loop on its own (aboutToQuit);
// - the display connection lost: the toolkit's X11 connection then ends the
//   process from inside its event processing with exit(); while the watch
//   lives, an exit handler answers with `endWithoutToolkit`, which must not
//   touch the toolkit (its objects may be half destroyed by then), and the
//   process ends with exit code 0.
//   (A lost Wayland connection ends the process with _exit(), which no
//   handler sees; the desktop sends SIGTERM when its session ends.)
// Only one watch lives at a time.
class SessionEndWatch : public QObject {
public:
    SessionEndWatch(std::function<void()> endSession, std::function<void()> endWithoutToolkit);
    ~SessionEndWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end();

    std::function<void()> endSession_;
    std::function<void()> endWithoutToolkit_;
    QSocketNotifier* signals_ = nullptr;
};

} // namespace ui::qt
