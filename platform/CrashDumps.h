#pragma once

namespace platform {

// Keeps the memory of this process, which holds recent passwords, out of the
// dumps the system writes when a program crashes: no core file, and no other
// process of the same user may read the memory. Where the system only allows
// leaving the heap out of its crash reports, that is done. False when the
// system refused.
bool keepOutOfCrashDumps();

} // namespace platform
