#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

namespace ui::win32 {

// The main window's menu bar: titles by position, items by number. An item
// with a picture leaves drawing it to its window (HBMMENU_CALLBACK), which
// finds the picture's number in the item's data.
class MenuBar {
public:
    static constexpr int Titles = 3;

    // Makes the bar on first use; false when it cannot be made.
    bool attach(HWND window);
    HMENU handle() const { return bar_; }
    HMENU menu(int title) const;

    void addMenu(int title, std::u16string_view text);
    // `picture` < 0 for none.
    void addItem(int title, int item, std::u16string_view text, int picture);
    void addSeparator(int title);
    void setTitle(int title, std::u16string_view text);
    std::u16string itemText(int item) const;
    void setItemText(int item, std::u16string_view text);
    void setChecked(int item, bool checked);
    bool checked(int item) const;

private:
    HWND window_ = nullptr;
    HMENU bar_ = nullptr;
    std::array<HMENU, Titles> menus_{};
};

} // namespace ui::win32
