// Torvane.exe when the Windows session ends, through the messages Windows
// sends its windows: WM_QUERYENDSESSION is answered yes, a cancelled end
// changes nothing, WM_CLOSE still asks, and WM_ENDSESSION saves what the
// user changed, ends the help viewer and the program with exit code 0, also
// while the quit question is open.
#include "tests/TestFiles.h"
#include "ui/MainWindow.h"
#include "ui/win32/CommandIds.h"

#include <doctest/doctest.h>

#include <cstdint>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool waitUntil(const std::function<bool()>& condition, int limitMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct Found {
    DWORD process = 0;
    bool owned = false; // an owned window (the requester) instead of the main window
    HWND window = nullptr;
};

// A visible top-level window of the process: its main window, or one that
// the main window owns.
HWND windowOf(DWORD process, bool owned) {
    Found found{process, owned, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != wanted.process || !IsWindowVisible(window) ||
                (GetWindow(window, GW_OWNER) != nullptr) != wanted.owned)
                return TRUE;
            wanted.window = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

std::uint64_t creationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The first process that `parent` started. Wine hands out process numbers
// again soon, so a process still running from an earlier test may name the
// same number as its parent: only one made after `parent` counts.
DWORD childOf(DWORD parent, HANDLE parentProcess) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    const std::uint64_t parentMade = creationTime(parentProcess);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD child = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !child;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent)
            continue;
        const HANDLE candidate =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!candidate)
            continue;
        if (creationTime(candidate) >= parentMade)
            child = entry.th32ProcessID;
        CloseHandle(candidate);
    }
    CloseHandle(snapshot);
    return child;
}

bool ended(HANDLE process, int waitMs) {
    return WaitForSingleObject(process, DWORD(waitMs)) == WAIT_OBJECT_0;
}

DWORD exitCodeOf(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    return code;
}

LRESULT sendNow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 20000, &result);
    return LRESULT(result);
}

} // namespace

TEST_CASE("The end of the Windows session saves, ends the help viewer and Torvane") {
    const testfiles::TemporaryFolder temporary;
    const fs::path folder = temporary.path() / "Torvane";
    const fs::path built = fs::path(TORVANE_EXECUTABLE).parent_path();
    fs::create_directories(folder);
    fs::copy_file(TORVANE_EXECUTABLE, folder / "Torvane.exe");
    fs::copy_file(TORVANE_STAND_IN_VIEWER, folder / "Help Viewer.exe");
    fs::copy(built / "Torvane.lang", folder / "Torvane.lang", fs::copy_options::recursive);
    REQUIRE(testfiles::writeBytes(folder / "Torvane.prefs", "")); // portable: saved here

    std::wstring commandLine = L"\"" + (folder / "Torvane.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    REQUIRE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.wstring().c_str(), &startup, &started));
    CloseHandle(started.hThread);
    const HANDLE torvane = started.hProcess;
    HANDLE viewer = nullptr;

    HWND mainWindow = nullptr;
    REQUIRE(
        waitUntil([&] { return (mainWindow = windowOf(started.dwProcessId, false)) != nullptr; }));

    // The user ticks small letters and opens help.
    const HWND letters = GetDlgItem(mainWindow, ui::win32::controlIdOf(ui::LettersBox));
    REQUIRE(letters != nullptr);
    sendNow(letters, BM_CLICK, 0, 0);
    PostMessageW(mainWindow, WM_COMMAND, ui::win32::menuCommandOf(ui::MenuOpenHelp), 0);
    DWORD viewerId = 0;
    REQUIRE(waitUntil(
        [&] { return (viewerId = childOf(started.dwProcessId, started.hProcess)) != 0; }));
    viewer = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, viewerId);
    REQUIRE(viewer != nullptr);
    // The tick was kept before help opened; emptied now, the file shows what
    // the end of the session saves.
    CHECK(testfiles::readBytes(folder / "Torvane.prefs").find("\nLetters = 1\r\n") !=
          std::string::npos);
    REQUIRE(testfiles::writeBytes(folder / "Torvane.prefs", ""));

    SUBCASE("logging off may go on; an end that was called off changes nothing") {
        CHECK(sendNow(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE);
        sendNow(mainWindow, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        CHECK_FALSE(ended(torvane, 500));
        CHECK(testfiles::readBytes(folder / "Torvane.prefs").empty());
    }
    SUBCASE("the close box still asks") {
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        CHECK(waitUntil([&] { return windowOf(started.dwProcessId, true) != nullptr; }));
        CHECK_FALSE(ended(torvane, 300));
    }

    // The session ends: the answer comes only once Torvane has saved.
    sendNow(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    const bool torvaneEnded = ended(torvane, 20000);
    if (!torvaneEnded)
        TerminateProcess(torvane, 1);
    const bool viewerEnded = ended(viewer, 5000);
    CHECK(torvaneEnded);
    CHECK(exitCodeOf(torvane) == 0);
    // Ended by Torvane (forced, exit status -1), not by itself once its
    // parent was gone (0).
    CHECK(viewerEnded);
    CHECK(exitCodeOf(viewer) == DWORD(-1));
    const std::string saved = testfiles::readBytes(folder / "Torvane.prefs");
    CHECK(saved.find("[General]\r\nCapitalLetters = 1\r\nLetters = 1\r\nNumbers = 0\r\n") !=
          std::string::npos);
    CloseHandle(viewer);
    CloseHandle(torvane);
}
