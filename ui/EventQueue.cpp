#include "ui/EventQueue.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace ui {

void EventQueue::post(const Event& event) {
    // Two identical events in a row that are both still waiting are one.
    if (!events_.empty() && events_.back() == event)
        return;
    events_.push_back(event);
}

Event EventQueue::wait() {
    while (events_.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *take();
}

std::optional<Event> EventQueue::take() {
    if (events_.empty())
        return std::nullopt;
    Event event = events_.front();
    events_.pop_front();
    return event;
}

EventQueue& events() {
    static EventQueue queue;
    return queue;
}

} // namespace ui
