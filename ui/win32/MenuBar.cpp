#include "ui/win32/MenuBar.h"

#include "ui/win32/CommandIds.h"
#include "ui/win32/WideText.h"

#include <vector>

namespace ui::win32 {
namespace {

// Sets the text of an item of `menu` (or of its submenus, by command).
void setItemString(HMENU menu, UINT item, bool byPosition, std::u16string_view text) {
    std::wstring shown = wide(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = shown.data();
    SetMenuItemInfoW(menu, item, byPosition, &info);
}

} // namespace

bool MenuBar::attach(HWND window) {
    if (bar_)
        return true;
    if (!window)
        return false;
    bar_ = CreateMenu();
    if (!bar_)
        return false;
    if (!SetMenu(window, bar_)) {
        DestroyMenu(bar_);
        bar_ = nullptr;
        return false;
    }
    window_ = window;
    return true;
}

HMENU MenuBar::menu(int title) const {
    return title >= 0 && title < Titles ? menus_[std::size_t(title)] : nullptr;
}

void MenuBar::addMenu(int title, std::u16string_view text) {
    if (!bar_ || title < 0 || title >= Titles || menus_[std::size_t(title)])
        return;
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    if (!AppendMenuW(bar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                     wide(text).c_str())) {
        DestroyMenu(popup);
        return;
    }
    menus_[std::size_t(title)] = popup;
    DrawMenuBar(window_);
}

void MenuBar::addItem(int title, int item, std::u16string_view text, int picture) {
    HMENU popup = menu(title);
    if (!popup || !AppendMenuW(popup, MF_STRING, menuCommandOf(item), wide(text).c_str()))
        return;
    if (picture < 0)
        return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP | MIIM_DATA;
    info.hbmpItem = HBMMENU_CALLBACK;
    info.dwItemData = ULONG_PTR(picture);
    SetMenuItemInfoW(popup, menuCommandOf(item), FALSE, &info);
}

void MenuBar::addSeparator(int title) {
    if (HMENU popup = menu(title))
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
}

void MenuBar::setTitle(int title, std::u16string_view text) {
    if (!menu(title))
        return;
    setItemString(bar_, UINT(title), true, text);
    DrawMenuBar(window_);
}

std::u16string MenuBar::itemText(int item) const {
    if (!bar_)
        return {};
    const int length = GetMenuStringW(bar_, menuCommandOf(item), nullptr, 0, MF_BYCOMMAND);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(std::size_t(length) + 1, L'\0');
    GetMenuStringW(bar_, menuCommandOf(item), buffer.data(), length + 1, MF_BYCOMMAND);
    return fromWide(buffer.data());
}

void MenuBar::setItemText(int item, std::u16string_view text) {
    if (!bar_)
        return;
    setItemString(bar_, menuCommandOf(item), false, text);
}

void MenuBar::setChecked(int item, bool checked) {
    if (bar_)
        CheckMenuItem(bar_, menuCommandOf(item), MF_BYCOMMAND | (checked ? MF_CHECKED : 0));
}

bool MenuBar::checked(int item) const {
    if (!bar_)
        return false;
    const UINT state = GetMenuState(bar_, menuCommandOf(item), MF_BYCOMMAND);
    return state != UINT(-1) && (state & MF_CHECKED);
}

} // namespace ui::win32
