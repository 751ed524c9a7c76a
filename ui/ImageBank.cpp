#include "ui/ImageBank.h"

#include <QFile>

#include <png.h>

namespace ui {
namespace {

const char* const PictureResources[ImageBank::Count] = {
    ":/pictures/program.png", ":/pictures/quit.png", ":/pictures/help.png",
    ":/pictures/about.png",   ":/pictures/web.png",  ":/pictures/requester.png",
};

QByteArray resourceData(const char* path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QImage decodePng(const QByteArray& data) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.constData(), size_t(data.size())))
        return QImage();
    png.format = PNG_FORMAT_RGBA;
    QImage image(int(png.width), int(png.height), QImage::Format_RGBA8888);
    if (image.isNull() || !png_image_finish_read(&png, nullptr, image.bits(),
                                                 png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return QImage();
    }
    return image;
}

ImageBank::ImageBank() {
    for (int i = 0; i < Count; ++i)
        images_[std::size_t(i)] = decodePng(resourceData(PictureResources[i]));
}

const QImage& ImageBank::image(int number) const {
    static const QImage none;
    return number >= 0 && number < Count ? images_[std::size_t(number)] : none;
}

QPixmap ImageBank::pixmap(int number) const {
    return has(number) ? QPixmap::fromImage(image(number)) : QPixmap();
}

} // namespace ui
