#pragma once

#include "ui/ImageBank.h"

#include <windows.h>

#include <map>
#include <tuple>

namespace ui::win32 {

// The image bank's pictures as 32-bit premultiplied bitmaps, drawn over
// whatever lies beneath them with their alpha. A picture drawn larger than
// it is (on a display above 96 DPI) is resampled smoothly once per size.
class AlphaPictures {
public:
    explicit AlphaPictures(const ImageBank& images) : images_(images) {}
    ~AlphaPictures();
    AlphaPictures(const AlphaPictures&) = delete;
    AlphaPictures& operator=(const AlphaPictures&) = delete;

    bool has(int number) const { return images_.has(number); }
    // The picture's own size in pixels (0 x 0 when it is absent).
    SIZE size(int number) const {
        const Image& image = images_.image(number);
        return {image.width, image.height};
    }
    // Draws picture `number` to fill `target`; an absent picture draws nothing.
    void draw(HDC dc, int number, const RECT& target) const;

private:
    HBITMAP bitmap(int number, int width, int height) const;

    const ImageBank& images_;
    mutable std::map<std::tuple<int, int, int>, HBITMAP> bitmaps_;
};

} // namespace ui::win32
