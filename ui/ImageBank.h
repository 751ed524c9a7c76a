#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>

#include <array>

namespace ui {

// The six pictures the program carries inside itself, decoded once at
// start-up: 0 program (128), 1 quit, 2 help, 3 about, 4 web (16 each),
// 5 requester (64). A picture that cannot be decoded is absent (null).
class ImageBank {
public:
    static constexpr int Count = 6;

    ImageBank();
    const QImage& image(int number) const;
    QPixmap pixmap(int number) const;
    bool has(int number) const { return !image(number).isNull(); }

private:
    std::array<QImage, Count> images_;
};

// Decodes PNG data with libpng into 8-bit RGBA; a null image on failure.
QImage decodePng(const QByteArray& data);

} // namespace ui
