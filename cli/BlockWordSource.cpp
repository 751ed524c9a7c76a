#include "cli/BlockWordSource.h"

namespace cli {

BlockWordSource::BlockWordSource(core::WordSource source, std::size_t expectedWords)
    : words_(std::move(source), expectedWords, MaximumBlockWords) {}

} // namespace cli
