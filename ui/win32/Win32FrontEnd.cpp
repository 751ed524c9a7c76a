/*
 * Carries the program's front-end calls over to Win32. Top-level windows are owned in a map keyed
 * by window number, and each call is passed to the matching TopWindow; when the number has no
 * window, setters do nothing and getters answer with an empty text, zero, false or null. Every
 * menu call goes to the window remembered as the main one. User actions reach the program as
 * events that windows post to the shared queue, and waitEvent and waitEventFor pump Windows
 * messages through handle until that queue holds one. The scale converts layout units to and from
 * device pixels.
 */
#include "ui/win32/Win32FrontEnd.h"

#include "ui/win32/SecretClipboard.h"
#include "ui/win32/WideText.h"

#include <commctrl.h>
#include <objbase.h>

namespace ui::win32 {

// A given dpi replaces the display's, and the fonts are made for whichever dpi the scale ends up
// with.
Win32FrontEnd::Win32FrontEnd(const ImageBank& images, std::optional<Dpi> dpi)
    : scale_(dpi.value_or(displayDpi())), fonts_(scale_.dpi()), pictures_(images) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    // Registers the window classes the controls need, including the up-down class behind the
    // length field's arrows.
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    // Accessibility annotations are COM objects.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Win32FrontEnd::~Win32FrontEnd() {
    // Owned windows go before their owner.
    while (!windows_.empty())
        windows_.erase(std::prev(windows_.end()));
    // Only a successful CoInitializeEx (S_FALSE included) is balanced; a failed one, such as a
    // thread already in another apartment mode, must not be.
    if (comStarted_)
        CoUninitialize();
}

// Null for an unknown number; each forwarding method below turns that into a no-op or an empty
// answer.
TopWindow* Win32FrontEnd::find(int number) const {
    const auto found = windows_.find(number);
    return found == windows_.end() ? nullptr : found->second.get();
}

HWND Win32FrontEnd::window(int number) const {
    const TopWindow* found = find(number);
    return found ? found->handle() : nullptr;
}

HWND Win32FrontEnd::control(int window, int number) const {
    const TopWindow* found = find(window);
    return found ? found->control(number) : nullptr;
}

HWND Win32FrontEnd::lengthArrows(int window, int number) const {
    const TopWindow* found = find(window);
    return found ? found->arrows(number) : nullptr;
}

std::u16string Win32FrontEnd::toolTip(int window, int control) const {
    const TopWindow* found = find(window);
    return found ? found->toolTip(control) : std::u16string();
}

// An older window with the same number is destroyed first, even if making the new one then fails;
// the owner is looked up after that, so a window naming its own number as owner gets no owner.
bool Win32FrontEnd::createWindow(const WindowSetup& setup) {
    windows_.erase(setup.number);
    auto made = TopWindow::create(setup, window(setup.owner),
                                  {events_, scale_, fonts_, pictures_, sessionEnd_, direction_});
    if (!made)
        return false;
    windows_[setup.number] = std::move(made);
    // A later Main window takes over as the target of the menu calls.
    if (setup.kind == WindowKind::Main)
        mainWindow_ = setup.number;
    return true;
}

void Win32FrontEnd::showWindow(int number) {
    HWND shown = window(number);
    if (!shown)
        return;
    ShowWindow(shown, SW_SHOWNORMAL);
    // UpdateWindow paints at once instead of waiting for WM_PAINT in the queue.
    SetForegroundWindow(shown);
    UpdateWindow(shown);
}

// Once the main window is gone, menu calls find no window and do nothing.
void Win32FrontEnd::destroyWindow(int number) {
    windows_.erase(number);
    if (number == mainWindow_)
        mainWindow_ = NoWindow;
}

void Win32FrontEnd::enableWindow(int number, bool enabled) {
    if (TopWindow* found = find(number))
        found->enable(enabled);
}

bool Win32FrontEnd::windowEnabled(int number) const {
    HWND found = window(number);
    return found && IsWindowEnabled(found);
}

