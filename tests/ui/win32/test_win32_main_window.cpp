// The main window as BuildMainWindow makes it through the Win32 front end,
// at 96 and at 144 DPI: the frame and inner size, every control's class,
// place in device pixels, font, text and tool tip, the background, the
// focus order, the initial states and the menu bar with its pictures.

#include "tests/ui/win32/Win32TestKit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

using win32test::Dpi;
using win32test::Dpis;
using win32test::pixels;
using win32test::Program;

namespace {

LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    auto* handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof(font), &font);
    return font;
}

std::u16string lookup(Program& program, const char* key) {
    return *key ? i18n::LookupText(program.strings, win32test::u16(key)) : std::u16string();
}

// Width in device pixels of `text` in the font `control` shows.
int textPixels(HWND control, const std::u16string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()),
                          &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

struct ExpectedControl {
    int number;
    const char* windowClass;
    ui::Rect place; // width 0: the check box's text width + 20
    int font;       // FontBank number; -1 for none set
    const char* textKey;
    const char* tipKey;
};

constexpr ExpectedControl MainWindowControls[] = {
    {0, "Button", {5, 10, 690, 65}, 0, "tMainYOURPASSWORD", ""},
    {1, "Edit", {10, 35, 680, 30}, 1, "", ""},
    {2, "Button", {5, 85, 690, 185}, 0, "tMainSETTINGS", ""},
    {3, "Button", {20, 110, 0, 20}, 0, "tMainCAPITALLETTERS", "tMainCAPITALLETTERSTIP"},
    {4, "Button", {20, 140, 0, 20}, 0, "tMainLETTERS", "tMainLETTERSTIP"},
    {5, "Button", {20, 170, 0, 20}, 0, "tMainNUMBERS", "tMainNUMBERSTIP"},
    {6, "Button", {20, 200, 0, 20}, 0, "tMainSPECIALCHARS", "tMainSPECIALCHARSTIP"},
    {8, "Edit", {20, 230, 55, 25}, 0, "", "tMainLENGTHTIP"},
    {7, "msctls_trackbar32", {75, 230, 605, 30}, -1, "", "tMainLENGTHTIP"},
    {10, "Button", {5, 280, 130, 35}, 0, "tMainCLIPBOARD", "tMainCLIPBOARDTIP"},
    {9, "Button", {565, 280, 130, 35}, 1, "tMainGENERATE", ""},
};

bool sameClass(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

TEST_CASE("the main window: frame, inner size and background at 96 and 144 DPI") {
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        Program program(Dpi{dpi, dpi});
        REQUIRE(program.build());
        HWND window = program.window();
        REQUIRE(window);
        CHECK(win32test::windowText(window) == u"Torvane v1.0.0.0 (x64) - Velmora");

        const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
        CHECK((style & WS_CAPTION) == WS_CAPTION);
        CHECK((style & WS_SYSMENU) != 0);
        CHECK((style & WS_MINIMIZEBOX) != 0);
        CHECK((style & WS_MAXIMIZEBOX) == 0);
        CHECK((style & WS_THICKFRAME) == 0);
        CHECK((style & WS_CLIPCHILDREN) != 0);
        CHECK(GetClassLongPtrW(window, GCLP_HICON) != 0);

        // The outer size is worked out for 700 x 345 without the menu bar,
        // which then takes its height from the inner area.
        const int innerWidth = pixels(700, dpi);
        const int innerHeight = pixels(345, dpi);
        CHECK(innerWidth == (dpi == 144 ? 1050 : 700));
        CHECK(innerHeight == (dpi == 144 ? 518 : 345));
        RECT expectedOuter{0, 0, innerWidth, innerHeight};
        AdjustWindowRectEx(&expectedOuter, style, FALSE, 0);
        RECT outer{};
        GetWindowRect(window, &outer);
        CHECK(outer.right - outer.left == expectedOuter.right - expectedOuter.left);
        CHECK(outer.bottom - outer.top == expectedOuter.bottom - expectedOuter.top);
        RECT withMenu{0, 0, innerWidth, innerHeight};
        AdjustWindowRectEx(&withMenu, style, TRUE, 0);
        const int menuHeight =
            (withMenu.bottom - withMenu.top) - (expectedOuter.bottom - expectedOuter.top);
        RECT inner{};
        GetClientRect(window, &inner);
        CHECK(inner.right == innerWidth);
        CHECK(inner.bottom == innerHeight - menuHeight);

        // The frame the interface reports is in layout units.
        const ui::Size extra = program.frontEnd.frameExtra(ui::MainWindowNumber);
        CHECK(extra.width == MulDiv(outer.right - outer.left - innerWidth, 96, dpi));

        // Where no control lies, the window shows the button-face colour.
        REQUIRE(program.showActive());
        UpdateWindow(window);
        HDC dc = GetDC(window);
        CHECK(GetPixel(dc, pixels(350, dpi), pixels(277, dpi)) == GetSysColor(COLOR_BTNFACE));
        CHECK(GetPixel(dc, pixels(300, dpi), pixels(150, dpi)) == GetSysColor(COLOR_BTNFACE));
        ReleaseDC(window, dc);
    }
}

