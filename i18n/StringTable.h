#pragma once

#include "i18n/KeyedTable.h"

#include <string>
#include <string_view>

namespace i18n {

// Interface key (such as "tMainGENERATE") to the text shown. Entries are only
// ever added or overwritten, never removed.
using StringTable = KeyedTable<std::u16string>;

// The text of `key`; an absent key yields "" and is added with "".
std::u16string LookupText(StringTable& strings, std::u16string_view key);

} // namespace i18n
