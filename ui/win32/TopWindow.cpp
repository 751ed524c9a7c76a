#include "ui/win32/TopWindow.h"

#include "ui/win32/AccessibleName.h"
#include "ui/win32/CommandIds.h"
#include "ui/win32/NativeControls.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui::win32 {
namespace {

constexpr wchar_t WindowClassName[] = L"TorvaneWindow";
// The application icon in the program's resources.
constexpr int ApplicationIcon = 1;

// Title bar with system menu, minimise button and close box; a fixed size.
constexpr DWORD MainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Title bar and close box only.
constexpr DWORD OwnedWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Width at which a long tool tip wraps, in layout units.
constexpr int ToolTipWidth = 400;
// Room left and right of a menu item's picture, in layout units.
constexpr int MenuPictureMargin = 3;

COLORREF colourRef(std::int64_t rgb) {
    // Red + 256 * green + 65536 * blue is how Windows holds a colour too.
    return COLORREF(rgb & 0xFFFFFF);
}

// Windows' mirrored layout: the window's x runs from its right edge, its
// title bar and menu bar are mirrored, and the controls made in it inherit
// the layout, so that each draws itself mirrored (a check box's box after
// its text, a slider from the right).
void setMirrored(HWND window, bool mirrored) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      mirrored ? style | WS_EX_LAYOUTRTL : style & ~LONG_PTR(WS_EX_LAYOUTRTL));
}

bool isMirrored(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

HICON applicationIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ApplicationIcon), IMAGE_ICON,
                   GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_SHARED));
}

} // namespace

TopWindow::TopWindow(const WindowSetup& setup, const WindowContext& context)
    : number_(setup.number), context_(context) {
    background_ =
        setup.background == Unset ? GetSysColorBrush(COLOR_BTNFACE) : brushOf(setup.background);
}

std::unique_ptr<TopWindow> TopWindow::create(const WindowSetup& setup, HWND owner,
                                             const WindowContext& context) {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = applicationIcon(SM_CXICON, SM_CYICON);
        windowClass.hIconSm = applicationIcon(SM_CXSMICON, SM_CYSMICON);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = WindowClassName;
        // No class background: each window paints its own colour.
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return nullptr;

    std::unique_ptr<TopWindow> made(new TopWindow(setup, context));
    const DWORD style = setup.kind == WindowKind::Main ? MainWindowStyle : OwnedWindowStyle;
    // The outer size for the inner size without a menu bar: a menu bar
    // takes its height from the inner area.
    RECT outer{0, 0, context.scale.x(setup.inner.width), context.scale.y(setup.inner.height)};
    const DWORD extendedStyle =
        context.direction == LayoutDirection::RightToLeft ? WS_EX_LAYOUTRTL : 0;
    AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    if (!CreateWindowExW(extendedStyle, WindowClassName, wide(setup.title).c_str(), style, 0, 0,
                         outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                         GetModuleHandleW(nullptr), made.get()))
        return nullptr;
    return made;
}

TopWindow::~TopWindow() {
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (const auto& [colour, brush] : brushes_)
        DeleteObject(brush);
}

LRESULT CALLBACK TopWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<TopWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TopWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->answer(message, wParam, lParam);
}

