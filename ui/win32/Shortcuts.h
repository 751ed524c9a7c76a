#pragma once

#include "ui/FrontEnd.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace ui::win32 {

// The keyboard shortcuts of one window as an accelerator table: each key
// sends the window a command that stands for the event it posts.
class Shortcuts {
public:
    Shortcuts() = default;
    ~Shortcuts();
    Shortcuts(const Shortcuts&) = delete;
    Shortcuts& operator=(const Shortcuts&) = delete;

    void add(Key key, const Event& event);
    // Turns a key message into the window's command when it is one of the
    // shortcuts; true when it did.
    bool translate(HWND window, MSG& message) const;
    // The event a command of this table stands for.
    std::optional<Event> eventOf(WORD command) const;

private:
    std::vector<ACCEL> keys_;
    std::vector<Event> events_;
    HACCEL table_ = nullptr;
};

} // namespace ui::win32
