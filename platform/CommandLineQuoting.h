#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One argument quoted so that a Windows program reads it back whole and
// unchanged (CommandLineToArgvW and the C runtime split a command line by
// the same rules): always in double quotes, a double quote inside escaped
// with a backslash, and backslashes doubled where they stand before a double
// quote (an escaped one, or the closing one). Other backslashes stay as they
// are, so "C:\Program Files\" keeps its one trailing backslash.
std::u16string quotedArgument(std::u16string_view argument);

// The command line that starts `program` with `arguments`: the program name
// in double quotes (the first word is read without backslash rules), then
// each argument quoted, separated by one blank. None when something cannot
// be handed on: a program name holding a double quote (no Windows file name
// does) or any text holding a NUL character, which would end the line early.
std::optional<std::u16string> commandLineOf(std::u16string_view program,
                                            const std::vector<std::u16string>& arguments);

} // namespace platform
