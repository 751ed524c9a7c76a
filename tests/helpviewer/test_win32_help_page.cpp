// The help page in the rich edit control the Windows help viewer shows it
// in: the text of Japanese, Chinese and Korean help draws the letters of its
// script, in the body, the headings and the tables, not the box that stands
// for a missing glyph. Two different letters drawn alike would be such boxes
// (or the "?" of a lost character); each page is made as the viewer makes
// it, from a help file named after its language.
#include "helpviewer/page/HelpPage.h"
#include "helpviewer/page/HelpTexts.h"
#include "platform/TextEncoding.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The viewer's control, loaded as the viewer loads it.
HWND createRichEdit(HWND parent) {
    if (!LoadLibraryExW(L"Msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return nullptr;
    return CreateWindowExW(0, L"RICHEDIT50W", L"",
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 240, 120,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The pixels of the control as it shows `rtf`, row by row.
std::vector<std::uint32_t> shownPixels(HWND control, const std::string& rtf) {
    SETTEXTEX how{ST_DEFAULT, CP_ACP};
    SendMessageW(control, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                 reinterpret_cast<LPARAM>(rtf.c_str()));
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT area{};
    GetClientRect(control, &area);
    const int width = area.right;
    const int height = area.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC shown = GetDC(control);
    HDC memory = CreateCompatibleDC(shown);
    HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, width, height, shown, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + std::size_t(width) * std::size_t(height));
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(control, shown);
    DeleteObject(copy);
    return pixels;
}

// How many pixels are darker than the white of the page.
std::ptrdiff_t inkOf(const std::vector<std::uint32_t>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(),
                         [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; });
}

} // namespace

TEST_CASE("Japanese, Chinese and Korean help pages draw the letters of their script") {
    struct Sample {
        std::string language;
        const char16_t* first;
        const char16_t* second;
    };
    const Sample samples[] = {
        {"ja_JP", u"パ", u"ス"}, {"ja_JP", u"生", u"成"}, {"zh_CN", u"设", u"置"},
        {"zh_TW", u"設", u"選"}, {"ko_KR", u"한", u"글"},
    };
    // Where on the page the letter stands, as Markdown around it.
    struct Place {
        std::string name;
        std::string before;
        std::string after;
    };
    const Place places[] = {
        {"body text", "", ""},
        {"heading", "# ", ""},
        {"bold text", "**", "**"},
        {"table cell", "| A |\n|---|\n| ", " |"},
    };

    HWND window = CreateWindowExW(0, L"STATIC", L"help page", WS_POPUP | WS_VISIBLE, 0, 0, 240, 120,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    REQUIRE(window);
    HWND control = createRichEdit(window);
    REQUIRE(control);
    UpdateWindow(window);

    for (const Sample& sample : samples) {
        // As the viewer names and reads it, from a folder without a store:
        // the page's language comes from the file's name alone.
        const std::filesystem::path help =
            std::filesystem::path(u"C:\\Torvane") /
            (u"Torvane_" + platform::utf16FromUtf8(sample.language) + u".help");
        const helpviewer::HelpTexts texts = helpviewer::helpTextsFor(help);
        for (const Place& place : places) {
            CAPTURE(sample.language);
            CAPTURE(place.name);
            auto pageOf = [&](const char16_t* letter) {
                const std::string markdown =
                    place.before + platform::utf8FromUtf16(letter) + place.after;
                return helpviewer::helpPageFor(markdown, help.u16string(), texts).rtf;
            };
            const std::string firstPage = pageOf(sample.first);
            CAPTURE(firstPage);
            const auto first = shownPixels(control, firstPage);
            const auto second = shownPixels(control, pageOf(sample.second));
            CHECK(inkOf(first) > 20);
            CHECK(inkOf(second) > 20);
            CHECK(first != second);
        }
    }
    DestroyWindow(window);
}
