#pragma once

#include "ui/FrontEnd.h"
#include "ui/win32/AlphaPictures.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/LengthField.h"
#include "ui/win32/MenuBar.h"
#include "ui/win32/Scale.h"
#include "ui/win32/Shortcuts.h"
#include "ui/win32/ToolTips.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui::win32 {

// What every window of the program shares: the queue its user actions go
// to, the display's scale, the fonts and the pictures.
struct WindowContext {
    EventQueue& events;
    const Scale& scale;
    const Fonts& fonts;
    const AlphaPictures& pictures;
    // Runs when the session really ends (WM_ENDSESSION); may end the process.
    const std::function<void()>& sessionEnd;
    // Which way windows made now run.
    const LayoutDirection& direction;
};

// One top-level window of the program (the main window, the about window or
// a requester) with its controls. It turns what the user does to them into
// events, paints what Windows leaves to it, and keeps the keyboard focus
// across deactivation and disabling. Controls are named by their numbers.
class TopWindow {
public:
    // Makes the window hidden, its inner area `setup.inner` layout units
    // (the menu bar, once attached, takes its height from that area). Null
    // when Windows cannot make it.
    static std::unique_ptr<TopWindow> create(const WindowSetup& setup, HWND owner,
                                             const WindowContext& context);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    HWND handle() const { return window_; }
    MenuBar& menuBar() { return menuBar_; }
    const MenuBar& menuBar() const { return menuBar_; }

    void addControl(const ControlSetup& setup);
    // The Windows control behind a number (the edit of the length field);
    // null when there is none.
    HWND control(int number) const;
    // The arrows of the length field `number`; null for other controls.
    HWND arrows(int number) const;
    std::u16string text(int number) const;
    void setText(int number, std::u16string_view text);
    int value(int number) const;
    void setValue(int number, int value);
    void setToolTip(int number, std::u16string_view tip);
    std::u16string toolTip(int number) const;
    void setAccessibleName(int number, std::u16string_view name);
    void setWidth(int number, int width);
    // Where control `number` (the length field with its arrows) is drawn in
    // the inner area, in device pixels from its top-left corner.
    RECT shownPlace(int number) const;
    // Mirrors the window and its controls, or turns them back, keeping each
    // control's place as the program gave it.
    void setLayoutDirection(LayoutDirection direction);

    void addShortcut(Key key, const Event& event);
    // Disabling remembers which control had the focus; enabling gives it
    // back (and the window becomes active again when no window is).
    void enable(bool enabled);
    // Handles a queued message meant for this window or its controls the
    // way the window's keyboard works: its shortcuts while it is active,
    // then Tab, Shift+Tab and Space through its controls. True when the
    // message has been dealt with.
    bool takeMessage(MSG& message);

private:
    struct Control {
        ControlKind kind = ControlKind::TextLabel;
        HWND handle = nullptr;
        std::unique_ptr<LengthField> length;
        std::int64_t background = Unset;
        std::int64_t textColour = Unset;
        int picture = NoPicture;
    };

    TopWindow(const WindowSetup& setup, const WindowContext& context);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT answer(UINT message, WPARAM wParam, LPARAM lParam);

    void post(EventKind kind, int number) { context_.events.post({number_, kind, number}); }
    void controlCommand(HWND from, WORD code);
    bool arrowsStepped(const NMHDR& header);
    std::optional<LRESULT> colours(HDC dc, HWND from, UINT message, WPARAM wParam, LPARAM lParam);
    void drawPicture(const DRAWITEMSTRUCT& item);
    void remember();
    void restoreFocus();
    const Control* find(int number) const;
    const Control* findByHandle(HWND handle) const;
    std::pair<int, const Control*> numberOf(HWND handle) const;
    HBRUSH brushOf(std::int64_t colour);

    int number_;
    WindowContext context_;
    HWND window_ = nullptr;
    HBRUSH background_ = nullptr;
    std::map<int, Control> controls_;
    std::map<std::int64_t, HBRUSH> brushes_;
    std::unique_ptr<ToolTips> tips_;
    Shortcuts shortcuts_;
    MenuBar menuBar_;
    HWND lastFocus_ = nullptr;
};

} // namespace ui::win32
