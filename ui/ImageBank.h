#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ui {

// A decoded picture: 8-bit RGBA, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
};

// The six pictures the program carries inside itself, decoded once at
// start-up: 0 program (128), 1 quit, 2 help, 3 about, 4 web (16 each),
// 5 requester (64). A picture that cannot be decoded is absent (empty).
class ImageBank {
public:
    static constexpr int Count = 6;

    ImageBank();
    const Image& image(int number) const;
    bool has(int number) const { return !image(number).empty(); }

private:
    std::array<Image, Count> images_;
};

// Decodes PNG data with libpng into 8-bit RGBA; an empty image on failure.
Image decodePng(std::span<const std::uint8_t> data);

} // namespace ui