TEST_CASE("the main window's controls: class, place, font, text and tip at 96 and 144 DPI") {
    for (const int dpi : Dpis) {
        Program program(Dpi{dpi, dpi});
        REQUIRE(program.build());
        for (const ExpectedControl& expected : MainWindowControls) {
            CAPTURE(dpi);
            CAPTURE(expected.number);
            HWND control = program.control(expected.number);
            REQUIRE(control);
            CHECK(GetParent(control) == program.window());
            CHECK(sameClass(win32test::classOf(control), expected.windowClass));
            CHECK(GetDlgCtrlID(control) == ui::win32::controlIdOf(expected.number));

            const std::u16string text = lookup(program, expected.textKey);
            if (*expected.textKey)
                CHECK(win32test::windowText(control) == text);

            ui::Rect place = expected.place;
            if (place.width == 0) // a check box: its text's width + 20
                place.width = MulDiv(textPixels(control, text), 96, dpi) + 20;
            RECT wanted = pixels(place, dpi);
            if (expected.number == ui::LengthSpin) {
                // The arrows take the larger of 18 pixels and half the
                // height at the right end; the edit fills the rest.
                const int arrowWidth = std::max<LONG>(18, (wanted.bottom - wanted.top) / 2);
                HWND arrows = program.frontEnd.lengthArrows(ui::MainWindowNumber, ui::LengthSpin);
                REQUIRE(arrows);
                CHECK(sameClass(win32test::classOf(arrows), "msctls_updown32"));
                const RECT arrowPlace{wanted.right - arrowWidth, wanted.top, wanted.right,
                                      wanted.bottom};
                CHECK_MESSAGE(win32test::sameRect(win32test::placeOf(arrows), arrowPlace),
                              win32test::describe(win32test::placeOf(arrows)));
                wanted.right -= arrowWidth;
                CHECK((GetWindowLongPtrW(control, GWL_STYLE) & ES_NUMBER) == 0);
                CHECK((GetWindowLongPtrW(control, GWL_STYLE) & ES_RIGHT) != 0);
                CHECK(program.frontEnd.toolTip(ui::MainWindowNumber, ui::LengthSpin) ==
                      lookup(program, "tMainLENGTHTIP"));
            }
            CHECK_MESSAGE(win32test::sameRect(win32test::placeOf(control), wanted),
                          win32test::describe(win32test::placeOf(control)), " wanted ",
                          win32test::describe(wanted));

            if (expected.font >= 0) {
                const ui::FontSetup& setup = ui::FontBank::Fonts[std::size_t(expected.font)];
                const LOGFONTW font = fontOf(control);
                CHECK(font.lfHeight == -MulDiv(setup.points, dpi, 72));
                CHECK(font.lfWeight == (setup.bold ? FW_BOLD : FW_NORMAL));
                CHECK(font.lfQuality == PROOF_QUALITY);
                CHECK(font.lfCharSet == DEFAULT_CHARSET);
                CHECK(font.lfItalic == 0);
                CHECK(win32test::narrow(reinterpret_cast<const char16_t*>(font.lfFaceName)) ==
                      std::string(setup.family));
            }
            CHECK(program.frontEnd.toolTip(ui::MainWindowNumber, expected.number) ==
                  lookup(program, expected.tipKey));
        }
        // The password field shows the password read-only.
        CHECK((GetWindowLongPtrW(program.control(ui::PasswordField), GWL_STYLE) & ES_READONLY) !=
              0);
    }
}

