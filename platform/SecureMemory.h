#pragma once

#include <cstddef>

namespace platform {

// Overwrites memory that held secret material with zeros in a way the
// compiler may not optimise away.
void wipeMemory(void* data, std::size_t size);

} // namespace platform
