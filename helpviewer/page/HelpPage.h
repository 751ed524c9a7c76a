#pragma once

#include "helpviewer/page/HelpTexts.h"

#include <optional>
#include <string>

namespace helpviewer {

// What the viewer's window shows: its title and its text as RTF.
struct HelpPage {
    std::u16string title;
    std::string rtf;
};

// The page for a help file: `content` holds the file's bytes, or nothing when
// it could not be read; `path` is the file's path as given on the command line
// (empty when none was given), named in the message shown in that case.
// `texts` give the fallback title and that message, and the language whose
// script the text is set for.
HelpPage helpPageFor(const std::optional<std::string>& content, const std::u16string& path,
                     const HelpTexts& texts);

} // namespace helpviewer
