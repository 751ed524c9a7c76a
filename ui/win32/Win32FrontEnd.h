#pragma once

#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"
#include "ui/win32/AlphaPictures.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Scale.h"
#include "ui/win32/TopWindow.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace ui::win32 {

// The window interface mapped onto Win32 with common controls 6. Layout
// units are scaled to device pixels by the display's DPI, read once when
// the front end is made; what the interface returns is in layout units
// again. Windows, controls and menu items keep the numbers the program
// gives them.
//
// What this front end does differently from the Qt one:
// - fonts are made with CreateFontW at the display's DPI;
// - menu pictures are drawn by the front end (alpha-blended onto the menu's
//   colour), as menus draw 32-bit bitmaps without their alpha;
// - the warning is the system's message box, which returns only once the
//   user has acknowledged it;
// - every copy is CF_UNICODETEXT plus the three formats that keep it out of
//   clipboard monitors, the clipboard history and the cloud clipboard;
// - Tab, Space and Return are the dialog manager's (IsDialogMessageW).
class Win32FrontEnd : public FrontEnd {
public:
    // `dpi` forces a DPI in place of the display's (for tests).
    explicit Win32FrontEnd(const ImageBank& images, std::optional<Dpi> dpi = std::nullopt);
    ~Win32FrontEnd() override;
    Win32FrontEnd(const Win32FrontEnd&) = delete;
    Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;

    bool createWindow(const WindowSetup& setup) override;
    void showWindow(int window) override;
    void destroyWindow(int window) override;
    void enableWindow(int window, bool enabled) override;
    bool windowEnabled(int window) const override;
    Rect screenArea() const override;
    Rect outerFrame(int window) const override;
    Size frameExtra(int window) const override;
    void moveWindow(int window, int left, int top) override;
    void moveFrame(int window, int left, int top) override;
    void addShortcut(int window, Key key, const Event& event) override;

    void addControl(int window, const ControlSetup& setup) override;
    std::u16string text(int window, int control) const override;
    void setText(int window, int control, std::u16string_view text) override;
    int value(int window, int control) const override;
    void setValue(int window, int control, int value) override;
    void setToolTip(int window, int control, std::u16string_view tip) override;
    void setAccessibleName(int window, int control, std::u16string_view name) override;
    void setWidth(int window, int control, int width) override;
    int textWidth(int font, std::u16string_view text) const override;
    Rect shownPlace(int window, int control) const override;
    void setLayoutDirection(LayoutDirection direction) override;

    void addMenu(int menu, std::u16string_view title) override;
    void addMenuItem(int menu, int item, std::u16string_view text, int picture,
                     bool checkable) override;
    void addMenuSeparator(int menu) override;
    void setMenuTitle(int menu, std::u16string_view title) override;
    std::u16string menuItemText(int item) const override;
    void setMenuItemText(int item, std::u16string_view text) override;
    void setMenuItemChecked(int item, bool checked) override;
    bool menuItemChecked(int item) const override;

    void setEditMenuTexts(const EditMenuTexts& texts) override;
    void copySecretText(std::u16string_view text) override;
    std::int64_t buttonFaceColour() const override;
    void showWarning(int owner, std::u16string_view title, std::u16string_view text) override;

    EventQueue& events() override { return events_; }
    Event waitEvent() override;
    std::optional<Event> waitEventFor(std::chrono::milliseconds limit) override;

    // What to do when the Windows session really ends (after logging off or
    // shutting down was not refused): runs on this thread before the answer
    // to WM_ENDSESSION, and may end the process.
    void setSessionEndHandler(std::function<void()> handler) { sessionEnd_ = std::move(handler); }

    // Handles every message that waits, without blocking, as waitEvent does.
    void handleWaitingMessages();

    // What lies behind the numbers, for tests.
    HWND window(int number) const;
    HWND control(int window, int number) const;
    HWND lengthArrows(int window, int number) const;
    std::u16string toolTip(int window, int control) const;

private:
    TopWindow* find(int number) const;
    void handle(MSG& message);

    Scale scale_;
    Fonts fonts_;
    AlphaPictures pictures_;
    EventQueue events_;
    std::map<int, std::unique_ptr<TopWindow>> windows_;
    // The window made as the main window: it carries the menu bar and owns
    // the clipboard.
    int mainWindow_ = NoWindow;
    std::function<void()> sessionEnd_;
    LayoutDirection direction_ = LayoutDirection::LeftToRight;
    bool comStarted_ = false;
};

} // namespace ui::win32