TEST_CASE("the length field shows three characters whole at 96 and 144 DPI") {
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        Program program(Dpi{dpi, dpi});
        REQUIRE(program.build());
        HWND field = program.control(ui::LengthSpin);
        REQUIRE(field);
        const int margin = MulDiv(2, dpi, 96);
        CHECK(SendMessageW(field, EM_GETMARGINS, 0, 0) == MAKELONG(margin, margin));

        // A stored length outside the range is shown as it is, so three
        // characters can stand there; the widest digit too.
        for (const std::u16string text : {u"100", u"888", u"-64"}) {
            CAPTURE(win32test::narrow(text));
            program.frontEnd.setText(ui::MainWindowNumber, ui::LengthSpin, text);
            REQUIRE(win32test::windowText(field) == text);
            RECT room{};
            SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
            // Where the edit control draws the first character and the
            // left edge of the last, scrolled as it stands.
            const LRESULT first = SendMessageW(field, EM_POSFROMCHAR, 0, 0);
            const LRESULT last = SendMessageW(field, EM_POSFROMCHAR, WPARAM(text.size() - 1), 0);
            const int firstLeft = short(LOWORD(first));
            const int lastRight = short(LOWORD(last)) + textPixels(field, text.substr(2));
            CHECK_MESSAGE(firstLeft >= room.left, firstLeft, " left of ", room.left);
            CHECK_MESSAGE(lastRight <= room.right, lastRight, " right of ", room.right);
        }
    }
}

TEST_CASE("the tool tips show in an inactive window, and an ampersand as itself") {
    Program program;
    REQUIRE(program.build());
    HWND control = program.control(ui::ClipboardButton);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = program.window();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The tip window is the one that knows the tool.
    HWND tips = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (sameClass(win32test::classOf(window), "tooltips_class32")) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    REQUIRE(tips);
    CHECK(GetWindow(tips, GW_OWNER) == program.window());
    CHECK(SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0);
    const auto style = DWORD(GetWindowLongPtrW(tips, GWL_STYLE));
    CHECK((style & TTS_ALWAYSTIP) != 0);
    CHECK((style & TTS_NOPREFIX) != 0);
    CHECK(program.frontEnd.toolTip(ui::MainWindowNumber, ui::ClipboardButton) == u"en Copy & keep");
}

TEST_CASE("Tab and Shift+Tab move the focus through the controls in creation order") {
    Program program;
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    const int order[] = {ui::PasswordField, ui::CapitalLettersBox, ui::LettersBox,
                         ui::NumbersBox,    ui::SpecialCharsBox,   ui::LengthSpin,
                         ui::LengthSlider,  ui::ClipboardButton,   ui::GenerateButton};
    // The first control that Tab reaches has the focus when the window opens.
    CHECK(GetFocus() == program.control(ui::PasswordField));
    auto tab = [&](bool backwards) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = backwards ? 0x80 : 0;
        SetKeyboardState(keys);
        win32test::pressKey(GetFocus(), VK_TAB);
        program.frontEnd.handleWaitingMessages();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        tab(false);
        CAPTURE(i);
        CHECK(GetFocus() == program.control(order[i % std::size(order)]));
    }
    for (std::size_t i = std::size(order); i > 0; --i) {
        tab(true);
        CAPTURE(i);
        CHECK(GetFocus() == program.control(order[i - 1]));
    }
    CHECK(win32test::takeEvents(program.frontEnd).empty());
}

