#pragma once

#include "helpviewer/page/HelpTexts.h"

#include <cstddef>
#include <optional>
#include <string>

namespace helpviewer {

// What the viewer's window shows: its title and its text as RTF.
struct HelpPage {
    std::u16string title;
    std::string rtf;
};

// The viewer's window: its inner size and the room around the text, in
// layout units (1/96 inch) that each toolkit scales by the display's DPI.
inline constexpr int WindowWidth = 760;
inline constexpr int WindowHeight = 600;
inline constexpr int TextMargin = 14;

// A help file larger than this is not shown: it cannot be one of ours.
inline constexpr std::size_t MaxHelpFileBytes = 4 * 1024 * 1024;

// The bytes of the help file at `path` (as given on the command line), or
// nothing when there is no path or the file is not a readable regular file
// of at most MaxHelpFileBytes.
std::optional<std::string> readHelpFile(const std::u16string& path);

// The page for a help file: `content` holds the file's bytes, or nothing when
// it could not be read; `path` is the file's path as given on the command line
// (empty when none was given), named in the message shown in that case.
// `texts` give the fallback title and that message, and the language whose
// script the text is set for.
HelpPage helpPageFor(const std::optional<std::string>& content, const std::u16string& path,
                     const HelpTexts& texts);

} // namespace helpviewer
