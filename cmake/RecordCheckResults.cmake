# Writes the results of a configure run's checks (the INTERNAL entries of its
# CMakeCache.txt that CMake itself does not own) as a file for `cmake -C`, so
# that the next configure for the same compiler skips them.
#   cmake -DCACHE=<CMakeCache.txt> -DOUTPUT=<file> -DLIBARCHIVE_VERSION=<v> -P RecordCheckResults.cmake
file(STRINGS "${CACHE}" entries REGEX "^[A-Za-z0-9_]+:INTERNAL=")
set(text "# libarchive ${LIBARCHIVE_VERSION}'s configure check results for x86_64-w64-mingw32-gcc-posix,\n")
string(APPEND text "# recorded by scripts/setup-windows-deps --record-checks; read with cmake -C.\n")
foreach(entry IN LISTS entries)
    string(REGEX MATCH "^([A-Za-z0-9_]+):INTERNAL=(.*)$" matched "${entry}")
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(name MATCHES "^_?CMAKE_|^FIND_PACKAGE_MESSAGE_DETAILS_")
        continue()
    endif()
    string(APPEND text "set(${name} \"${value}\" CACHE INTERNAL \"\")\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
