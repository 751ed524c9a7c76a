#include "ui/win32/LengthField.h"

#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace ui::win32 {

int LengthField::arrowWidth(int height) {
    return std::max(18, height / 2);
}

LengthField::LengthField(HWND parent, int id, const RECT& where, int minimum, int maximum)
    : minimum_(minimum), maximum_(maximum), value_(minimum) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 0, 0, 0,
                            0, parent, reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    // The arrows sit beside the field, not inside it, and write nothing of
    // their own: every step goes through step().
    arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0, 0,
                              0, parent, nullptr, instance, nullptr);
    if (!made())
        return;
    SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
    SendMessageW(arrows_, UDM_SETRANGE32, WPARAM(minimum_), LPARAM(maximum_));
    place(where);
}

void LengthField::place(const RECT& where) {
    const int height = where.bottom - where.top;
    const int arrows = arrowWidth(height);
    const int width = where.right - where.left;
    MoveWindow(edit_, where.left, where.top, std::max(0, width - arrows), height, TRUE);
    MoveWindow(arrows_, where.right - arrows, where.top, arrows, height, TRUE);
}

void LengthField::setWidth(int width) {
    RECT where{};
    GetWindowRect(edit_, &where);
    MapWindowPoints(HWND_DESKTOP, GetParent(edit_), reinterpret_cast<POINT*>(&where), 2);
    where.right = where.left + width;
    place(where);
}

std::u16string LengthField::text() const {
    return edit_ ? windowText(edit_) : std::u16string();
}

void LengthField::setText(std::u16string_view text) {
    if (!edit_)
        return;
    settingText_ = true;
    SetWindowTextW(edit_, wide(text).c_str());
    settingText_ = false;
    // Typing goes on after the text, as after the user's own typing.
    SendMessageW(edit_, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    takeValueFromText();
}

void LengthField::setValue(int value) {
    show(std::clamp(value, minimum_, maximum_));
}

void LengthField::show(int value) {
    const std::string digits = std::to_string(value);
    setText(std::u16string(digits.begin(), digits.end()));
}

bool LengthField::takeChange() {
    if (settingText_)
        return false;
    takeValueFromText();
    return true;
}

void LengthField::step(int direction) {
    show(std::clamp(value_ + (direction > 0 ? 1 : -1), minimum_, maximum_));
}

void LengthField::takeValueFromText() {
    const std::u16string current = text();
    const bool plainDigits = !current.empty() && current.size() <= 9 &&
                             std::all_of(current.begin(), current.end(),
                                         [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (plainDigits) {
        const int number = std::stoi(std::string(current.begin(), current.end()));
        if (number >= minimum_ && number <= maximum_)
            value_ = number;
    }
    // The arrows know the value too, so each greys out at its end.
    if (arrows_)
        SendMessageW(arrows_, UDM_SETPOS32, 0, LPARAM(value_));
}

} // namespace ui::win32
