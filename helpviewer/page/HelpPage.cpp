#include "helpviewer/page/HelpPage.h"

#include "helpviewer/page/MarkdownRtf.h"

namespace helpviewer {

HelpPage helpPageFor(const std::optional<std::string>& content, const std::u16string& path,
                     const HelpTexts& texts) {
    if (content) {
        const std::u16string title = markdownTitle(*content);
        return {title.empty() ? texts.title : title, markdownToRtf(*content, texts.language)};
    }
    return {texts.title, markdownToRtf(missingHelpMarkdown(texts, path), texts.language)};
}

} // namespace helpviewer
