#pragma once

#include <array>
#include <string_view>

namespace ui {

// One of the four fonts every window shares.
struct FontSetup {
    std::string_view family;
    int points = 0;
    bool bold = false;
};

// The font bank: 0 Arial 11, 1 Arial 14 bold, 2 Arial 12 bold, 3 Tahoma 25.
// A front end makes each font once at start-up, its character height
// pixelSizeOf(points) layout units.
struct FontBank {
    static constexpr int Count = 4;
    static constexpr std::array<FontSetup, Count> Fonts = {{
        {"Arial", 11, false},
        {"Arial", 14, true},
        {"Arial", 12, true},
        {"Tahoma", 25, false},
    }};

    // points * 96 / 72, rounded to the nearest whole unit.
    static constexpr int pixelSizeOf(int points) { return (points * 96 + 36) / 72; }
};

} // namespace ui
