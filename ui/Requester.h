#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace ui {

class FontBank;
class ImageBank;

// The look and texts of the confirmation requester. Colours are
// red + 256 * green + 65536 * blue; -1 means "not set" (system default).
struct RequesterStyle {
    std::int64_t PosX = 0;
    std::int64_t PosY = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    QString Title;
    std::int64_t Background = 0;
    std::int8_t TextAlign = 0; // 0 left, 1 centred, 2 right
    std::int64_t TextColour = 0;
    std::int64_t Font = 0;    // FontBank number, -1 = not set
    std::int64_t Picture = 0; // ImageBank number, -1 = none
    QString Buttons;          // "no|yes", or one text for one button
    std::int64_t BarMode = 0; // 0 none, 1 line under the message, 2 line across, 3 band
    std::int64_t BarColour = 0;
    std::uint8_t ButtonAlign = 0; // 0 left button under the message, 1 both right, else one
};

inline constexpr std::int64_t Unset = -1;

// The message with every backslash + "n" (either case) turned into a line feed.
QString expandLineBreaks(const QString& message);

// Shows the requester over `owner` (disabled meanwhile) and waits for the
// answer: true for yes, false for no. Return answers yes; Escape and the
// close box answer no. Events of other windows are dropped while it is open.
bool ShowRequester(const QString& message, const RequesterStyle& style, std::int64_t buttonOrder,
                   QWidget* owner, const FontBank& fonts, const ImageBank& images);

} // namespace ui
