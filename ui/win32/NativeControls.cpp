#include "ui/win32/NativeControls.h"

#include "ui/win32/CommandIds.h"
#include "ui/win32/PasswordField.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>

namespace ui::win32 {
namespace {

struct ClassAndStyle {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

DWORD labelAlignment(TextAlign align) {
    switch (align) {
    case TextAlign::Centre:
        return SS_CENTER;
    case TextAlign::Right:
        return SS_RIGHT;
    case TextAlign::Left:
        break;
    }
    return SS_LEFT;
}

ClassAndStyle classAndStyleOf(const ControlSetup& setup) {
    switch (setup.kind) {
    case ControlKind::GroupBox:
        // Transparent: the window paints its background inside the frame.
        return {L"BUTTON", BS_GROUPBOX, WS_EX_TRANSPARENT};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::Slider:
        return {TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 0};
    case ControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::TextLabel:
        return {L"STATIC", labelAlignment(setup.align) | SS_NOPREFIX, 0};
    case ControlKind::PictureLabel:
        return {L"STATIC", SS_OWNERDRAW, 0};
    case ControlKind::Bar:
        // Beneath the controls that lie on it, and clipped by them.
        return {L"STATIC", SS_LEFT | WS_CLIPSIBLINGS, 0};
    case ControlKind::PasswordField:
    case ControlKind::SpinBox:
        break;
    }
    return {nullptr, 0, 0};
}

} // namespace

RECT placeInParent(HWND control) {
    RECT area{};
    GetWindowRect(control, &area);
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    MapWindowPoints(HWND_DESKTOP, GetParent(control), corners, 2);
    return {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

HWND createNativeControl(HWND parent, const ControlSetup& setup, const RECT& place) {
    if (setup.kind == ControlKind::PasswordField) {
        HWND field = createPasswordField(parent, controlIdOf(setup.number), place);
        if (field)
            SetWindowTextW(field, wide(setup.text).c_str());
        return field;
    }
    const ClassAndStyle made = classAndStyleOf(setup);
    if (!made.windowClass)
        return nullptr;
    const bool hasText = setup.kind != ControlKind::Slider && setup.kind != ControlKind::Bar &&
                         setup.kind != ControlKind::PictureLabel;
    HWND control = CreateWindowExW(made.extendedStyle, made.windowClass,
                                   hasText ? wide(setup.text).c_str() : L"",
                                   WS_CHILD | WS_VISIBLE | made.style, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, parent,
                                   reinterpret_cast<HMENU>(INT_PTR(controlIdOf(setup.number))),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!control)
        return nullptr;
    if (setup.kind == ControlKind::Slider) {
        SendMessageW(control, TBM_SETRANGEMIN, FALSE, setup.minimum);
        SendMessageW(control, TBM_SETRANGEMAX, TRUE, setup.maximum);
        SendMessageW(control, TBM_SETPAGESIZE, 0, setup.pageStep);
    } else if (setup.kind == ControlKind::Bar) {
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return control;
}

} // namespace ui::win32
