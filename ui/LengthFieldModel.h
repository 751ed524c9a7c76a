#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// The width of the length field's up and down arrows for a field `height`
// pixels high: half the height, at least 18, so the arrows stay easy to hit
// at every scale.
inline int lengthArrowWidth(int height) {
    return std::max(18, height / 2);
}

// Integer value of the length field's text: blanks, a sign, then "$" and
// hexadecimal digits, "%" and binary digits, or decimal digits; 64-bit
// arithmetic that wraps around; no digits read as 0.
std::int64_t integerValueOf(std::u16string_view text);

// What the length field means, whatever toolkit draws it: its text, the
// length that text stands for, stepping, and what becomes of text the user
// types or pastes. Each front end's widget holds one and only shows its
// text; none decides a number of its own.
//
// The length a text stands for is its integer value kept within the range.
// After every change by the user the field shows that length as plain
// decimal digits at once: "100" becomes "64", "abc" becomes "3", and " 20",
// "+20", "$14" or "20x" become "20". So the field never shows one length
// while the next password gets another, whatever the user typed or pasted.
class LengthFieldModel {
public:
    LengthFieldModel(int minimum, int maximum);

    const std::u16string& text() const { return text_; }
    // The length the text stands for, always within the range.
    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // Text the program sets is shown as it is (a stored length outside the
    // range is shown unchanged at start-up); its value is kept in range.
    void setText(std::u16string_view text);
    // The value as plain decimal digits, kept in range.
    void setValue(int value);

    // The user changed the text to `typed` (a keystroke, a deletion or a
    // paste). True when the text had to be rewritten, so that the widget
    // shows text() in place of what was typed.
    bool userEdited(std::u16string_view typed);
    // One step of the arrows or the Up and Down keys, by one towards
    // `direction`, stopping at the ends; the text shows the new value.
    void step(int direction);
    bool canStepUp() const { return value_ < maximum_; }
    bool canStepDown() const { return value_ > minimum_; }

private:
    int minimum_;
    int maximum_;
    std::u16string text_;
    int value_;
};

} // namespace ui
