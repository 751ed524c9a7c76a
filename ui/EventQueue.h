#pragma once

#include <deque>
#include <optional>

namespace ui {

// Fixed window numbers; a requester takes a number from the queue instead.
inline constexpr int MainWindowNumber = 0;
inline constexpr int AboutWindowNumber = 1;

enum class EventKind {
    Control,      // a user action on a control; number = control number
    Menu,         // a menu item or the F1 key; number = item number
    Shortcut,     // a window's keyboard shortcut; number = shortcut number
    CloseRequest, // close box, system menu or Alt+F4
};

struct Event {
    int window = -1;
    EventKind kind = EventKind::Control;
    int number = 0;

    bool operator==(const Event&) const = default;
};

// The one queue of user actions. A front end posts an event for each user
// action (never for changes the program makes itself); the program takes
// them one at a time.
class EventQueue {
public:
    // Two identical events in a row that are both still waiting are one.
    void post(const Event& event);
    std::optional<Event> take();

    bool empty() const { return events_.empty(); }
    void clear() { events_.clear(); }

    // A number for a window that has none of its own (a requester).
    int newWindowNumber() { return nextWindowNumber_++; }

private:
    std::deque<Event> events_;
    int nextWindowNumber_ = AboutWindowNumber + 1;
};

} // namespace ui
