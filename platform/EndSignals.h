#pragma once

namespace platform {

// The requests to end that the system sends a program as signals: on Linux
// SIGTERM (the desktop or the system ending the session, `kill`), SIGHUP (the
// terminal or the login session gone) and SIGINT (Ctrl+C). Once they are
// watched, such a signal no longer ends the process at once: it makes a
// descriptor readable, which the event loop watches and answers on its own
// thread. A second signal of the same kind ends the process as before, so a
// program that no longer answers can still be stopped; a signal the process
// was started with ignored stays ignored.
//
// Returns the descriptor to watch, or -1 where the system has no such
// signals (Windows: a window program hears of the session's end through its
// windows) or they cannot be watched. Call it once.
int watchEndSignals();

// Requests to bring the program's window forward, which the program that
// started it sends with bringProcessForward (Process.h): on Linux a signal
// whose default is to be ignored, which then makes the returned descriptor
// readable, however often it comes. -1 on Windows, where the caller brings
// the window forward itself, or where it cannot be watched. Call it once,
// before the toolkit loads, so that a request that comes early waits.
int watchComeForwardRequests();

// Reads away what made a descriptor of these watches readable.
void clearEndSignals(int descriptor);

} // namespace platform
