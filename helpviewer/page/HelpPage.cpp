#include "helpviewer/page/HelpPage.h"

#include "helpviewer/page/MarkdownRtf.h"
#include "platform/FileRead.h"

#include <filesystem>

namespace helpviewer {

std::optional<std::string> readHelpFile(const std::u16string& path) {
    if (path.empty())
        return std::nullopt;
    return platform::readRegularFile(std::filesystem::path(path), MaxHelpFileBytes);
}

HelpPage helpPageFor(const std::optional<std::string>& content, const std::u16string& path,
                     const HelpTexts& texts) {
    if (content) {
        const std::u16string title = markdownTitle(*content);
        return {title.empty() ? texts.title : title, markdownToRtf(*content, texts.language)};
    }
    return {texts.title, markdownToRtf(missingHelpMarkdown(texts, path), texts.language)};
}

} // namespace helpviewer
