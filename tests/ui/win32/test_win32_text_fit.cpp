// Every text of every language in the store fits its control on the Win32
// front end at 96 and 144 DPI: the real main window relabelled in each
// language, its requester and its about window. Each text is measured on a
// device context holding the font its control draws with, so that the
// fonts the system links in for other scripts count as they are drawn.
// Scratch languages of the test's own show that a text too wide is reported
// with its language, control, text and widths.

#include "tests/ui/rules/TextFit.h"
#include "tests/ui/win32/Win32TestKit.h"

#include "i18n/LanguageLoader.h"
#include "ui/AboutWindow.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WideText.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using fittest::FitReport;
using win32test::Dpi;
using win32test::Dpis;
using win32test::part;
using win32test::Program;
using win32test::WhenOpenAbove;
namespace control = fittest::control;

namespace {

RECT clientOf(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    return area;
}

// The rectangle `text` takes when `control`'s own font draws it with
// `format` in `width` pixels, as DrawTextW works it out.
RECT drawnExtent(HWND control, std::u16string_view text, int width, UINT format) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT area{0, 0, width, 0};
    const std::wstring shown = ui::win32::wide(text);
    DrawTextW(dc, shown.c_str(), int(shown.size()), &area, format | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return area;
}

// A push button's text as shown (an access key's "&" hidden) with the
// button's margins: the larger of the size the button itself calls ideal and
// the text inside a classic push button's edge, focus rectangle and a pixel
// of room on each side.
void measureButton(FitReport& report, const std::u16string& code, const char* name, HWND button,
                   int dpi) {
    REQUIRE(button);
    const std::u16string text = win32test::windowText(button);
    SIZE ideal{};
    REQUIRE(SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    const RECT shown = drawnExtent(button, text, 0, DT_SINGLELINE);
    const int margin =
        MulDiv(GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXFOCUSBORDER) + 1, dpi, 96);
    report.measure(code, name, text, std::max(int(ideal.cx), int(shown.right) + 2 * margin),
                   clientOf(button).right);
}

// A static label's text wrapped at the label's width as the label draws it:
// the widest line against its width, the last line against its height less
// the room kept free.
void measureLabel(FitReport& report, const std::u16string& code, HWND label, int dpi,
                  const char* widthName, const char* heightName) {
    const std::u16string text = win32test::windowText(label);
    const RECT area = clientOf(label);
    const RECT wrapped =
        drawnExtent(label, text, area.right, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    report.measure(code, widthName, text, wrapped.right, area.right);
    report.measure(code, heightName, text, wrapped.bottom,
                   area.bottom - MulDiv(fittest::LabelRoom, dpi, 96));
}

// The main window relabelled in the language: its buttons, the check boxes
// inside the Settings frame, the length field's tip.
void measureMainWindow(Program& program, const std::u16string& code, int dpi, FitReport& report) {
    measureButton(report, code, control::Generate, program.control(ui::GenerateButton), dpi);
    measureButton(report, code, control::Copy, program.control(ui::ClipboardButton), dpi);
    // Inside the frame's edge.
    RECT inside = win32test::placeOf(program.control(ui::SettingsFrame));
    InflateRect(&inside, -GetSystemMetrics(SM_CXEDGE), 0);
    const int boxes[] = {ui::CapitalLettersBox, ui::LettersBox, ui::NumbersBox,
                         ui::SpecialCharsBox};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        HWND box = program.control(boxes[i]);
        // The box is as wide as its text in the font it draws with (with the
        // glyphs the system links in for other scripts) plus 20 units, to a
        // pixel of rounding.
        const RECT text = drawnExtent(box, win32test::windowText(box), 0, DT_SINGLELINE);
        const RECT place = win32test::placeOf(box);
        CHECK(std::abs(place.right - place.left - text.right - MulDiv(20, dpi, 96)) <= 1);
        report.measure(code, control::ClassBoxes[i], win32test::windowText(box),
                       win32test::placeOf(box).right - inside.left, inside.right - inside.left);
    }
    for (const int field : {ui::LengthSpin, ui::LengthSlider})
        report.requireText(code, control::LengthTip,
                           program.frontEnd.toolTip(ui::MainWindowNumber, field));
}

// The quit question in the language, measured while it is shown.
void measureRequester(Program& program, const std::u16string& code, int dpi, FitReport& report) {
    const std::u16string yes = i18n::LookupText(program.strings, u"tGenYES");
    bool measured = false;
    WhenOpenAbove answer(program.window(), [&](HWND requester) {
        measureLabel(report, code, part(requester, ui::RequesterMessage), dpi,
                     control::MessageWidth, control::MessageHeight);
        for (const int number : {ui::RequesterLeftButton, ui::RequesterRightButton}) {
            HWND button = part(requester, number);
            REQUIRE(button);
            measureButton(report, code,
                          win32test::windowText(button) == yes ? control::Yes : control::No, button,
                          dpi);
        }
        measured = true;
        PostMessageW(requester, WM_CLOSE, 0, 0);
    });
    CHECK_FALSE(ui::ShowRequester(program.frontEnd,
                                  i18n::LookupText(program.strings, u"tReqSURETOEXIT"),
                                  program.requester, program.requesterButtonOrder, program.images));
    REQUIRE(measured);
}

// The about window in the language, down to the web address on the last line.
void measureAbout(Program& program, const std::u16string& code, int dpi, FitReport& report) {
    const ui::AboutCredits& credits = fittest::programCredits();
    REQUIRE(ui::ShowAbout(program.frontEnd, program.strings, credits));
    HWND about = program.frontEnd.window(ui::AboutWindowNumber);
    HWND body = part(about, ui::AboutBodyText);
    REQUIRE(body);
    CHECK(win32test::windowText(body).ends_with(credits.webAddress + u"\n"));
    measureLabel(report, code, body, dpi, control::AboutWidth, control::AboutHeight);
    measureButton(report, code, control::AboutOk, part(about, ui::AboutOkButton), dpi);
    ui::CloseAbout(program.frontEnd);
}

// Relabels one main window at `dpi` in each language of the store in turn,
// as a switch from the menu does, and measures every text in every window.
FitReport measureStore(const std::filesystem::path& store, const std::vector<std::u16string>& codes,
                       int dpi) {
    FitReport report;
    Program program(Dpi{dpi, dpi});
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    for (const std::u16string& code : codes) {
        CAPTURE(win32test::narrow(code));
        program.strings = i18n::StringTable();
        REQUIRE(i18n::LoadLanguage(store, code, program.strings));
        ui::RelabelMainWindow(program.frontEnd, program.strings, program.requester);
        measureMainWindow(program, code, dpi, report);
        measureRequester(program, code, dpi, report);
        measureAbout(program, code, dpi, report);
    }
    return report;
}

// The pixels of one letter drawn black on white in `font`.
std::vector<COLORREF> drawnLetter(HFONT font, std::u16string_view letter, int size, int width = 0) {
    width = width > 0 ? width : size;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    HGDIOBJ previousFont = SelectObject(dc, font);
    PatBlt(dc, 0, 0, width, size, WHITENESS);
    const std::wstring shown = ui::win32::wide(letter);
    TextOutW(dc, 1, 1, shown.c_str(), int(shown.size()));
    const std::vector<COLORREF> pixels = win32test::coloursOf(dc, {0, 0, width, size});
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What Wine 8 cannot draw through the fonts it links to the windows' faces,
// though Windows draws it through its own faces: Hebrew and Thai letters
// come out as boxes (also with DejaVu Sans, which has them, as the only
// link), and Arabic letters are not joined and run in reverse order (they
// are joined in Tahoma, which has them itself). Arabic letters and
// Devanagari conjuncts are drawn through the same links.
bool beyondWine(std::string_view script) {
    return script == "Hebrew" || script == "Thai" || script == "Arabic joining" ||
           script == "Persian joining";
}

} // namespace

TEST_CASE("every font of the windows shows the letters of every script, not boxes") {
    if (underWine())
        MESSAGE("Wine draws Hebrew and Thai letters as boxes and Arabic unjoined through the "
                "fonts it links; those are checked on Windows only");
    // Drawn through the fonts the system links to the bank's faces: the
    // front end's fonts must not stop that (a character set or a font
    // family that rules the links out would).
    for (const int dpi : Dpis) {
        ui::win32::Fonts fonts(Dpi{dpi, dpi});
        for (int number = ui::NoFont; number < ui::FontBank::Count; ++number) {
            const int size = MulDiv(40, dpi, 96);
            // Letters in a square; words, shaped as the controls draw their
            // texts through the system's shaping engine, three times as wide.
            const auto checkDrawnApart = [&](const fittest::ScriptSample& sample, int width) {
                if (underWine() && beyondWine(sample.script))
                    return;
                CAPTURE(dpi);
                CAPTURE(number);
                CAPTURE(std::string(sample.script));
                CHECK(drawnLetter(fonts.font(number), sample.first, size, width) !=
                      drawnLetter(fonts.font(number), sample.second, size, width));
            };
            for (const fittest::ScriptSample& sample : fittest::ScriptSamples)
                checkDrawnApart(sample, size);
            for (const fittest::ScriptSample& sample : fittest::ShapingSamples)
                checkDrawnApart(sample, 3 * size);
        }
    }
}

TEST_CASE("every text of every shipped language fits its control at 96 and 144 DPI") {
    const std::filesystem::path store = std::filesystem::path(TORVANE_RESOURCES) / "languages";
    const std::vector<std::u16string> codes = fittest::languageCodes(store);
    CHECK(codes.size() >= 25);
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        const FitReport report = measureStore(store, codes, dpi);
        // Two buttons, four boxes, the message's width and height, Yes and
        // No, the about text's width and height and its OK, in every language.
        CHECK(report.count() == codes.size() * 13);
        MESSAGE("Tightest fits at ", dpi, " DPI (device pixels):\n", report.tightestLines());
        CHECK_MESSAGE(report.misfits().empty(), "Texts that do not fit:\n", report.misfitLines());
    }
}

