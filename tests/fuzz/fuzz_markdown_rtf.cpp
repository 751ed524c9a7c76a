// Fuzzes the help page's Markdown to RTF conversion with arbitrary bytes. The
// result must be a well-formed RTF document a rich edit control can take as
// it is: one group from the first byte to the last, braces balanced outside
// the escapes \{ \} and \\, nothing but 7-bit ASCII without control
// characters apart from the line ends written between commands, and every
// \uN a signed 16-bit unit followed by its stand-in "?".
#include "helpviewer/page/MarkdownRtf.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

using fuzzinput::check;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The position after the \uN at `at` (which points at the "u"), after
// checking N and the stand-in.
std::size_t afterUnicodeEscape(std::string_view rtf, std::size_t at) {
    std::size_t next = at + 1;
    const bool negative = next < rtf.size() && rtf[next] == '-';
    if (negative)
        ++next;
    long value = 0;
    std::size_t digits = 0;
    for (; next < rtf.size() && isDigit(rtf[next]); ++next, ++digits)
        value = value * 10 + (rtf[next] - '0');
    check(digits >= 1 && digits <= 5);
    check(negative ? value >= 1 && value <= 32768 : value <= 32767);
    check(next < rtf.size() && rtf[next] == '?');
    return next + 1;
}

void checkWellFormed(std::string_view rtf) {
    check(rtf.starts_with("{\\rtf1") && rtf.ends_with("}"));
    long depth = 0;
    for (std::size_t at = 0; at < rtf.size();) {
        const char c = rtf[at];
        check(c == '\n' || (c >= 0x20 && c < 0x7F));
        if (c == '\\') {
            check(at + 1 < rtf.size());
            const char escaped = rtf[at + 1];
            if (escaped == 'u' && at + 2 < rtf.size() &&
                (isDigit(rtf[at + 2]) || rtf[at + 2] == '-'))
                at = afterUnicodeEscape(rtf, at + 1);
            else
                at += escaped == '\\' || escaped == '{' || escaped == '}' ? 2 : 1;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
            // Only the document's own closing brace ends the outermost group.
            check(depth > 0 || (depth == 0 && at + 1 == rtf.size()));
        }
        ++at;
    }
    check(depth == 0);
}

} // namespace

// Languages whose pages name other faces and character sets, and ids that
// name no language.
constexpr std::u16string_view languages[] = {u"ja_JP", u"zh_TW", u"zh_CN", u"ko_KR", u"ru_RU",
                                             u"vi_VN", u"zh",    u"x",     u""};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markdown = fuzzinput::bytesOf(data, size);
    checkWellFormed(helpviewer::markdownToRtf(markdown));
    checkWellFormed(helpviewer::markdownToRtf(markdown, languages[size % std::size(languages)]));
    (void)helpviewer::markdownTitle(markdown);
    return 0;
}