LRESULT TopWindow::answer(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const WORD code = HIWORD(wParam);
        const WORD id = LOWORD(wParam);
        if (lParam) {
            controlCommand(reinterpret_cast<HWND>(lParam), code);
        } else if (code == 1) {
            if (const auto event = shortcuts_.eventOf(id))
                context_.events.post(*event);
        } else if (code == 0 && menuBar_.handle() && menuItemOf(id) >= 0) {
            post(EventKind::Menu, menuItemOf(id));
        }
        // Anything else, such as the IDOK and IDCANCEL that the dialog
        // keyboard sends for Return and Escape, means nothing here.
        return 0;
    }
    case WM_NOTIFY:
        if (arrowsStepped(*reinterpret_cast<const NMHDR*>(lParam)))
            return TRUE; // the arrows change nothing of their own
        break;
    case WM_HSCROLL:
        // The slider tells of every movement of its thumb by the user; the
        // end of a movement that it reports after it moves nothing.
        if (const auto [number, control] = numberOf(reinterpret_cast<HWND>(lParam));
            control && control->kind == ControlKind::Slider && LOWORD(wParam) != TB_ENDTRACK)
            post(EventKind::Control, number);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (const auto brush = colours(reinterpret_cast<HDC>(wParam),
                                       reinterpret_cast<HWND>(lParam), message, wParam, lParam))
            return *brush;
        break;
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU)
            break;
        // The picture with a little room on each side, so that the item's
        // text does not touch it.
        const SIZE size = context_.pictures.size(int(item.itemData));
        item.itemWidth = UINT(context_.scale.x(size.cx + 2 * MenuPictureMargin));
        item.itemHeight = UINT(context_.scale.y(size.cy));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU && item.CtlType != ODT_STATIC)
            break;
        drawPicture(item);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window_, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, background_);
        return 1;
    }
    case WM_CLOSE:
        // The close box, the system menu and Alt+F4 only ask; the program
        // decides whether the window goes.
        post(EventKind::CloseRequest, 0);
        return 0;
    case WM_QUERYENDSESSION:
        // Logging off or shutting down may go on: there is nothing to ask,
        // and the settings are saved when the session really ends.
        return TRUE;
    case WM_ENDSESSION:
        // The session ends once every program has answered this message:
        // the settings are saved and the help viewer ended before that.
        if (wParam && context_.sessionEnd)
            context_.sessionEnd();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            remember();
        } else if (!HIWORD(wParam)) {
            restoreFocus();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TopWindow::controlCommand(HWND from, WORD code) {
    const auto [number, control] = numberOf(from);
    if (!control)
        return;
    switch (control->kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
        if (code == BN_CLICKED)
            post(EventKind::Control, number);
        break;
    case ControlKind::SpinBox:
        if (code == EN_CHANGE && control->length->takeChange())
            post(EventKind::Control, number);
        break;
    default:
        break;
    }
}

bool TopWindow::arrowsStepped(const NMHDR& header) {
    if (header.code != UDN_DELTAPOS)
        return false;
    for (const auto& [number, control] : controls_) {
        if (control.length && control.length->arrows() == header.hwndFrom) {
            const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
            if (change.iDelta != 0)
                control.length->step(change.iDelta);
            post(EventKind::Control, number);
            return true;
        }
    }
    return false;
}

std::optional<LRESULT> TopWindow::colours(HDC dc, HWND from, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    const Control* control = findByHandle(from);
    if (!control || (control->background == Unset && control->textColour == Unset))
        return std::nullopt;
    // The system's colours first, then what the control sets of its own.
    LRESULT brush = DefWindowProcW(window_, message, wParam, lParam);
    if (control->textColour != Unset)
        SetTextColor(dc, colourRef(control->textColour));
    if (control->background != Unset) {
        SetBkColor(dc, colourRef(control->background));
        brush = reinterpret_cast<LRESULT>(brushOf(control->background));
    }
    return brush;
}

void TopWindow::drawPicture(const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_MENU) {
        // A menu item's picture, centred in the place the menu keeps for it.
        const int picture = int(item.itemData);
        const SIZE size = context_.pictures.size(picture);
        const int width = context_.scale.x(size.cx);
        const int height = context_.scale.y(size.cy);
        const int left = (item.rcItem.left + item.rcItem.right - width) / 2;
        const int top = (item.rcItem.top + item.rcItem.bottom - height) / 2;
        context_.pictures.draw(item.hDC, picture, {left, top, left + width, top + height});
        return;
    }
    const Control* control = findByHandle(item.hwndItem);
    FillRect(item.hDC, &item.rcItem, background_);
    if (control)
        context_.pictures.draw(item.hDC, control->picture, item.rcItem);
}

void TopWindow::remember() {
    HWND focus = GetFocus();
    if (focus && (focus == window_ || IsChild(window_, focus)))
        lastFocus_ = focus;
}

