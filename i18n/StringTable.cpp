#include "i18n/StringTable.h"

namespace i18n {

QString LookupText(StringTable& strings, const QString& key) {
    return strings[key];
}

} // namespace i18n
