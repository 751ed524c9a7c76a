// The stand-in for the help viewer on Windows: the same reports and the same
// ways to end as stand_in_viewer.cpp, which the tests read through
// ViewerKit.h.
//
// TORVANE_TEST_VIEWER_DIR: a folder. On start the stand-in writes
//   "<folder>\<pid>.started" with, each followed by a NUL byte: its working
//   folder, the number of its arguments and each argument (without the
//   program name), all as UTF-8. It ends as soon as "<folder>\<pid>.quit" or
//   "<folder>\all.quit" exists.
// TORVANE_TEST_VIEWER_LIFETIME_MS: ends by itself after that many ms.
// Otherwise it runs until it is ended, or until the process that started it
// ends, however that ends.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

#include <tlhelp32.h>

namespace {

namespace fs = std::filesystem;

std::string utf8Of(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

std::optional<std::wstring> variable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD length =
        ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 || length >= value.size())
        return std::nullopt;
    value.resize(length);
    return value;
}

// The process that started this one, held so that its end can be seen.
HANDLE openParent() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return nullptr;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId())
            parent = entry.th32ParentProcessID;
    }
    ::CloseHandle(snapshot);
    return parent == 0 ? nullptr : ::OpenProcess(SYNCHRONIZE, FALSE, parent);
}

void report(const fs::path& folder, int argc, wchar_t** argv) {
    std::string record = utf8Of(fs::current_path().native());
    record += '\0';
    record += std::to_string(argc - 1);
    record += '\0';
    for (int i = 1; i < argc; ++i) {
        record += utf8Of(argv[i]);
        record += '\0';
    }
    const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
    const fs::path partial = folder / (pid + L".part");
    {
        std::ofstream file(partial, std::ios::binary);
        file.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    // Renamed only when complete, so a reader never sees half of it.
    std::error_code ignored;
    fs::rename(partial, folder / (pid + L".started"), ignored);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Never outlive the test: a leaked stand-in would hold its folders.
    const HANDLE parent = openParent();
    if (parent == nullptr)
        return 0;
    const auto folderName = variable(L"TORVANE_TEST_VIEWER_DIR");
    const auto lifetimeText = variable(L"TORVANE_TEST_VIEWER_LIFETIME_MS");
    const fs::path folder = folderName.value_or(L"");
    if (!folder.empty())
        report(folder, argc, argv);

    const auto start = std::chrono::steady_clock::now();
    const auto lifetime = std::chrono::milliseconds(
        lifetimeText ? std::wcstol(lifetimeText->c_str(), nullptr, 10) : -1);
    const fs::path ownQuit = folder / (std::to_wstring(::GetCurrentProcessId()) + L".quit");
    const fs::path allQuit = folder / "all.quit";
    for (;;) {
        if (lifetimeText && std::chrono::steady_clock::now() - start >= lifetime)
            return 0;
        std::error_code ignored;
        if (!folder.empty() && (fs::exists(ownQuit, ignored) || fs::exists(allQuit, ignored)))
            return 0;
        if (::WaitForSingleObject(parent, 5) == WAIT_OBJECT_0)
            return 0;
    }
}
