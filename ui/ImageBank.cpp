#include "ui/ImageBank.h"

#include "ui/Pictures.h"

#include <png.h>

namespace ui {

Image decodePng(std::span<const std::uint8_t> data) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return {};
    png.format = PNG_FORMAT_RGBA;
    Image image{int(png.width), int(png.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

ImageBank::ImageBank() {
    for (int i = 0; i < Count; ++i)
        images_[std::size_t(i)] = decodePng(pictures::data(i));
}

const Image& ImageBank::image(int number) const {
    static const Image none;
    return number >= 0 && number < Count ? images_[std::size_t(number)] : none;
}

} // namespace ui
