#pragma once

#include <csignal>

namespace platform {

// The signal that asks a program Torvane started to bring its window
// forward: SIGURG, whose default is to be ignored, so a program that does
// not (or not yet) listen for it carries on.
inline constexpr int ComeForwardSignal = SIGURG;

} // namespace platform
