#pragma once

#include <cstdint>
#include <span>

namespace ui::pictures {

// The PNG data of ImageBank picture `number`, built into the program.
std::span<const std::uint8_t> data(int number);

} // namespace ui::pictures
