#include "ui/win32/Shortcuts.h"

#include "ui/win32/CommandIds.h"

namespace ui::win32 {
namespace {

WORD virtualKeyOf(Key key) {
    switch (key) {
    case Key::F1:
        return VK_F1;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::Return:
        return VK_RETURN;
    }
    return 0;
}

} // namespace

Shortcuts::~Shortcuts() {
    if (table_)
        DestroyAcceleratorTable(table_);
}

void Shortcuts::add(Key key, const Event& event) {
    const WORD command = WORD(FirstShortcutCommand + events_.size());
    keys_.push_back({FVIRTKEY, virtualKeyOf(key), command});
    events_.push_back(event);
    if (table_)
        DestroyAcceleratorTable(table_);
    table_ = CreateAcceleratorTableW(keys_.data(), int(keys_.size()));
}

bool Shortcuts::translate(HWND window, MSG& message) const {
    return table_ && TranslateAcceleratorW(window, table_, &message);
}

std::optional<Event> Shortcuts::eventOf(WORD command) const {
    const int index = int(command) - FirstShortcutCommand;
    if (index < 0 || index >= int(events_.size()))
        return std::nullopt;
    return events_[std::size_t(index)];
}

} // namespace ui::win32
