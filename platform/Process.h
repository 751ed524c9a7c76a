#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A started program. `id` is the system's number of the process; `native`
// is what this layer holds it by (a process file descriptor on Linux, so no
// signal ever reaches another process that reused the number; a process
// handle on Windows) and means nothing outside it. Released: both are -1.
struct ProcessHandle {
    std::int64_t id = -1;
    std::intptr_t native = -1;
};

// The file name of the program called `name` as this system names its
// programs: "Help Viewer" on Linux, "Help Viewer.exe" on Windows.
std::filesystem::path programFileName(std::string_view name);

// Starts `program` with `arguments`, each handed on as one argument as it is
// (never through a shell), in `workingFolder` (empty: the current one). Only
// the standard streams are shared with it. A program or working folder named
// by a path that does not start at a root is refused: it would be looked up
// from whatever folder happens to be current, where anyone may have put a
// program of that name.
std::optional<ProcessHandle> startProcess(const std::filesystem::path& program,
                                          const std::vector<std::u16string>& arguments,
                                          const std::filesystem::path& workingFolder);

// True while the process has not ended; does not wait. When the system
// cannot tell, the process counts as running.
bool processRunning(const ProcessHandle& process);

// Ends the process at once.
void endProcess(const ProcessHandle& process);

// Asks the process to bring its window to the front, where the system lets
// it. On Linux it is sent a signal that the program watches with
// watchComeForwardRequests() (EndSignals.h), to raise its own window; on
// Windows its visible top-level window is restored if it was
// minimised and made the foreground window, which the system allows while
// the caller is the program the user works in.
void bringProcessForward(const ProcessHandle& process);

// Collects the process and frees its handle. Waits for the process to end:
// call it once it has ended or after endProcess.
void releaseProcess(ProcessHandle& process);

} // namespace platform
