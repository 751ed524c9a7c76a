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
WriteResult writeStandardOutput(std::string_view bytes);
WriteResult writeStandardError(std::string_view bytes);

} // namespace platform