void TopWindow::restoreFocus() {
    HWND target = lastFocus_;
    const bool usable = target && IsWindow(target) && IsChild(window_, target) &&
                        IsWindowEnabled(target) && IsWindowVisible(target);
    // At first, and when the remembered control cannot take it, the focus
    // goes to the first control that Tab reaches.
    if (!usable)
        target = GetNextDlgTabItem(window_, nullptr, FALSE);
    SetFocus(target ? target : window_);
}

void TopWindow::enable(bool enabled) {
    if (!enabled) {
        // A disabled window takes no keys: its controls lose the focus,
        // and the window remembers which one had it.
        if (IsWindowEnabled(window_))
            remember();
        EnableWindow(window_, FALSE);
        HWND focus = GetFocus();
        if (focus && (focus == window_ || IsChild(window_, focus)))
            SetFocus(nullptr);
        return;
    }
    EnableWindow(window_, TRUE);
    if (!IsWindowVisible(window_))
        return;
    HWND active = GetActiveWindow();
    if (active == window_) {
        restoreFocus();
    } else if (!active) {
        // The window that was open above this one has gone while this one
        // could not take over: it becomes active again, with its focus.
        if (!SetForegroundWindow(window_))
            SetActiveWindow(window_);
    }
}

bool TopWindow::takeMessage(MSG& message) {
    if (GetActiveWindow() == window_ && shortcuts_.translate(window_, message))
        return true;
    return IsDialogMessageW(window_, &message);
}

void TopWindow::addShortcut(Key key, const Event& event) {
    shortcuts_.add(key, event);
}