TEST_CASE("in Cyrillic and Japanese only the Russian Generate is too wide for its button") {
    windowtest::LanguageStore store;
    std::vector<std::u16string> codes;
    for (const fittest::ScratchLanguage& language : fittest::scratchLanguages()) {
        REQUIRE(store.add(language.displayName, language.code, language.texts));
        codes.push_back(language.code);
    }
    for (const int dpi : Dpis) {
        CAPTURE(dpi);
        const FitReport report = measureStore(store.path(), codes, dpi);
        const std::vector<fittest::Measure> misfits = report.misfits();
        REQUIRE_MESSAGE(misfits.size() == 1, report.misfitLines());
        CHECK(misfits[0].language == u"ru_RU");
        CHECK(misfits[0].control == control::Generate);
        CHECK(misfits[0].text == u"Сгенерировать");
        CHECK(misfits[0].available == MulDiv(130, dpi, 96));
        CHECK(misfits[0].needed > MulDiv(140, dpi, 96));
        CHECK(fittest::describe(misfits[0])
                  .starts_with("ru_RU, Generate button: \"Сгенерировать\" needs "));
    }
}

TEST_CASE("a text too large for any control is reported for that control") {
    const fittest::ScratchLanguage overlong = fittest::overlongLanguage();
    windowtest::LanguageStore store;
    REQUIRE(store.add(overlong.displayName, overlong.code, overlong.texts));
    const FitReport report = measureStore(store.path(), {overlong.code}, 96);
    for (const char* name : control::Every) {
        CAPTURE(name);
        CHECK(report.reports(overlong.code, name));
    }
}
