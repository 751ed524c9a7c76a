#pragma once

namespace platform {

// Lets the program load system libraries from the system's own folder only,
// never from the program's folder or the current one, where anyone who may
// write there could put a library of the same name. Called first thing in
// every program; nothing to do where the loader searches no such folder.
void restrictLibrarySearch();

} // namespace platform