void TopWindow::addControl(const ControlSetup& setup) {
    const RECT place = context_.scale.pixels(setup.place);
    Control made;
    made.kind = setup.kind;
    made.background = setup.background;
    made.textColour = setup.textColour;
    made.picture = setup.picture;
    if (setup.kind == ControlKind::SpinBox) {
        made.length = std::make_unique<LengthField>(window_, controlIdOf(setup.number), place,
                                                    setup.minimum, setup.maximum);
        if (!made.length->made())
            return;
        made.handle = made.length->edit();
        made.length->setText(setup.text);
    } else {
        made.handle = createNativeControl(window_, setup, place);
        if (!made.handle)
            return;
    }
    if (keepsLeftToRight(setup.kind))
        setMirrored(made.handle, false);
    const HFONT font = context_.fonts.font(setup.font);
    if (made.length)
        made.length->setFont(font, context_.scale.x(LengthField::TextMargin));
    else
        SendMessageW(made.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    controls_[setup.number] = std::move(made);
    if (!setup.tip.empty())
        setToolTip(setup.number, setup.tip);
    if (!setup.accessibleName.empty())
        setAccessibleName(setup.number, setup.accessibleName);
}

const TopWindow::Control* TopWindow::find(int number) const {
    const auto found = controls_.find(number);
    return found == controls_.end() ? nullptr : &found->second;
}

std::pair<int, const TopWindow::Control*> TopWindow::numberOf(HWND handle) const {
    if (!handle)
        return {0, nullptr};
    for (const auto& [number, control] : controls_) {
        if (control.handle == handle)
            return {number, &control};
    }
    return {0, nullptr};
}

const TopWindow::Control* TopWindow::findByHandle(HWND handle) const {
    return numberOf(handle).second;
}

HWND TopWindow::control(int number) const {
    const Control* found = find(number);
    return found ? found->handle : nullptr;
}

HWND TopWindow::arrows(int number) const {
    const Control* found = find(number);
    return found && found->length ? found->length->arrows() : nullptr;
}

std::u16string TopWindow::text(int number) const {
    const Control* found = find(number);
    if (!found)
        return {};
    return found->length ? found->length->text() : windowText(found->handle);
}

void TopWindow::setText(int number, std::u16string_view text) {
    const Control* found = find(number);
    if (!found)
        return;
    if (found->length) {
        found->length->setText(text);
        return;
    }
    // The text may be the password: the copy made for the system is wiped.
    std::wstring shown = wide(text);
    SetWindowTextW(found->handle, shown.c_str());
    platform::wipeMemory(shown.data(), shown.size() * sizeof(wchar_t));
    if (found->kind == ControlKind::GroupBox) {
        // A group box draws its title over the window's background without
        // clearing it: the window paints afresh beneath it.
        RECT area{};
        GetWindowRect(found->handle, &area);
        MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&area), 2);
        RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

int TopWindow::value(int number) const {
    const Control* found = find(number);
    if (!found)
        return 0;
    switch (found->kind) {
    case ControlKind::CheckBox:
        return SendMessageW(found->handle, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    case ControlKind::Slider:
        return int(SendMessageW(found->handle, TBM_GETPOS, 0, 0));
    case ControlKind::SpinBox:
        return found->length->value();
    default:
        return 0;
    }
}

void TopWindow::setValue(int number, int value) {
    const Control* found = find(number);
    if (!found)
        return;
    switch (found->kind) {
    case ControlKind::CheckBox:
        SendMessageW(found->handle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::Slider:
        SendMessageW(found->handle, TBM_SETPOS, TRUE, value);
        break;
    case ControlKind::SpinBox:
        found->length->setValue(value);
        break;
    default:
        break;
    }
}

void TopWindow::setToolTip(int number, std::u16string_view tip) {
    const Control* found = find(number);
    if (!found)
        return;
    if (!tips_)
        tips_ = std::make_unique<ToolTips>(window_, context_.scale.x(ToolTipWidth));
    tips_->set(found->handle, tip);
    if (found->length)
        tips_->set(found->length->arrows(), tip);
}

std::u16string TopWindow::toolTip(int number) const {
    const Control* found = find(number);
    return found && tips_ ? tips_->text(found->handle) : std::u16string();
}

void TopWindow::setAccessibleName(int number, std::u16string_view name) {
    if (const Control* found = find(number))
        win32::setAccessibleName(found->handle, name);
}

void TopWindow::setWidth(int number, int width) {
    const Control* found = find(number);
    if (!found)
        return;
    if (found->length) {
        found->length->setWidth(context_.scale.x(width));
        return;
    }
    RECT area{};
    GetWindowRect(found->handle, &area);
    SetWindowPos(found->handle, nullptr, 0, 0, context_.scale.x(width), area.bottom - area.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TopWindow::shownPlace(int number) const {
    const Control* found = find(number);
    if (!found)
        return {};
    RECT shown{};
    GetWindowRect(found->handle, &shown);
    if (found->length) {
        RECT arrows{};
        GetWindowRect(found->length->arrows(), &arrows);
        UnionRect(&shown, &shown, &arrows);
    }
    // The inner area's left edge on the screen, whichever way it runs.
    RECT inner{};
    GetClientRect(window_, &inner);
    POINT corners[2] = {{0, 0}, {inner.right, inner.bottom}};
    ClientToScreen(window_, &corners[0]);
    ClientToScreen(window_, &corners[1]);
    const int left = std::min(corners[0].x, corners[1].x);
    const int top = std::min(corners[0].y, corners[1].y);
    return {shown.left - left, shown.top - top, shown.right - left, shown.bottom - top};
}

void TopWindow::setLayoutDirection(LayoutDirection direction) {
    const bool mirrored = direction == LayoutDirection::RightToLeft;
    if (isMirrored(window_) == mirrored)
        return;
    // A control keeps its coordinates when its parent's layout turns, so
    // each is put back at its place in the new layout.
    std::vector<std::pair<HWND, RECT>> places;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        places.emplace_back(child, placeInParent(child));
    setMirrored(window_, mirrored);
    for (const auto& [child, place] : places) {
        const Control* found = findByHandle(child);
        if (!found || !keepsLeftToRight(found->kind))
            setMirrored(child, mirrored);
        SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DrawMenuBar(window_);
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

HBRUSH TopWindow::brushOf(std::int64_t colour) {
    HBRUSH& brush = brushes_[colour];
    if (!brush)
        brush = CreateSolidBrush(colourRef(colour));
    return brush;
}

} // namespace ui::win32
