#pragma once

#include "ui/FrontEnd.h"
#include "ui/ImageBank.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// The look and texts of the confirmation requester. Colours are
// red + 256 * green + 65536 * blue; -1 means "not set" (system default).
struct RequesterStyle {
    std::int64_t PosX = 0;
    std::int64_t PosY = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::u16string Title;
    std::int64_t Background = 0;
    std::int8_t TextAlign = 0; // 0 left, 1 centred, 2 right
    std::int64_t TextColour = 0;
    std::int64_t Font = 0;    // FontBank number, -1 = not set
    std::int64_t Picture = 0; // ImageBank number, -1 = none
    std::u16string Buttons;   // "no|yes", or one text for one button
    std::int64_t BarMode = 0; // 0 none, 1 line under the message, 2 line across, 3 band
    std::int64_t BarColour = 0;
    std::uint8_t ButtonAlign = 0; // 0 left button under the message, 1 both right, else one
};

// The requester's controls, as its events number them.
enum RequesterControl {
    RequesterLeftButton = 1,
    RequesterRightButton = 2,
    RequesterMessage = 3,
    RequesterPicture = 4,
    RequesterBar = 5,
};
enum RequesterShortcut { RequesterEscape = 1, RequesterReturn = 2 };

// Where everything of one requester goes, worked out before it is shown.
struct RequesterLayout {
    Size inner;
    std::optional<Rect> picture;
    Rect message;
    std::optional<Rect> bar;
    std::optional<Rect> leftButton;
    Rect rightButton;
    std::u16string leftText;
    std::u16string rightText;
};

// The message with every backslash + "n" (either case) turned into a line feed.
std::u16string expandLineBreaks(std::u16string_view message);

// The layout for `style`; `picture` is the size of the picture it names (0 x 0
// when that picture does not exist).
RequesterLayout layoutRequester(const RequesterStyle& style, std::int64_t buttonOrder,
                                const Size& picture);

// Shows the requester over the main window (disabled meanwhile) and waits
// for the answer: true for yes, false for no. Return answers yes; Escape and
// the close box answer no. Events of other windows are dropped while it is
// open. A requester that cannot be made answers no.
bool ShowRequester(FrontEnd& frontEnd, std::u16string_view message, const RequesterStyle& style,
                   std::int64_t buttonOrder, const ImageBank& images);

} // namespace ui
