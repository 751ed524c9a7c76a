#include "app/FirstPaintMarker.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace app {
namespace {

class FirstPaintMarker : public QObject {
public:
    FirstPaintMarker(QWidget* window, bool exitAfter)
        : QObject(window), window_(window), exitAfter_(exitAfter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // Report once the paint itself has been handled and flushed.
            QTimer::singleShot(0, window_, [exit = exitAfter_] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                if (exit)
                    ::_exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool exitAfter_;
};

} // namespace

void installFirstPaintMarker(QWidget* window) {
    const QByteArray mode = qgetenv("TORVANE_FIRST_PAINT_MARKER");
    if (mode.isEmpty() || !window)
        return;
    window->installEventFilter(new FirstPaintMarker(window, mode == "exit"));
}

} // namespace app
