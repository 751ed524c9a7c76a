#include "cli/GeneratorProgram.h"

#include "cli/BlockWordSource.h"
#include "cli/ChosenOptions.h"
#include "cli/CommandLine.h"
#include "core/CharacterPool.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace cli {
namespace {

constexpr std::string_view HelpText =
    R"(Usage: torvane-gen [options] [COUNT]
Writes COUNT passwords (default 1, at most 1000000), one per line, drawn
without bias from the system's secure random source, exactly as the Torvane
window draws them.

Character classes (giving any replaces the saved choice of classes):
  -A, --capitals      capital letters A-Z
  -a, --small         small letters a-z
  -d, --digits        digits 0-9
  -s, --special       the 32 special characters !"#$%&'()*+,-./:;<=>?@[\]^_`{|}~

Options:
  -l, --length N      characters per password, 3 to 64
  -n, --count N       number of passwords, 1 to 1000000 (instead of COUNT)
      --no-settings   ignore the saved choices; start from the defaults:
                      capital letters only, length 16
  -v, --verbose       also report the settings used, the pool size and the
                      strength in bits on standard error
  -h, --help          show this help and end
  -V, --version       show the version and end
  --                  end of the options

What the command line leaves open comes from the choices last saved in the
Torvane window: Torvane.prefs beside the program, else the per-user
Torvane.prefs. That file is only read, never written.

Exit status: 0 done (also when the reader stops reading early), 1 the random
source or the output failed, 2 bad arguments or saved settings without a
character class.
)";

std::string versionText() {
    return std::string("torvane-gen ") + TORVANE_VERSION + "\n";
}

// Pool size and strength as a script can read them back.
std::string verboseReport(const ChosenOptions& choice) {
    const std::size_t poolSize = core::CharacterPool(choice.options).size();
    const double bits =
        static_cast<double>(choice.options.Length) * std::log2(static_cast<double>(poolSize));
    char strength[32];
    std::snprintf(strength, sizeof strength, "%.1f", bits);
    return "settings: " + choice.origin + "\npool size: " + std::to_string(poolSize) +
           "\nlength: " + std::to_string(choice.options.Length) + "\nstrength: " + strength +
           " bits\n";
}

void reportError(const ProgramContext& context, std::string_view message) {
    context.errors("torvane-gen: " + std::string(message) + "\n");
}

} // namespace

int runGenerator(std::span<const std::string_view> arguments, const ProgramContext& context) {
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        reportError(context, parsed.error);
        return ExitUsage;
    }
    const CommandLine& request = parsed.request;
    if (request.help || request.version) {
        // A reader that stops early has seen all it wanted.
        context.output(request.help ? std::string(HelpText) : versionText());
        return ExitSuccess;
    }

    const ChosenOptions choice = chooseOptions(request, context.programFolder, context.userFolder);
    if (!choice.error.empty()) {
        reportError(context, choice.error);
        return ExitUsage;
    }
    if (request.verbose)
        context.errors(verboseReport(choice));

    const auto expectedWords = static_cast<std::size_t>(request.count * choice.options.Length);
    BlockWordSource words(context.randomWords, expectedWords);
    const WriteRunResult result =
        writePasswords(choice.options, request.count, words.words(), context.output);
    switch (result.outcome) {
    case WriteRunOutcome::Written:
    case WriteRunOutcome::ReaderGone:
        return ExitSuccess;
    case WriteRunOutcome::RandomSourceFailed:
        reportError(context, "the system's secure random source failed; no further password "
                             "was made");
        return ExitFailure;
    case WriteRunOutcome::WriteFailed:
        break;
    }
    reportError(context, "cannot write the passwords: " + result.reason);
    return ExitFailure;
}

} // namespace cli
