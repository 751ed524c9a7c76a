#include "platform/LibrarySearch.h"

namespace platform {

// The dynamic loader reads libraries from the system's folders and the
// program's own run path only; the current folder is never searched.
void restrictLibrarySearch() {}

} // namespace platform
