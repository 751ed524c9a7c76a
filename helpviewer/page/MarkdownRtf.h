#pragma once

#include <string>
#include <string_view>

namespace helpviewer {

// A help file's Markdown (UTF-8, with or without a byte-order mark) as an RTF
// document for a rich edit control. The part of Markdown the help files use is
// rendered: headings as larger bold text, paragraphs, bullet and numbered
// lists, tables with borders and a bold header row, **bold**, *italic* and
// `code` in a fixed font, and backslash escapes. Anything else stays as text.
// The result is plain ASCII: `\`, `{` and `}` are escaped and every character
// outside ASCII is written as \uN (UTF-16 units, as RTF wants them).
// `language` is the help file's language id ("ja_JP", "ru_RU", ...): the text
// is set in a face that every Windows 10 and 11 has for that language's
// script, named with the script's character set, so that the rich edit
// control draws it with glyphs of that script; any other id, or none, gives
// Arial with the Western character set.
std::string markdownToRtf(std::string_view markdown, std::u16string_view language = {});

// The text of the first top-level heading ("# ..."), without its Markdown
// marks; empty when there is none.
std::u16string markdownTitle(std::string_view markdown);

} // namespace helpviewer
