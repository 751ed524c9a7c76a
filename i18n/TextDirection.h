#pragma once

#include <string_view>

namespace i18n {

// Whether the language of `languageCode` ("ar_EG", "fa-AF", "he") is written
// from right to left, so that its windows are shown mirrored. Only the
// language part counts: every script those languages are written in runs
// from right to left.
bool writesRightToLeft(std::u16string_view languageCode);

} // namespace i18n
