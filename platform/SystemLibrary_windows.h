#pragma once

// Only for Windows sources.

#include <windows.h>

namespace platform {

// A function of a library that is not one of the system's known libraries,
// loaded from the system's own folder only. Importing such a library instead
// would let the loader take a file of the same name from the program's
// folder before the program runs a single line. Null when the library or the
// function is missing.
FARPROC systemLibraryFunction(const wchar_t* library, const char* function);

// The same, typed: systemFunction<decltype(&BCryptGenRandom)>(L"bcrypt.dll",
// "BCryptGenRandom").
template <typename Function> Function systemFunction(const wchar_t* library, const char* function) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(systemLibraryFunction(library, function)));
}

} // namespace platform
