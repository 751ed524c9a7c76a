#pragma once

#include <string>
#include <string_view>

namespace platform {

// What became of bytes written to a standard stream.
enum class WriteOutcome {
    Written,    // every byte was handed on
    ReaderGone, // the reading end was closed (a pipe whose reader stopped)
    Failed,     // any other failure: a full disk, an I/O error, no stream at all
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    std::string reason; // the system's words for a failure
};

// A reader that stops reading must not end the process behind its back:
// after this, writing to a closed pipe reports ReaderGone instead.
void reportClosedReaders();

// Writes all of `bytes`, going on after interrupted and partial writes.
WriteResult writeStandardError(std::string_view bytes);

// The same for standard output, which takes whole lines: when a write fails
// part-way (a full disk, a file size limit) and standard output is a regular
// file, the file is cut back to the end of the last whole line, so that no
// cut line is left where a script could take it for a whole one. A pipe or
// a terminal cannot take back what it passed on.
WriteResult writeStandardOutput(std::string_view bytes);

} // namespace platform
