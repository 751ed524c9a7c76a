#include "helpviewer/page/HelpTexts.h"

#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace helpviewer {
namespace {

constexpr std::u16string_view helpPrefix = u"Torvane_";
constexpr std::u16string_view helpEnding = u".help";

// The path as a Markdown code span, so that its backslashes and marks stay as
// they are: the fence is one backtick longer than any run of them inside.
std::string codeSpanOf(const std::string& text) {
    std::size_t longest = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of('`', at), text.size());
        longest = std::max(longest, end - at);
        at = end == at ? at + 1 : end;
    }
    const std::string fence(longest + 1, '`');
    return fence + " " + text + " " + fence;
}

} // namespace

HelpTexts helpTextsFor(const std::filesystem::path& helpPath) {
    HelpTexts texts;
    const std::u16string name = helpPath.filename().u16string();
    if (name.size() <= helpPrefix.size() + helpEnding.size() || !name.starts_with(helpPrefix) ||
        !name.ends_with(helpEnding))
        return texts;
    texts.language =
        name.substr(helpPrefix.size(), name.size() - helpPrefix.size() - helpEnding.size());
    i18n::StringTable strings;
    if (!i18n::LoadLanguage(helpPath.parent_path() / "Torvane.lang", texts.language, strings))
        return texts;
    auto take = [&strings](std::u16string& text, std::u16string_view key) {
        std::u16string found = i18n::LookupText(strings, key);
        if (!found.empty())
            text = std::move(found);
    };
    take(texts.title, u"tHelpTITLE");
    take(texts.missing, u"tHelpMISSING");
    take(texts.missingText, u"tHelpMISSINGTEXT");
    take(texts.missingHint, u"tHelpMISSINGHINT");
    take(texts.noFile, u"tHelpNOFILE");
    take(texts.noRichText, u"tHelpNORICHTEXT");
    return texts;
}

std::string missingHelpMarkdown(const HelpTexts& texts, const std::u16string& path) {
    using platform::utf8FromUtf16;
    return "# " + utf8FromUtf16(texts.missing) + "\n\n" + utf8FromUtf16(texts.missingText) +
           "\n\n" + codeSpanOf(utf8FromUtf16(path.empty() ? texts.noFile : path)) + "\n\n" +
           utf8FromUtf16(texts.missingHint);
}

} // namespace helpviewer
