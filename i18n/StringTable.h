#pragma once

#include "i18n/KeyedTable.h"

namespace i18n {

// Interface key (such as "tMainGENERATE") to the text shown. Entries are only
// ever added or overwritten, never removed.
using StringTable = KeyedTable<QString>;

// The text of `key`; an absent key yields "" and is added with "".
QString LookupText(StringTable& strings, const QString& key);

} // namespace i18n
