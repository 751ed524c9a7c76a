#include "platform/LibrarySearch.h"

#include "platform/SystemLibrary_windows.h"

#include <windows.h>

namespace platform {

void restrictLibrarySearch() {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The program's folder and the current folder also leave the search of
    // any older call that still asks the classic way.
    ::SetDllDirectoryW(L"");
}

FARPROC systemLibraryFunction(const wchar_t* library, const char* function) {
    // Loaded once and kept for the whole run, as an import would be.
    const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? ::GetProcAddress(module, function) : nullptr;
}

} // namespace platform
