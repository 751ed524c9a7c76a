#pragma once

#include "ui/FrontEnd.h"

#include <windows.h>

namespace ui::win32 {

// Dots per inch of the display, across and down.
struct Dpi {
    int x = 96;
    int y = 96;
};

// The display's DPI, read from the screen; 96 where it cannot be asked.
Dpi displayDpi();

// Layout units (1/96 inch) to device pixels and back: x positions and
// widths by the horizontal DPI, y positions and heights by the vertical.
class Scale {
public:
    explicit Scale(Dpi dpi) : dpi_(dpi) {}

    Dpi dpi() const { return dpi_; }
    int x(int units) const { return MulDiv(units, dpi_.x, 96); }
    int y(int units) const { return MulDiv(units, dpi_.y, 96); }
    int unitsX(int pixels) const { return MulDiv(pixels, 96, dpi_.x); }
    int unitsY(int pixels) const { return MulDiv(pixels, 96, dpi_.y); }

    // A place in layout units as a rectangle of device pixels.
    RECT pixels(const Rect& place) const {
        const int left = x(place.x);
        const int top = y(place.y);
        return {left, top, left + x(place.width), top + y(place.height)};
    }
    // A rectangle of device pixels in layout units.
    Rect units(const RECT& pixels) const {
        return {unitsX(pixels.left), unitsY(pixels.top), unitsX(pixels.right - pixels.left),
                unitsY(pixels.bottom - pixels.top)};
    }

private:
    Dpi dpi_;
};

} // namespace ui::win32
