#include "ui/qt/SessionEndWatch.h"

#include "platform/EndSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ui::qt {
namespace {

// The watch that an exit from inside the toolkit reaches.
SessionEndWatch* exitWatch = nullptr;
bool exitHandlerRegistered = false;
int signalDescriptor = -1;

} // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> endSession,
                                 std::function<void()> endWithoutToolkit)
    : endSession_(std::move(endSession)), endWithoutToolkit_(std::move(endWithoutToolkit)) {
    if (signalDescriptor < 0)
        signalDescriptor = platform::watchEndSignals();
    if (signalDescriptor >= 0) {
        signals_ = new QSocketNotifier(signalDescriptor, QSocketNotifier::Read, this);
        connect(signals_, &QSocketNotifier::activated, this, [this] {
            platform::clearEndSignals(signalDescriptor);
            end();
        });
    }
#if QT_CONFIG(sessionmanager)
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { end(); },
        Qt::DirectConnection);
#endif
    connect(
        qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { end(); }, Qt::DirectConnection);
    qApp->installEventFilter(this);

    exitWatch = this;
    if (!exitHandlerRegistered) {
        exitHandlerRegistered = true;
        std::atexit([] {
            SessionEndWatch* watch = std::exchange(exitWatch, nullptr);
            if (!watch)
                return;
            watch->endWithoutToolkit_();
            std::fflush(nullptr);
            std::_Exit(0);
        });
    }
}

SessionEndWatch::~SessionEndWatch() {
    exitWatch = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::Quit)
        end();
    return QObject::eventFilter(watched, event);
}

void SessionEndWatch::end() {
    // Once: the end runs on this thread and does not come back.
    exitWatch = nullptr;
    endSession_();
}

} // namespace ui::qt