TEST_CASE("initial states follow the stored options; the slider confines the length") {
    struct Case {
        core::PasswordOptions options;
        int ticks[4];
        const char16_t* field;
        int slider;
    };
    const Case cases[] = {
        {{}, {1, 0, 0, 0}, u"16", 16},
        {{0, 1, 1, 0, 100}, {0, 1, 1, 0}, u"100", 64},
        {{5, 0, 0, 1, 0}, {1, 0, 0, 1}, u"0", 3},
        {{1, 1, 1, 1, 64}, {1, 1, 1, 1}, u"64", 64},
    };
    for (const Case& c : cases) {
        CAPTURE(c.options.Length);
        Program program;
        program.options = c.options;
        REQUIRE(program.build());
        for (int box = ui::CapitalLettersBox; box <= ui::SpecialCharsBox; ++box) {
            CAPTURE(box);
            CHECK(SendMessageW(program.control(box), BM_GETCHECK, 0, 0) ==
                  (c.ticks[box - ui::CapitalLettersBox] ? BST_CHECKED : BST_UNCHECKED));
            CHECK(program.frontEnd.value(ui::MainWindowNumber, box) ==
                  c.ticks[box - ui::CapitalLettersBox]);
        }
        CHECK(win32test::windowText(program.control(ui::LengthSpin)) == c.field);
        CHECK(SendMessageW(program.control(ui::LengthSlider), TBM_GETPOS, 0, 0) == c.slider);
        CHECK(SendMessageW(program.control(ui::LengthSlider), TBM_GETRANGEMIN, 0, 0) == 3);
        CHECK(SendMessageW(program.control(ui::LengthSlider), TBM_GETRANGEMAX, 0, 0) == 64);
        // Making the window posted nothing.
        CHECK(win32test::takeEvents(program.frontEnd).empty());
    }
}

TEST_CASE("the menu bar: titles, items, separators, pictures and the checked language") {
    Program program;
    program.catalogue[u"Alpha"] = {u"Alpha", u"aa_AA"};
    program.catalogue[u"Beta"] = {u"Beta", u"en_GB"};
    REQUIRE(program.build());
    HMENU bar = GetMenu(program.window());
    REQUIRE(bar);
    REQUIRE(GetMenuItemCount(bar) == 3);

    auto menuText = [](HMENU menu, UINT item, UINT flags) {
        wchar_t buffer[256] = {};
        GetMenuStringW(menu, item, buffer, 256, flags);
        return std::u16string(reinterpret_cast<const char16_t*>(buffer));
    };
    CHECK(menuText(bar, 0, MF_BYPOSITION) == u"en tMenuFILE");
    CHECK(menuText(bar, 1, MF_BYPOSITION) == u"en tMenuLANGUAGES");
    CHECK(menuText(bar, 2, MF_BYPOSITION) == u"en tMenuHELP");

    // Each popup in order: (item number or -1 for a separator, text, picture).
    struct Item {
        int item;
        std::u16string text;
        int picture;
    };
    std::vector<Item> expected[3] = {
        {{ui::MenuQuit, u"en tMenuQUIT", 1}},
        {},
        {{ui::MenuOpenHelp, u"en tMenuOPENHELP", 2},
         {-1, u"", -1},
         {ui::MenuAbout, u"en tMenuABOUT", 3},
         {-1, u"", -1},
         {ui::MenuOpenWeb, u"en tMenuOPENWEB", 4}},
    };
    // The languages in the catalogue's walking order, numbered from 4.
    int languageItem = 4;
    program.catalogue.walk([&](const std::u16string&, const i18n::LanguageEntry& entry) {
        expected[1].push_back({languageItem++, entry.displayName, -1});
    });
    REQUIRE(expected[1].size() == 2);

    for (int title = 0; title < 3; ++title) {
        HMENU popup = GetSubMenu(bar, title);
        REQUIRE(popup);
        REQUIRE(GetMenuItemCount(popup) == int(expected[title].size()));
        for (std::size_t i = 0; i < expected[title].size(); ++i) {
            const Item& item = expected[title][i];
            CAPTURE(title);
            CAPTURE(i);
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_BITMAP | MIIM_DATA | MIIM_STATE;
            REQUIRE(GetMenuItemInfoW(popup, UINT(i), TRUE, &info));
            if (item.item < 0) {
                CHECK((info.fType & MFT_SEPARATOR) != 0);
                continue;
            }
            CHECK(info.wID == ui::win32::menuCommandOf(item.item));
            CHECK(menuText(popup, UINT(i), MF_BYPOSITION) == item.text);
            CHECK(program.frontEnd.menuItemText(item.item) == item.text);
            if (item.picture >= 0) {
                // Drawn by the window, with its alpha.
                CHECK(info.hbmpItem == HBMMENU_CALLBACK);
                CHECK(info.dwItemData == ULONG_PTR(item.picture));
            } else {
                CHECK(info.hbmpItem == nullptr);
            }
            const bool current = title == 1 && item.text == u"Beta";
            CHECK(((info.fState & MFS_CHECKED) != 0) == current);
        }
    }
    CHECK(program.currentLanguageItem == 4 + (expected[1][0].text == u"Beta" ? 0 : 1));
    CHECK(program.frontEnd.menuItemChecked(int(program.currentLanguageItem)));
}

