# What building for Windows x64 with mingw-w64 needs beyond the toolchain
# file: libarchive and libpng from the prefix scripts/setup-windows-deps
# builds, everything linked statically so the programs need no DLL beyond
# Windows' own, doctest's header from the host, and Wine to run the tests.
if(NOT DEFINED TORVANE_WINDOWS_DEPS_PREFIX)
    message(FATAL_ERROR "The win32 front end is built with the mingw-w64 toolchain: "
        "cmake --preset windows, or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake")
endif()
if(NOT EXISTS "${TORVANE_WINDOWS_DEPS_PREFIX}/torvane-deps.stamp")
    message(FATAL_ERROR "libarchive and libpng for Windows are not in ${TORVANE_WINDOWS_DEPS_PREFIX}: "
        "run scripts/setup-windows-deps ${CMAKE_BINARY_DIR} first")
endif()

# Static libraries only: beside libz.a lies the import library of zlib1.dll.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
find_package(ZLIB REQUIRED)
find_package(LibArchive REQUIRED)
find_package(PNG REQUIRED)
set_property(TARGET LibArchive::LibArchive APPEND PROPERTY
    INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC)
# libarchive's hashes use the system's CryptoAPI.
set_property(TARGET LibArchive::LibArchive APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB advapi32)

add_link_options(-static)

# The tests are Windows programs: CTest runs them through Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run)
endif()

# doctest is one portable header; the host's copy serves, but never through
# the host's include folder, which holds the host's C library.
if(TORVANE_BUILD_TESTS)
    find_file(TORVANE_DOCTEST_HEADER doctest/doctest.h PATHS /usr/include
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(doctest_folder ${CMAKE_BINARY_DIR}/host-headers)
    file(COPY ${TORVANE_DOCTEST_HEADER} DESTINATION ${doctest_folder}/doctest)
    add_library(doctest::doctest INTERFACE IMPORTED)
    set_target_properties(doctest::doctest PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${doctest_folder})
endif()
