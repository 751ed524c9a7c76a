#include "ui/win32/Fonts.h"

#include <string>

namespace ui::win32 {
namespace {

HFONT makeBankFont(const FontSetup& setup, int dpiY) {
    const std::wstring face(setup.family.begin(), setup.family.end());
    // A negative height asks for the character (em) height, without the
    // internal leading.
    return CreateFontW(-MulDiv(setup.points, dpiY, 72), 0, 0, 0, setup.bold ? FW_BOLD : FW_NORMAL,
                       FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
}

// The message font the desktop uses in dialogs, grown to `dpiY` from the DPI
// the system measured it at.
HFONT makeStandardFont(int dpiY) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    LOGFONTW font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, dpiY, displayDpi().y);
    return CreateFontIndirectW(&font);
}

} // namespace

Fonts::Fonts(Dpi dpi) {
    for (std::size_t i = 0; i < bank_.size(); ++i)
        bank_[i] = makeBankFont(FontBank::Fonts[i], dpi.y);
    standard_ = makeStandardFont(dpi.y);
}

Fonts::~Fonts() {
    for (HFONT font : bank_) {
        if (font)
            DeleteObject(font);
    }
    if (standard_)
        DeleteObject(standard_);
}

HFONT Fonts::font(int number) const {
    if (number >= 0 && number < FontBank::Count && bank_[std::size_t(number)])
        return bank_[std::size_t(number)];
    return standard_ ? standard_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace ui::win32
