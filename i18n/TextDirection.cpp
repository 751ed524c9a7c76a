#include "i18n/TextDirection.h"

#include <algorithm>
#include <array>

namespace i18n {
namespace {

// Languages written in the Arabic, Hebrew, Syriac and Thaana scripts
// (including Hebrew's withdrawn code "iw").
constexpr std::array<std::u16string_view, 13> RightToLeftLanguages = {
    u"ar", u"ckb", u"dv", u"fa", u"he", u"iw", u"ks", u"ps", u"sd", u"syr", u"ug", u"ur", u"yi",
};

} // namespace

bool writesRightToLeft(std::u16string_view languageCode) {
    const std::u16string_view language =
        languageCode.substr(0, languageCode.find_first_of(u"_-.@"));
    return std::find(RightToLeftLanguages.begin(), RightToLeftLanguages.end(), language) !=
           RightToLeftLanguages.end();
}

} // namespace i18n
