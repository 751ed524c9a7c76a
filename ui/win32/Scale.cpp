#include "ui/win32/Scale.h"

namespace ui::win32 {

Dpi displayDpi() {
    Dpi dpi;
    if (HDC screen = GetDC(nullptr)) {
        const int across = GetDeviceCaps(screen, LOGPIXELSX);
        const int down = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (across > 0 && down > 0)
            dpi = {across, down};
    }
    return dpi;
}

} // namespace ui::win32
