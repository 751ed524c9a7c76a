#pragma once

#include <filesystem>
#include <string>

namespace helpviewer {

// The viewer's own texts: the title of a help file without a heading, the
// page shown when the help file cannot be read and the message shown when
// the system has no control to show rich text in. `language` is the id the
// help file is named after (empty when its name says none), which also
// chooses the face of the page's text.
struct HelpTexts {
    std::u16string language;
    std::u16string title = u"Torvane help";
    std::u16string missing = u"Help is not available";
    std::u16string missingText = u"The help file could not be read:";
    std::u16string missingHint = u"Check that the file exists beside Torvane and can be read.";
    std::u16string noFile = u"(no file given)";
    std::u16string noRichText = u"The help cannot be shown: Windows offers no rich text control.";
};

// The texts in the language of the help file at `helpPath`: Torvane names
// it "Torvane_" + language id + ".help" beside itself, so that language is
// read from the language store "Torvane.lang" in the same folder. Each text
// that cannot be found there stays English; the language id is kept all the
// same.
HelpTexts helpTextsFor(const std::filesystem::path& helpPath);

// The page for an unreadable help file, as Markdown; `path` as it was given
// on the command line, empty when none was.
std::string missingHelpMarkdown(const HelpTexts& texts, const std::u16string& path);

} // namespace helpviewer
