#pragma once

#include "ui/EventQueue.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

// A colour as red + 256 * green + 65536 * blue; Unset leaves the system's.
inline constexpr std::int64_t Unset = -1;
inline constexpr int NoFont = -1;
inline constexpr int NoPicture = -1;
inline constexpr int NoWindow = -1;

// Positions and sizes in layout units of 1/96 inch; a front end scales them
// to device pixels by the display's DPI.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

enum class ControlKind {
    GroupBox,      // a frame with a title
    PasswordField, // one line, read-only; every copy out of it is marked secret
    CheckBox,
    SpinBox,      // the length field: any typed text, arrows that step by one
    Slider,       // horizontal, whole positions
    Button,       // a push button; a click posts a control event
    TextLabel,    // plain text, wrapped at its width, cut at its height
    PictureLabel, // an ImageBank picture in its own size
    Bar,          // a coloured rectangle
};

enum class TextAlign { Left, Centre, Right };

// Which way the windows run. Right to left mirrors them: every control's
// place within its window (a place's x counts from the right edge), each
// check box's box after its text, the slider's start, the length field's
// arrows, text alignment, the menu bar and menus, and the requester and
// about window with them.
enum class LayoutDirection { LeftToRight, RightToLeft };

// Controls whose content stays left to right in a mirrored window, though
// their places are mirrored: the password field (a password is ASCII, read
// from left to right) and pictures, which are never drawn reversed.
inline bool keepsLeftToRight(ControlKind kind) {
    return kind == ControlKind::PasswordField || kind == ControlKind::PictureLabel;
}

struct ControlSetup {
    ControlKind kind = ControlKind::TextLabel;
    int number = 0;
    Rect place;
    std::u16string text;
    int font = NoFont; // FontBank number; NoFont keeps the toolkit's default
    std::u16string tip;
    std::u16string accessibleName;
    int picture = NoPicture;
    TextAlign align = TextAlign::Left;
    std::int64_t background = Unset;
    std::int64_t textColour = Unset;
    int minimum = 0; // range of a slider or spin box
    int maximum = 0;
    int pageStep = 1; // how far a slider's Page Up and Page Down keys move it
};

// A control of `kind` at `place` with `text`; the other fields as they start.
inline ControlSetup makeControl(ControlKind kind, int number, const Rect& place,
                                std::u16string text = {}) {
    ControlSetup setup;
    setup.kind = kind;
    setup.number = number;
    setup.place = place;
    setup.text = std::move(text);
    return setup;
}

enum class WindowKind {
    Main,  // title bar, system menu, minimise and close box; a menu bar inside
    Owned, // title bar and close box only; stays above its owner
};

struct WindowSetup {
    int number = 0;
    WindowKind kind = WindowKind::Owned;
    std::u16string title;
    Size inner;
    int owner = NoWindow; // window number of the owner
    std::int64_t background = Unset;
};

enum class Key { F1, Escape, Return };

// The items of the read-only password field's context menu.
struct EditMenuTexts {
    std::u16string copy, selectAll;
    bool operator==(const EditMenuTexts&) const = default;
};

// What the window's behaviour needs from a window toolkit. Windows and
// controls are named by their numbers; a front end maps them onto its own
// widgets, posts an event for every user action (never for a change the
// program makes), and holds no rule of its own.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Windows. A new window is hidden; showing it raises and activates it.
    virtual bool createWindow(const WindowSetup& setup) = 0;
    virtual void showWindow(int window) = 0;
    virtual void destroyWindow(int window) = 0;
    // A disabled window takes no input; enabling it again gives the focus
    // back to the control that had it.
    virtual void enableWindow(int window, bool enabled) = 0;
    virtual bool windowEnabled(int window) const = 0;
    virtual Rect screenArea() const = 0;
    virtual Size frameExtra(int window) const = 0; // outer size minus inner size
    virtual void moveWindow(int window, int left, int top) = 0;
    // A window's outer frame, the system's frame included, in the system's
    // own screen coordinates (device pixels on Windows), so that placing one
    // frame against another loses nothing to rounding. A window not shown
    // yet counts the frame it will have.
    virtual Rect outerFrame(int window) const = 0;
    // Moves a window's outer frame to a place in outerFrame()'s coordinates.
    virtual void moveFrame(int window, int left, int top) = 0;
    // A key that posts `event` while the window is active.
    virtual void addShortcut(int window, Key key, const Event& event) = 0;

    // Controls of a window.
    virtual void addControl(int window, const ControlSetup& setup) = 0;
    virtual std::u16string text(int window, int control) const = 0;
    virtual void setText(int window, int control, std::u16string_view text) = 0;
    // A tick (1 or 0), a slider's position or a spin box's value.
    virtual int value(int window, int control) const = 0;
    virtual void setValue(int window, int control, int value) = 0;
    virtual void setToolTip(int window, int control, std::u16string_view tip) = 0;
    virtual void setAccessibleName(int window, int control, std::u16string_view name) = 0;
    virtual void setWidth(int window, int control, int width) = 0;
    // Width of `text` in a FontBank font, in layout units.
    virtual int textWidth(int font, std::u16string_view text) const = 0;
    // Where a control is drawn in its window's inner area, in layout units
    // from the area's top-left corner: its place, mirrored when the windows
    // run right to left.
    virtual Rect shownPlace(int window, int control) const = 0;

    // Sets which way every window runs, those open now and those made later.
    // The places the program gives stay as they are; the front end mirrors
    // them, and mirrors each once.
    virtual void setLayoutDirection(LayoutDirection direction) = 0;

    // The main window's menu bar: titles by position, items by number.
    virtual void addMenu(int menu, std::u16string_view title) = 0;
    virtual void addMenuItem(int menu, int item, std::u16string_view text, int picture,
                             bool checkable) = 0;
    virtual void addMenuSeparator(int menu) = 0;
    virtual void setMenuTitle(int menu, std::u16string_view title) = 0;
    virtual std::u16string menuItemText(int item) const = 0;
    virtual void setMenuItemText(int item, std::u16string_view text) = 0;
    virtual void setMenuItemChecked(int item, bool checked) = 0;
    virtual bool menuItemChecked(int item) const = 0;

    // Labels the password field's own context menu (the access key of each
    // marked by '&'). On Windows the system draws that menu in its own
    // language, as for every program's fields, and the texts are not used.
    virtual void setEditMenuTexts(const EditMenuTexts& texts) = 0;

    // Replaces the clipboard with `text`, marked so that clipboard managers
    // and histories leave it out.
    virtual void copySecretText(std::u16string_view text) = 0;
    // The desktop's button-face colour as red + 256 * green + 65536 * blue.
    virtual std::int64_t buttonFaceColour() const = 0;
    // A warning that the user acknowledges, shown above `owner`, which takes
    // no input until it is acknowledged. It may return at once or only
    // after the acknowledgement (each front end shows the system's own form
    // of it); the window's behaviour changes nothing after calling it, so
    // either way the user sees the same.
    virtual void showWarning(int owner, std::u16string_view title, std::u16string_view text) = 0;

    // The queue of user actions; waitEvent runs the toolkit until one waits.
    virtual EventQueue& events() = 0;
    virtual Event waitEvent() = 0;
    // As waitEvent, but for at most `limit`: nothing when no user action came
    // by then.
    virtual std::optional<Event> waitEventFor(std::chrono::milliseconds limit) = 0;
};

} // namespace ui
