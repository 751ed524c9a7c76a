#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A started program, held through a process file descriptor so that no
// signal can ever reach another process that reused the number.
struct ProcessHandle {
    int pid = -1;
    int pidfd = -1;
};

// Starts `program` with `arguments` (passed as they are, never through a
// shell) in `workingFolder` ("" = the current one).
std::optional<ProcessHandle> startProcess(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder);

// True while the process has not ended; does not wait. When the system
// cannot tell, the process counts as running.
bool processRunning(const ProcessHandle& process);

// Ends the process at once.
void endProcess(const ProcessHandle& process);

// Collects the process and frees its handle. Waits for the process to end:
// call it once it has ended or after endProcess.
void releaseProcess(ProcessHandle& process);

} // namespace platform
