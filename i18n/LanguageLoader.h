#pragma once

#include "i18n/StringTable.h"

#include <filesystem>
#include <string>

namespace i18n {

// Copies every key of the language file `code` in the store at `sourcePath`
// into `strings` (the last occurrence of a key wins; keys before the first
// group are not taken). True when the file was found, read and walked;
// `strings` changes only then.
bool LoadLanguage(const std::filesystem::path& sourcePath, const std::u16string& code,
                  StringTable& strings);

} // namespace i18n
