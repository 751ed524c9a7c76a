#pragma once

#include "ui/FontBank.h"
#include "ui/win32/Scale.h"

#include <windows.h>

#include <array>

namespace ui::win32 {

// The four fonts of the font bank at one DPI, and the system's message font
// for controls that ask for none. Made once, kept until the front end goes.
class Fonts {
public:
    explicit Fonts(Dpi dpi);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font bank font by number; any other number (NoFont) gives the
    // default control font. Null only where no font could be made.
    HFONT font(int number) const;

private:
    std::array<HFONT, FontBank::Count> bank_{};
    HFONT standard_ = nullptr;
};

} // namespace ui::win32
