# Cross-compiling for Windows x64 with mingw-w64 (posix thread model, so that
# std::thread and std::mutex work). Libraries are looked up only in the
# target's own tree and in the prefix that scripts/setup-windows-deps builds;
# programs (the host's tools) only on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORVANE_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TORVANE_MINGW_TARGET}-windres)

# The libraries built for the target (libarchive, libpng); by default in the
# build folder, as scripts/setup-windows-deps <build folder> lays them out.
if(NOT TORVANE_WINDOWS_DEPS_PREFIX)
    set(TORVANE_WINDOWS_DEPS_PREFIX "${CMAKE_BINARY_DIR}/deps/prefix")
endif()
set(TORVANE_WINDOWS_DEPS_PREFIX "${TORVANE_WINDOWS_DEPS_PREFIX}" CACHE PATH
    "Prefix holding libarchive and libpng built for Windows x64")
# Checks compile in projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORVANE_WINDOWS_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${TORVANE_MINGW_TARGET} ${TORVANE_WINDOWS_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
