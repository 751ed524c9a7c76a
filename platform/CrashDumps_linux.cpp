#include "platform/CrashDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

bool keepOutOfCrashDumps() {
    // Not dumpable: no core file even where a crash handler of the system
    // collects them (the limit below does not stop a piped core pattern),
    // and no debugger of the same user may attach.
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    const rlimit none{0, 0};
    const bool noCoreFile = ::setrlimit(RLIMIT_CORE, &none) == 0;
    return notDumpable && noCoreFile;
}

} // namespace platform
