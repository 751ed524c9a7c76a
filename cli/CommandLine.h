#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::int64_t MinimumLength = 3;
inline constexpr std::int64_t MaximumLength = 64;
inline constexpr std::int64_t MaximumCount = 1'000'000;

// The character classes named on the command line.
struct ClassChoice {
    bool capitals = false;
    bool small = false;
    bool digits = false;
    bool special = false;

    bool any() const { return capitals || small || digits || special; }
};

// What the command line asks for; an unset field leaves the choice to the
// saved settings (or to the defaults).
struct CommandLine {
    ClassChoice classes;
    std::optional<std::int64_t> length;
    std::int64_t count = 1;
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
// COUNT.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

} // namespace cli
