#pragma once

#include "i18n/StringTable.h"

namespace i18n {

// Copies every key of the language file `code` in the store at `sourcePath`
// into `strings` (the last occurrence of a key wins; keys before the first
// group are not taken). True when the file was found, opened and walked;
// `strings` changes only then.
bool LoadLanguage(const QString& sourcePath, const QString& code, StringTable& strings);

} // namespace i18n
