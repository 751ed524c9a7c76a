// Every way a password leaves the window through the clipboard: the copy
// button after a generated password, Ctrl+C and the context menu's Copy in
// the password field. Each puts Unicode text on the clipboard together with
// the three formats that keep it out of monitors, the history and the
// cloud clipboard.

#include "tests/ui/win32/Win32TestKit.h"

#include "ui/win32/SecretClipboard.h"

#include <doctest/doctest.h>

using win32test::controlEvent;
using win32test::Program;

namespace {

struct ClipboardContent {
    bool opened = false;
    std::optional<std::u16string> text;
    int markers = 0; // marker formats present, each a DWORD 0
    int formats = 0;
};

ClipboardContent readClipboard() {
    ClipboardContent content;
    if (!OpenClipboard(nullptr))
        return content;
    content.opened = true;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
            content.text = std::u16string(text);
            GlobalUnlock(data);
        }
    }
    for (const wchar_t* name : ui::win32::SecretMarkerFormats) {
        HANDLE data = GetClipboardData(RegisterClipboardFormatW(name));
        if (data && GlobalSize(data) >= sizeof(DWORD)) {
            if (const auto* value = static_cast<const DWORD*>(GlobalLock(data))) {
                content.markers += *value == 0;
                GlobalUnlock(data);
            }
        }
    }
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        ++content.formats;
    CloseClipboard();
    return content;
}

// Something else on the clipboard, unmarked, from another copy.
void putPlainText(const char16_t* text) {
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

void checkMarked(const ClipboardContent& content, const std::u16string& text) {
    REQUIRE(content.opened);
    REQUIRE(content.text);
    CHECK(*content.text == text);
    CHECK(content.markers == 3);
}

} // namespace

TEST_CASE("generate, then copy: the password goes on the clipboard marked") {
    Program program;
    program.options = {1, 1, 1, 1, 24};
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    putPlainText(u"earlier");

    SendMessageW(program.control(ui::GenerateButton), BM_CLICK, 0, 0);
    auto events = win32test::takeEvents(program.frontEnd);
    REQUIRE(events.size() == 1);
    CHECK(events[0] == controlEvent(ui::GenerateButton));
    ui::HandleEvent(*program.loop, events[0]);
    const std::u16string password = win32test::windowText(program.control(ui::PasswordField));
    CHECK(password.size() == 24);
    CHECK(IsWindowEnabled(program.window()));

    SendMessageW(program.control(ui::ClipboardButton), BM_CLICK, 0, 0);
    events = win32test::takeEvents(program.frontEnd);
    REQUIRE(events.size() == 1);
    CHECK(events[0] == controlEvent(ui::ClipboardButton));
    ui::HandleEvent(*program.loop, events[0]);
    checkMarked(readClipboard(), password);

    // Every press makes a new password.
    SendMessageW(program.control(ui::GenerateButton), BM_CLICK, 0, 0);
    win32test::answerEvents(*program.loop, program.frontEnd);
    CHECK(win32test::windowText(program.control(ui::PasswordField)) != password);
}

TEST_CASE("an empty password puts an empty text on the clipboard, marked") {
    Program program;
    program.options = {0, 0, 0, 0, 16};
    REQUIRE(program.build());
    putPlainText(u"earlier");
    SendMessageW(program.control(ui::GenerateButton), BM_CLICK, 0, 0);
    SendMessageW(program.control(ui::ClipboardButton), BM_CLICK, 0, 0);
    win32test::answerEvents(*program.loop, program.frontEnd);
    CHECK(win32test::windowText(program.control(ui::PasswordField)).empty());
    checkMarked(readClipboard(), u"");
}

TEST_CASE("Ctrl+C and the context menu's Copy in the password field copy it marked") {
    Program program;
    REQUIRE(program.build());
    REQUIRE(program.showActive());
    HWND field = program.control(ui::PasswordField);
    program.frontEnd.setText(ui::MainWindowNumber, ui::PasswordField, u"Kq7#wXz2pL");

    SUBCASE("Ctrl+C through the window's keyboard, all selected") {
        putPlainText(u"earlier");
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        win32test::pressKey(field, 'C');
        program.frontEnd.handleWaitingMessages();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        checkMarked(readClipboard(), u"Kq7#wXz2pL");
    }
    SUBCASE("the context menu's Copy, part selected") {
        putPlainText(u"earlier");
        SendMessageW(field, EM_SETSEL, 2, 6);
        SendMessageW(field, WM_COPY, 0, 0);
        checkMarked(readClipboard(), u"7#wX");
    }
    SUBCASE("a cut from the read-only field only copies, marked") {
        putPlainText(u"earlier");
        SendMessageW(field, EM_SETSEL, 0, 3);
        SendMessageW(field, WM_CUT, 0, 0);
        checkMarked(readClipboard(), u"Kq7");
        CHECK(win32test::windowText(field) == u"Kq7#wXz2pL");
    }
    // Nothing of this is a user action the loop answers.
    CHECK(win32test::takeEvents(program.frontEnd).empty());
}