TEST_CASE("menu pictures are drawn with their alpha over the menu, at the display's scale") {
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        Program program(Dpi{dpi, dpi});
        REQUIRE(program.build());
        for (int picture = 1; picture <= 4; ++picture) {
            CAPTURE(picture);
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            measure.itemID = ui::win32::menuCommandOf(picture - 1);
            measure.itemData = ULONG_PTR(picture);
            SendMessageW(program.window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            // The picture and a little room on either side.
            CHECK(measure.itemWidth == UINT(pixels(16 + 6, dpi)));
            CHECK(measure.itemHeight == UINT(pixels(16, dpi)));
        }
        if (dpi != 96)
            continue;
        // Drawn 1:1 onto the menu's colour: each pixel is the picture's
        // colour blended over the menu by its alpha.
        const ui::Image& image = program.images.image(2);
        REQUIRE(image.width == 16);
        REQUIRE(win32test::hasAlphaAtWork(image));
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
        ReleaseDC(nullptr, screen);
        HGDIOBJ previous = SelectObject(dc, target);
        const COLORREF menu = GetSysColor(COLOR_MENU);
        RECT all{0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(menu);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = ui::win32::menuCommandOf(ui::MenuOpenHelp);
        draw.itemData = 2;
        draw.hDC = dc;
        draw.rcItem = all;
        SendMessageW(program.window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        CHECK(win32test::blendMismatches(win32test::coloursOf(dc, all), image, menu) == 0);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(target);
    }
}

TEST_CASE("a right-to-left language mirrors the window; the password stays left to right") {
    const auto isMirrored = [](HWND window) {
        return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    };
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        Program program(Dpi{dpi, dpi});
        program.language = u"ar_EG";
        REQUIRE(program.build());
        REQUIRE(program.showActive());
        ui::FrontEnd& frontEnd = program.frontEnd;
        const auto checkMirrored = [&](bool mirrored) {
            CAPTURE(mirrored);
            for (const ui::ControlLayout& layout : ui::MainControls) {
                CAPTURE(layout.number);
                const ui::Rect shown = frontEnd.shownPlace(ui::MainWindowNumber, layout.number);
                const int wantedX = mirrored ? ui::MainWindowWidth - (layout.place.x + shown.width)
                                             : layout.place.x;
                // Device pixels and back may differ by one unit.
                CHECK(std::abs(shown.x - wantedX) <= 1);
                CHECK(std::abs(shown.y - layout.place.y) <= 1);
            }
            const auto shownX = [&](int control) {
                return frontEnd.shownPlace(ui::MainWindowNumber, control).x;
            };
            CHECK((shownX(ui::ClipboardButton) > shownX(ui::GenerateButton)) == mirrored);
            CHECK(isMirrored(program.window()) == mirrored);
            // Each box draws its box after its text, the slider runs from
            // the right, the arrows sit at the field's end.
            for (const int box :
                 {ui::CapitalLettersBox, ui::LettersBox, ui::NumbersBox, ui::SpecialCharsBox})
                CHECK(isMirrored(program.control(box)) == mirrored);
            CHECK(isMirrored(program.control(ui::LengthSlider)) == mirrored);
            RECT field{}, arrows{};
            GetWindowRect(program.control(ui::LengthSpin), &field);
            GetWindowRect(program.frontEnd.lengthArrows(ui::MainWindowNumber, ui::LengthSpin),
                          &arrows);
            CHECK((arrows.left < field.left) == mirrored);
            CHECK_FALSE(isMirrored(program.control(ui::PasswordField)));
        };
        checkMirrored(true);
        // Turned at run time, as a switch of language does, both ways.
        frontEnd.setLayoutDirection(ui::LayoutDirection::LeftToRight);
        checkMirrored(false);
        frontEnd.setLayoutDirection(ui::LayoutDirection::RightToLeft);
        checkMirrored(true);
    }
}
