#include "platform/CommandLineQuoting.h"

namespace platform {

std::u16string quotedArgument(std::u16string_view argument) {
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a double quote: there 2n of them
        // read back as n, and one more makes the quote a plain character.
        quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows: trailing backslashes must not escape it.
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

std::optional<std::u16string> commandLineOf(std::u16string_view program,
                                            const std::vector<std::u16string>& arguments) {
    if (program.find_first_of(std::u16string_view(u"\"\0", 2)) != program.npos)
        return std::nullopt;
    std::u16string line = u"\"" + std::u16string(program) + u"\"";
    for (const std::u16string& argument : arguments) {
        if (argument.find(u'\0') != argument.npos)
            return std::nullopt;
        line += u' ';
        line += quotedArgument(argument);
    }
    return line;
}

} // namespace platform
