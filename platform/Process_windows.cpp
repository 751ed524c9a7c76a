#include "platform/Process.h"

#include "platform/CommandLineQuoting.h"

#include <windows.h>

namespace platform {
namespace {

// On Windows the handle holds a process handle. A released one holds -1,
// which must never reach the system: as a handle, -1 means this process.
HANDLE processHandleOf(const ProcessHandle& process) {
    return process.native > 0 ? reinterpret_cast<HANDLE>(process.native) : nullptr;
}

// A forced end shows as exit code -1.
constexpr UINT EndedFromOutside = static_cast<UINT>(-1);

} // namespace

std::filesystem::path programFileName(std::string_view name) {
    return std::filesystem::path(std::string(name) + ".exe");
}

std::optional<ProcessHandle> startProcess(const std::filesystem::path& program,
                                          const std::vector<std::u16string>& arguments,
                                          const std::filesystem::path& workingFolder) {
    if (!program.has_root_directory() ||
        (!workingFolder.empty() && !workingFolder.has_root_directory()))
        return std::nullopt;
    const std::wstring& programName = program.native();
    const auto line =
        commandLineOf(std::u16string(programName.begin(), programName.end()), arguments);
    if (!line)
        return std::nullopt;
    // The system may write into the command line, so it gets its own copy.
    std::wstring commandLine(line->begin(), line->end());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The program is named exactly, never searched for; no handle of ours is
    // handed on, and no console is made for it.
    if (!::CreateProcessW(
            programName.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
            nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &started))
        return std::nullopt;
    ::CloseHandle(started.hThread);
    return ProcessHandle{static_cast<std::int64_t>(started.dwProcessId),
                         reinterpret_cast<std::intptr_t>(started.hProcess)};
}

bool processRunning(const ProcessHandle& process) {
    const HANDLE handle = processHandleOf(process);
    if (handle == nullptr)
        return false;
    // A wait that fails tells nothing about the process: counting it as ended
    // would have its handle released while it still runs.
    return ::WaitForSingleObject(handle, 0) != WAIT_OBJECT_0;
}

void endProcess(const ProcessHandle& process) {
    if (const HANDLE handle = processHandleOf(process))
        ::TerminateProcess(handle, EndedFromOutside);
}

namespace {

struct WindowSearch {
    DWORD processId = 0;
    HWND found = nullptr;
};

BOOL CALLBACK findTopWindow(HWND window, LPARAM searchAddress) {
    auto& search = *reinterpret_cast<WindowSearch*>(searchAddress);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window) ||
        ::GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

void bringProcessForward(const ProcessHandle& process) {
    WindowSearch search{static_cast<DWORD>(process.id), nullptr};
    if (process.id < 0)
        return;
    ::EnumWindows(findTopWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    if (::IsIconic(search.found))
        ::ShowWindow(search.found, SW_RESTORE);
    ::SetForegroundWindow(search.found);
}

void releaseProcess(ProcessHandle& process) {
    // The system frees the ended process once its last handle is closed:
    // there is nothing to wait for.
    if (const HANDLE handle = processHandleOf(process))
        ::CloseHandle(handle);
    process = ProcessHandle{};
}

} // namespace platform
