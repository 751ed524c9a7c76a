#include "ui/FontBank.h"

namespace ui {
namespace {

QFont makeFont(const char* family, int points, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(FontBank::pixelSizeOf(points));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

} // namespace

int FontBank::pixelSizeOf(int points) {
    // points * 96 / 72, rounded to the nearest whole unit.
    return (points * 96 + 36) / 72;
}

FontBank::FontBank()
    : fonts_{makeFont("Arial", 11, false), makeFont("Arial", 14, true), makeFont("Arial", 12, true),
             makeFont("Tahoma", 25, false)} {}

} // namespace ui
