#pragma once

#include <QFont>

#include <array>

namespace ui {

// The four fonts every window shares, made once at start-up:
// 0 Arial 11, 1 Arial 14 bold, 2 Arial 12 bold, 3 Tahoma 25 (points).
class FontBank {
public:
    static constexpr int Count = 4;

    FontBank();
    const QFont& font(int number) const { return fonts_.at(static_cast<std::size_t>(number)); }

    // Pixel size (in layout units of 1/96 inch) of a font of `points` points.
    static int pixelSizeOf(int points);

private:
    std::array<QFont, Count> fonts_;
};

} // namespace ui
