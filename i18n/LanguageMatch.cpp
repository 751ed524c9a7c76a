#include "i18n/LanguageMatch.h"

#include "platform/AsciiCharacters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

namespace i18n {
namespace {

// A code cut into its parts; script and region upper-cased, the language as
// written (language codes are small letters in locale names and file names).
struct CodeParts {
    std::u16string language; // "de", "zh"
    std::u16string script;   // "HANT", or "" when the code names none
    std::u16string region;   // "AT", "419", or ""
};

bool allOf(std::u16string_view text, bool (*test)(char16_t)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

// "de_AT", "de-AT", "zh_Hans_CN", "de_AT.UTF-8@euro": a codeset and a
// modifier are dropped; a part of four letters is the script, one of two
// letters or three digits the region; other parts (variants) do not count.
CodeParts partsOf(std::u16string_view code) {
    code = code.substr(0, code.find_first_of(u".@"));
    // Cuts off the next part and the separator after it.
    const auto nextPart = [&code] {
        const std::size_t end = std::min(code.find_first_of(u"_-"), code.size());
        std::u16string part(code.substr(0, end));
        code.remove_prefix(std::min(end + 1, code.size()));
        return part;
    };
    CodeParts parts;
    parts.language = nextPart();
    while (!code.empty()) {
        std::u16string part = nextPart();
        std::transform(part.begin(), part.end(), part.begin(), platform::toAsciiUpper);
        if (part.size() == 4 && allOf(part, platform::isAsciiLetter) && parts.script.empty())
            parts.script = part;
        else if (((part.size() == 2 && allOf(part, platform::isAsciiLetter)) ||
                  (part.size() == 3 && allOf(part, platform::isAsciiDigit))) &&
                 parts.region.empty())
            parts.region = part;
    }
    return parts;
}

// The script a code is written in where a language has more than one in
// use and the region implies it; "" where that does not matter.
std::u16string scriptOf(const CodeParts& parts) {
    if (parts.language != u"zh")
        return parts.script;
    if (!parts.script.empty())
        return parts.script;
    for (const std::u16string_view traditional : {u"TW", u"HK", u"MO"}) {
        if (parts.region == traditional)
            return u"HANT";
    }
    return u"HANS";
}

// The main country of a language whose region code is not simply its own
// code upper-cased ("de" -> "DE", "fr" -> "FR").
struct MainCountry {
    std::u16string_view language;
    std::u16string_view region;
};
constexpr std::array<MainCountry, 22> MainCountries = {{
    {u"ar", u"EG"}, {u"be", u"BY"}, {u"ca", u"ES"}, {u"cs", u"CZ"}, {u"da", u"DK"}, {u"el", u"GR"},
    {u"en", u"GB"}, {u"et", u"EE"}, {u"fa", u"IR"}, {u"he", u"IL"}, {u"hi", u"IN"}, {u"hy", u"AM"},
    {u"ja", u"JP"}, {u"ka", u"GE"}, {u"ko", u"KR"}, {u"nb", u"NO"}, {u"sl", u"SI"}, {u"sr", u"RS"},
    {u"sv", u"SE"}, {u"uk", u"UA"}, {u"vi", u"VN"}, {u"zh", u"CN"},
}};

std::u16string mainCountryOf(const std::u16string& language) {
    for (const MainCountry& entry : MainCountries) {
        if (entry.language == language)
            return std::u16string(entry.region);
    }
    std::u16string region = language;
    std::transform(region.begin(), region.end(), region.begin(), platform::toAsciiUpper);
    return region;
}

// Norwegian's two written forms share the code "no"; a Nynorsk reader reads
// Bokmål, the form shipped, without trouble.
std::u16string shippedFormOf(const std::u16string& language) {
    if (language == u"no" || language == u"nn")
        return u"nb";
    if (language == u"iw") // Hebrew's withdrawn code, still given by older systems
        return u"he";
    return language;
}

} // namespace

std::optional<std::u16string> closestLanguage(std::u16string_view wanted,
                                              std::span<const std::u16string> catalogued) {
    for (const std::u16string& code : catalogued) {
        if (code == wanted)
            return code;
    }
    CodeParts want = partsOf(wanted);
    want.language = shippedFormOf(want.language);
    if (want.language.empty())
        return std::nullopt;
    const std::u16string wantScript = scriptOf(want);
    const std::u16string mainCountry = mainCountryOf(want.language);

    // Lower is better: another script, another region, not the main country,
    // and then the menu order.
    // The rank's last part is the code's index, so the best rank names it.
    std::optional<std::tuple<bool, bool, bool, std::size_t>> best;
    for (std::size_t index = 0; index < catalogued.size(); ++index) {
        const CodeParts have = partsOf(catalogued[index]);
        if (have.language != want.language)
            continue;
        const auto rank = std::make_tuple(scriptOf(have) != wantScript,
                                          want.region.empty() || have.region != want.region,
                                          have.region != mainCountry, index);
        if (!best || rank < *best)
            best = rank;
    }
    if (!best)
        return std::nullopt;
    return catalogued[std::get<3>(*best)];
}

} // namespace i18n
