#include "i18n/StringTable.h"

namespace i18n {

std::u16string LookupText(StringTable& strings, std::u16string_view key) {
    return strings[std::u16string(key)];
}

} // namespace i18n
