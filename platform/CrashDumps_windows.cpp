#include "platform/CrashDumps.h"

#include <windows.h>

namespace platform {
namespace {

// WerSetFlags' flag "no heap in the report"; the cross compiler's headers
// declare the function but not its flags.
constexpr DWORD ReportWithoutHeap = 1;

} // namespace

bool keepOutOfCrashDumps() {
    // Windows Error Reporting then leaves the heap, where the passwords are,
    // out of a crash report. Looked up rather than imported: a system that
    // lacks it still starts the program.
    using SetFlags = HRESULT(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto setFlags = kernel ? reinterpret_cast<SetFlags>(reinterpret_cast<void (*)()>(
                                       ::GetProcAddress(kernel, "WerSetFlags")))
                                 : nullptr;
    return setFlags && SUCCEEDED(setFlags(ReportWithoutHeap));
}

} // namespace platform
