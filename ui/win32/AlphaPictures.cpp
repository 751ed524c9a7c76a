#include "ui/win32/AlphaPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ui::win32 {
namespace {

using Pixels = std::vector<std::uint8_t>; // BGRA, premultiplied, rows top to bottom

Pixels premultipliedBgra(const Image& image) {
    Pixels out(image.rgba.size());
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned alpha = image.rgba[i + 3];
        auto scaled = [alpha](unsigned channel) {
            return std::uint8_t((channel * alpha + 127) / 255);
        };
        out[i] = scaled(image.rgba[i + 2]);
        out[i + 1] = scaled(image.rgba[i + 1]);
        out[i + 2] = scaled(image.rgba[i]);
        out[i + 3] = std::uint8_t(alpha);
    }
    return out;
}

// Bilinear resampling of premultiplied pixels, which keeps edges against
// transparency free of dark fringes.
Pixels resampled(const Pixels& source, int width, int height, int toWidth, int toHeight) {
    if (width == toWidth && height == toHeight)
        return source;
    Pixels out(std::size_t(toWidth) * std::size_t(toHeight) * 4);
    auto position = [](int to, int from, int toSize) {
        const double at = (to + 0.5) * from / toSize - 0.5;
        return std::clamp(at, 0.0, double(from - 1));
    };
    for (int y = 0; y < toHeight; ++y) {
        const double sy = position(y, height, toHeight);
        const int y0 = int(sy);
        const int y1 = std::min(y0 + 1, height - 1);
        const double fy = sy - y0;
        for (int x = 0; x < toWidth; ++x) {
            const double sx = position(x, width, toWidth);
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, width - 1);
            const double fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return double(source[(std::size_t(py) * std::size_t(width) + px) * 4 + c]);
                };
                const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                out[(std::size_t(y) * std::size_t(toWidth) + x) * 4 + c] =
                    std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

HBITMAP dibSection(const Pixels& pixels, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::memcpy(bits, pixels.data(), pixels.size());
    return bitmap;
}

} // namespace

AlphaPictures::~AlphaPictures() {
    for (const auto& [key, bitmap] : bitmaps_) {
        if (bitmap)
            DeleteObject(bitmap);
    }
}

HBITMAP AlphaPictures::bitmap(int number, int width, int height) const {
    const auto key = std::make_tuple(number, width, height);
    if (const auto found = bitmaps_.find(key); found != bitmaps_.end())
        return found->second;
    const Image& image = images_.image(number);
    HBITMAP made =
        dibSection(resampled(premultipliedBgra(image), image.width, image.height, width, height),
                   width, height);
    bitmaps_[key] = made;
    return made;
}

void AlphaPictures::draw(HDC dc, int number, const RECT& target) const {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (!has(number) || width <= 0 || height <= 0)
        return;
    HBITMAP picture = bitmap(number, width, height);
    if (!picture)
        return;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ previous = SelectObject(source, picture);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, target.left, target.top, width, height, source, 0, 0, width, height, blend);
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace ui::win32
