#include "helpviewer/win32/HelpPage.h"

#include "helpviewer/win32/MarkdownRtf.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstddef>

namespace helpviewer {

namespace {

const std::u16string fallbackTitle = u"Torvane Help";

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

HelpPage helpPageFor(const std::optional<std::string>& content, const std::u16string& path) {
    if (content) {
        const std::u16string title = markdownTitle(*content);
        return {title.empty() ? fallbackTitle : title, markdownToRtf(*content)};
    }
    const std::string shownPath =
        codeSpanOf(path.empty() ? std::string("(no file given)") : platform::utf8FromUtf16(path));
    const std::string message = "# Help is not available\n\nThe help file could not be read:\n\n" +
                                shownPath +
                                "\n\nCheck that the file exists beside Torvane and can be read.";
    return {fallbackTitle, markdownToRtf(message)};
}

} // namespace helpviewer
