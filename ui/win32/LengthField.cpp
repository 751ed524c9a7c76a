#include "ui/win32/LengthField.h"

#include "ui/win32/NativeControls.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace ui::win32 {

int LengthField::arrowWidth(int height) {
    return lengthArrowWidth(height);
}

LengthField::LengthField(HWND parent, int id, const RECT& where, int minimum, int maximum)
    : model_(minimum, maximum) {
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
    SendMessageW(arrows_, UDM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
    place(where);
    showModelText();
}

void LengthField::place(const RECT& where) {
    const int height = where.bottom - where.top;
    const int arrows = arrowWidth(height);
    const int width = where.right - where.left;
    MoveWindow(edit_, where.left, where.top, std::max(0, width - arrows), height, TRUE);
    MoveWindow(arrows_, where.right - arrows, where.top, arrows, height, TRUE);
}

void LengthField::setFont(HFONT font, int margin) {
    if (!edit_)
        return;
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

void LengthField::setWidth(int width) {
    RECT where = placeInParent(edit_);
    where.right = where.left + width;
    place(where);
}

std::u16string LengthField::text() const {
    return edit_ ? windowText(edit_) : std::u16string();
}

void LengthField::setText(std::u16string_view text) {
    model_.setText(text);
    showModelText();
}

void LengthField::setValue(int value) {
    model_.setValue(value);
    showModelText();
}

bool LengthField::takeChange() {
    if (settingText_)
        return false;
    if (model_.userEdited(text()))
        showModelText();
    else
        showModelValueOnArrows();
    return true;
}

void LengthField::step(int direction) {
    model_.step(direction);
    showModelText();
}

void LengthField::showModelText() {
    if (!edit_)
        return;
    const std::u16string& shown = model_.text();
    settingText_ = true;
    SetWindowTextW(edit_, wide(shown).c_str());
    settingText_ = false;
    // Typing goes on after the text, as after the user's own typing.
    SendMessageW(edit_, EM_SETSEL, WPARAM(shown.size()), LPARAM(shown.size()));
    showModelValueOnArrows();
}

void LengthField::showModelValueOnArrows() {
    // The arrows know the value too, so each greys out at its end.
    if (arrows_)
        SendMessageW(arrows_, UDM_SETPOS32, 0, LPARAM(model_.value()));
}

} // namespace ui::win32
