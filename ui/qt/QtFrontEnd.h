#pragma once

#include "ui/FontBank.h"
#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <map>
#include <memory>
#include <utility>

class QAction;
class QMenu;
class QWidget;

namespace ui::qt {

// The window interface mapped onto Qt Widgets. One layout unit is one
// device-independent pixel; Qt scales by the screen's DPI.
//
// What this front end does differently from the Win32 one:
// - fonts are asked for by name through fontconfig, at a pixel size;
// - menu pictures are the actions' icons, drawn by Qt with their alpha;
// - the warning is a window-modal message box that returns at once;
// - every copy carries the MIME hint x-kde-passwordManagerHint = secret, and
//   the X11 primary selection of the password field is marked too;
// - the menu bar is never handed to a desktop's global menu.
class QtFrontEnd : public FrontEnd {
public:
    explicit QtFrontEnd(const ImageBank& images);
    ~QtFrontEnd() override;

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

    // The widgets behind the numbers, for the program's start-up and tests.
    QWidget* window(int number) const;
    QWidget* control(int window, int number) const;
    QMenu* menu(int number) const;
    QAction* menuItem(int number) const;
    const QFont& font(int number) const { return fonts_.at(std::size_t(number)); }
    QPixmap pixmap(int picture) const;

private:
    void post(const Event& event) { events_.post(event); }
    // Puts a control at its place, mirrored within its window when the
    // application runs right to left.
    void placeControl(int window, int control);

    const ImageBank& images_;
    std::array<QFont, FontBank::Count> fonts_;
    EventQueue events_;
    std::map<int, std::unique_ptr<QWidget>> windows_;
    std::map<std::pair<int, int>, QWidget*> controls_;
    std::map<std::pair<int, int>, Rect> places_; // as the program gives them
    std::map<int, QPointer<QWidget>> focusBeforeDisable_;
    std::array<QMenu*, 3> menus_{};
    std::map<int, QAction*> menuItems_;
    EditMenuTexts editMenuTexts_;
    // The window made as the main window: it carries the menu bar, and its
    // menu items post their events for it.
    int mainWindow_ = NoWindow;
};

// A tool tip that shows its text as plain text.
QString plainToolTip(const QString& text);

inline QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace ui::qt
