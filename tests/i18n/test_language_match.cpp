// The language a locale finds among the installed ones: its own code, else
// the closest of the same language, by script, region, main country and menu
// order. The same table runs on Linux and, cross-compiled, under Wine.
#include "TextKit.h"

#include "i18n/LanguageMatch.h"
#include "i18n/TextDirection.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using i18ntest::u8;

namespace {

// The shipped languages, in an order where no variant stands first by luck.
const std::vector<std::u16string> Shipped = {
    u"en_GB", u"zh_TW", u"pt_BR", u"de_DE", u"sv_SE", u"zh_CN", u"pt_PT", u"fr_FR",
    u"es_ES", u"nl_NL", u"ja_JP", u"ru_RU", u"ko_KR", u"da_DK", u"fi_FI", u"cs_CZ",
    u"hr_HR", u"nb_NO", u"sr_RS", u"ar_EG", u"fa_IR", u"he_IL", u"hi_IN", u"th_TH"};

} // namespace

TEST_CASE("A locale finds the closest shipped language") {
    const struct {
        std::u16string wanted;
        std::u16string found; // "" for none
    } cases[] = {
        // The code itself.
        {u"de_DE", u"de_DE"},
        {u"pt_BR", u"pt_BR"},
        {u"zh_TW", u"zh_TW"},
        // Linux locale names: another region, with codeset and modifier.
        {u"de_AT", u"de_DE"},
        {u"de_CH", u"de_DE"},
        {u"de_AT.UTF-8@euro", u"de_DE"},
        {u"fr_CA", u"fr_FR"},
        {u"fr_BE.UTF-8", u"fr_FR"},
        {u"es_MX", u"es_ES"},
        {u"es_AR.UTF-8", u"es_ES"},
        {u"nl_BE@euro", u"nl_NL"},
        {u"sv_FI", u"sv_SE"},
        {u"en_US.UTF-8", u"en_GB"},
        {u"zh_HK.UTF-8", u"zh_TW"},
        {u"zh_SG", u"zh_CN"},
        {u"zh_TW.Big5", u"zh_TW"},
        {u"pt_AO", u"pt_PT"},
        {u"pt", u"pt_PT"},
        {u"zh", u"zh_CN"},
        {u"ja", u"ja_JP"},
        // Windows locale names, as the settings make them ("-" becomes "_"),
        // and as the system gives them.
        {u"de-AT", u"de_DE"},
        {u"es-419", u"es_ES"},
        {u"zh_Hans_CN", u"zh_CN"},
        {u"zh-Hans-CN", u"zh_CN"},
        {u"zh-Hant-TW", u"zh_TW"},
        {u"zh-Hant-HK", u"zh_TW"},
        {u"zh-Hans-HK", u"zh_CN"},
        {u"zh-Hant", u"zh_TW"},
        {u"pt-BR", u"pt_BR"},
        {u"pt-PT", u"pt_PT"},
        {u"de-CH-1996", u"de_DE"},
        // Norwegian in either written form finds Bokmål.
        {u"nb_NO.UTF-8", u"nb_NO"},
        {u"no_NO", u"nb_NO"},
        {u"nn_NO.UTF-8", u"nb_NO"},
        {u"nn", u"nb_NO"},
        {u"no", u"nb_NO"},
        {u"nb-SJ", u"nb_NO"},
        // Serbian is read in both scripts: the Cyrillic file serves Latin locales.
        {u"sr-Latn-RS", u"sr_RS"},
        {u"sr_RS@latin", u"sr_RS"},
        {u"sr_ME", u"sr_RS"},
        {u"hr_BA", u"hr_HR"},
        // Every Arabic-speaking country finds Arabic, Afghanistan's Dari Persian.
        {u"ar_SA.UTF-8", u"ar_EG"},
        {u"ar-MA", u"ar_EG"},
        {u"ar", u"ar_EG"},
        {u"fa_AF", u"fa_IR"},
        {u"iw_IL", u"he_IL"},
        {u"he", u"he_IL"},
        {u"hi-IN", u"hi_IN"},
        {u"th_TH.UTF-8", u"th_TH"},
        // No language of its own shipped: the caller falls back to English.
        {u"bs_BA", u""},
        {u"ur_PK.UTF-8", u""},
        {u"DE_AT", u""},
        {u"_DE", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        CAPTURE(u8(c.wanted));
        const auto found = i18n::closestLanguage(c.wanted, Shipped);
        CHECK(u8(found.value_or(u"")) == u8(c.found));
    }
}

TEST_CASE("Among variants: the wanted region, then the main country, then menu order") {
    const struct {
        const char* what;
        std::vector<std::u16string> catalogued;
        std::u16string wanted;
        std::u16string found;
    } cases[] = {
        {"main country after another region", {u"de_CH", u"de_DE"}, u"de_AT", u"de_DE"},
        {"wanted region before the main country", {u"de_DE", u"de_CH"}, u"de_CH_x", u"de_CH"},
        {"no main country: the first in the menu", {u"de_CH", u"de_LU"}, u"de_AT", u"de_CH"},
        {"no main country, other order", {u"de_LU", u"de_CH"}, u"de_AT", u"de_LU"},
        {"main country whose code differs from the language's",
         {u"sv_FI", u"sv_SE"},
         u"sv_AX",
         u"sv_SE"},
        {"script before region", {u"zh_CN", u"zh_HK"}, u"zh-Hans-HK", u"zh_CN"},
        {"script of the region", {u"zh_CN", u"zh_SG", u"zh_TW"}, u"zh_MO", u"zh_TW"},
        {"another script rather than none", {u"zh_TW"}, u"zh_CN", u"zh_TW"},
        {"nothing catalogued", {}, u"de_AT", u""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        const auto found = i18n::closestLanguage(c.wanted, c.catalogued);
        CHECK(u8(found.value_or(u"")) == u8(c.found));
    }
}

TEST_CASE("Languages of right-to-left scripts are told by their language part") {
    const struct {
        std::u16string code;
        bool rightToLeft;
    } cases[] = {
        {u"ar_EG", true},  {u"ar-SA", true},        {u"fa_AF", true},       {u"he_IL", true},
        {u"iw_IL", true},  {u"ur", true},           {u"ar_EG.UTF-8", true}, {u"en_GB", false},
        {u"hi_IN", false}, {u"th_TH", false},       {u"arn_CL", false},     {u"haw_US", false},
        {u"", false},      {u"sr_RS@latin", false},
    };
    for (const auto& c : cases) {
        CAPTURE(u8(c.code));
        CHECK(i18n::writesRightToLeft(c.code) == c.rightToLeft);
    }
}