// The primary display's size in pixels, converted to layout units.
Rect Win32FrontEnd::screenArea() const {
    return scale_.units({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

// Stays in device pixels on the screen, as moveFrame takes them, so a frame read here and moved
// back stays put; right and bottom become width and height.
Rect Win32FrontEnd::outerFrame(int number) const {
    RECT outer{};
    HWND found = window(number);
    if (!found || !GetWindowRect(found, &outer))
        return {};
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

// On an empty rectangle the frame comes out as negative left/top and positive right/bottom, so
// right − left is the whole horizontal frame; for example, −8 and 8 give 16 pixels before
// conversion to units.
Size Win32FrontEnd::frameExtra(int number) const {
    HWND found = window(number);
    if (!found)
        return {};
    // The frame around the inner area as the window was made, without a
    // menu bar.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(found, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(found, GWL_EXSTYLE)));
    return {scale_.unitsX(frame.right - frame.left), scale_.unitsY(frame.bottom - frame.top)};
}

// Takes layout units, unlike moveFrame.
void Win32FrontEnd::moveWindow(int number, int left, int top) {
    if (HWND found = window(number))
        SetWindowPos(found, nullptr, scale_.x(left), scale_.y(top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FrontEnd::moveFrame(int number, int left, int top) {
    if (HWND found = window(number))
        SetWindowPos(found, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FrontEnd::addShortcut(int number, Key key, const Event& event) {
    if (TopWindow* found = find(number))
        found->addShortcut(key, event);
}

void Win32FrontEnd::addControl(int number, const ControlSetup& setup) {
    if (TopWindow* found = find(number))
        found->addControl(setup);
}

std::u16string Win32FrontEnd::text(int number, int control) const {
    const TopWindow* found = find(number);
    return found ? found->text(control) : std::u16string();
}

void Win32FrontEnd::setText(int number, int control, std::u16string_view text) {
    if (TopWindow* found = find(number))
        found->setText(control, text);
}

int Win32FrontEnd::value(int number, int control) const {
    const TopWindow* found = find(number);
    return found ? found->value(control) : 0;
}

void Win32FrontEnd::setValue(int number, int control, int value) {
    if (TopWindow* found = find(number))
        found->setValue(control, value);
}

void Win32FrontEnd::setToolTip(int number, int control, std::u16string_view tip) {
    if (TopWindow* found = find(number))
        found->setToolTip(control, tip);
}

void Win32FrontEnd::setAccessibleName(int number, int control, std::u16string_view name) {
    if (TopWindow* found = find(number))
        found->setAccessibleName(control, name);
}

void Win32FrontEnd::setWidth(int number, int control, int width) {
    if (TopWindow* found = find(number))
        found->setWidth(control, width);
}

// TopWindow answers in pixels; the program gets layout units.
Rect Win32FrontEnd::shownPlace(int number, int control) const {
    const TopWindow* found = find(number);
    return found ? scale_.units(found->shownPlace(control)) : Rect{};
}

// The stored direction reaches windows made later through their WindowContext; those already made
// are turned now.
void Win32FrontEnd::setLayoutDirection(LayoutDirection direction) {
    direction_ = direction;
    for (const auto& [number, window] : windows_)
        window->setLayoutDirection(direction);
}

// Measures in device pixels with the screen's DC, puts its previous font back before releasing it,
// and answers 0 when no DC is available.
int Win32FrontEnd::textWidth(int font, std::u16string_view text) const {
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    HGDIOBJ previous = SelectObject(screen, fonts_.font(font));
    SIZE size{};
    const std::wstring shown = wide(text);
    GetTextExtentPoint32W(screen, shown.c_str(), int(shown.size()), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return scale_.unitsX(size.cx);
}

// The menu is added only when the main window exists and its menu bar attaches to it; attach is
// asked on every call.
void Win32FrontEnd::addMenu(int menu, std::u16string_view title) {
    TopWindow* main = find(mainWindow_);
    if (main && main->menuBar().attach(main->handle()))
        main->menuBar().addMenu(menu, title);
}

// A picture the bank lacks becomes NoPicture, and the last argument is not used.
void Win32FrontEnd::addMenuItem(int menu, int item, std::u16string_view text, int picture, bool) {
    // Any item can carry a check mark; it moves only when the program
    // moves it.
    if (TopWindow* main = find(mainWindow_))
        main->menuBar().addItem(menu, item, text, pictures_.has(picture) ? picture : NoPicture);
}

void Win32FrontEnd::addMenuSeparator(int menu) {
    if (TopWindow* main = find(mainWindow_))
        main->menuBar().addSeparator(menu);
}

void Win32FrontEnd::setMenuTitle(int menu, std::u16string_view title) {
    if (TopWindow* main = find(mainWindow_))
        main->menuBar().setTitle(menu, title);
}

std::u16string Win32FrontEnd::menuItemText(int item) const {
    const TopWindow* main = find(mainWindow_);
    return main ? main->menuBar().itemText(item) : std::u16string();
}

void Win32FrontEnd::setMenuItemText(int item, std::u16string_view text) {
    if (TopWindow* main = find(mainWindow_))
        main->menuBar().setItemText(item, text);
}

void Win32FrontEnd::setMenuItemChecked(int item, bool checked) {
    if (TopWindow* main = find(mainWindow_))
        main->menuBar().setChecked(item, checked);
}

bool Win32FrontEnd::menuItemChecked(int item) const {
    const TopWindow* main = find(mainWindow_);
    return main && main->menuBar().checked(item);
}

// With no main window, copySecret gets a null owner.
void Win32FrontEnd::copySecretText(std::u16string_view text) {
    copySecret(window(mainWindow_), text);
}

std::int64_t Win32FrontEnd::buttonFaceColour() const {
    // Windows holds a colour as red + 256 * green + 65536 * blue too.
    return std::int64_t(GetSysColor(COLOR_BTNFACE));
}

void Win32FrontEnd::showWarning(int owner, std::u16string_view title, std::u16string_view text) {
    // Right-to-left layout makes the box read right to left and aligns its text right; an unknown
    // owner number leaves the box ownerless.
    const UINT mirrored = direction_ == LayoutDirection::RightToLeft ? MB_RTLREADING | MB_RIGHT : 0;
    MessageBoxW(window(owner), wide(text).c_str(), wide(title).c_str(),
                MB_OK | MB_ICONWARNING | mirrored);
}

// A message goes first to the window whose root holds its target, so a control's keys reach that
// window's shortcuts and focus moves; thread messages and those the window does not take are
// translated and dispatched as usual.
void Win32FrontEnd::handle(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    for (const auto& [number, window] : windows_) {
        if (window->handle() == root) {
            if (window->takeMessage(message))
                return;
            break;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Drains the queue without blocking; WM_QUIT is dropped like in waitEvent.
void Win32FrontEnd::handleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            handle(message);
    }
}

// GetMessageW answers 0 for WM_QUIT and −1 on failure; both are skipped and the wait goes on, so
// this returns only once an event is queued.
Event Win32FrontEnd::waitEvent() {
    while (events_.empty()) {
        MSG message;
        // Nothing here asks the loop to quit: the program ends when the
        // user has confirmed it, and a stray WM_QUIT is passed over.
        if (GetMessageW(&message, nullptr, 0, 0) > 0)
            handle(message);
    }
    return *events_.take();
}

void Win32FrontEnd::setEditMenuTexts(const EditMenuTexts&) {
    // The edit control's menu is the system's, in the system's language.
}

// For example, with a 500 ms limit and 200 ms spent on messages, the next wait lasts at most 300
// ms; MWMO_INPUTAVAILABLE also wakes for input already seen but still queued, which
// handleWaitingMessages then drains. When time runs out with nothing queued, take's empty answer
// is returned.
std::optional<Event> Win32FrontEnd::waitEventFor(std::chrono::milliseconds limit) {
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(limit.count());
    while (events_.empty()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline ||
            MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(deadline - now), QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT)
            break;
        handleWaitingMessages();
    }
    return events_.take();
}

} // namespace ui::win32
