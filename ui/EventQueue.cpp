#include "ui/EventQueue.h"

namespace ui {

void EventQueue::post(const Event& event) {
    if (!events_.empty() && events_.back() == event)
        return;
    events_.push_back(event);
}

std::optional<Event> EventQueue::take() {
    if (events_.empty())
        return std::nullopt;
    Event event = events_.front();
    events_.pop_front();
    return event;
}

} // namespace ui
