#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui::win32 {

// The length field: an edit field that takes any typed text, right-aligned,
// with up-down arrows at its right end that step the value by one within
// its range. Its value is the last plain decimal number in range that its
// text showed. Text the program sets raises no change of its own.
class LengthField {
public:
    // `place` in device pixels, for the field and its arrows together.
    LengthField(HWND parent, int id, const RECT& place, int minimum, int maximum);
    LengthField(const LengthField&) = delete;
    LengthField& operator=(const LengthField&) = delete;

    bool made() const { return edit_ && arrows_; }
    HWND edit() const { return edit_; }
    HWND arrows() const { return arrows_; }

    std::u16string text() const;
    void setText(std::u16string_view text);
    int value() const { return value_; }
    void setValue(int value);
    // Moves the field and its arrows to a new width in device pixels.
    void setWidth(int width);

    // The edit field reported a change: true when the user made it (the
    // value follows the text), false for text the program set.
    bool takeChange();
    // One step of the arrows or the Up and Down keys: +1 or -1, stopping at
    // the ends; the text shows the new value.
    void step(int direction);

    // Width of the arrows in device pixels for a field `height` pixels high.
    static int arrowWidth(int height);

private:
    void takeValueFromText();
    void show(int value);
    void place(const RECT& place);

    HWND edit_ = nullptr;
    HWND arrows_ = nullptr;
    int minimum_;
    int maximum_;
    int value_;
    bool settingText_ = false;
};

} // namespace ui::win32
