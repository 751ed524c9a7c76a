#pragma once

#include "core/PasswordOptions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::int64_t MinimumLength = core::MinimumLength;
// Tokens may be longer than the window's passwords; a saved length keeps the
// window's range.
inline constexpr std::int64_t MaximumLength = 1024;
inline constexpr std::int64_t MaximumSavedLength = core::MaximumLength;
inline constexpr std::int64_t MaximumCount = 1'000'000;

// The character classes named on the command line.
struct ClassChoice {
    bool capitals = false;
    bool small = false;
    bool digits = false;
    bool special = false;

    bool any() const { return capitals || small || digits || special; }
    int chosen() const { return int(capitals) + int(small) + int(digits) + int(special); }
};

// What the command line asks for; an unset field leaves the choice to the
// saved settings (or to the defaults).
struct CommandLine {
    ClassChoice classes;
    std::optional<std::int64_t> length;
    std::int64_t count = 1;
    std::optional<std::string> specialSet; // --special=CHARS: the special class, only these
    std::optional<std::string> excluded;   // --exclude CHARS
    bool noLookalikes = false;
    bool everyClass = false;
    bool noSettings = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
};

// Either the command line, or a message that names the offending argument
// and what is allowed there.
struct ParsedCommandLine {
    CommandLine request;
    std::string error; // empty when the arguments are good
};

// Reads the arguments after the program name: short options (bundled as in
// -Aads, a value attached as in -l16 or following as in -l 16), long options
// (--length=16 or --length 16), "--" to end the options, and at most one
// COUNT. --special alone is the class; --special=CHARS also narrows it.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

} // namespace cli
