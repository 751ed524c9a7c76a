#include "platform/EndSignals.h"

namespace platform {

// A window program on Windows is asked to end through its windows
// (WM_QUERYENDSESSION, WM_ENDSESSION), which the front end answers.
int watchEndSignals() {
    return -1;
}

int watchComeForwardRequests() {
    return -1;
}

void clearEndSignals(int) {}

} // namespace platform
