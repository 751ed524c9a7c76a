#include "cli/ChosenOptions.h"

#include "cli/SavedChoices.h"

#include <algorithm>

namespace cli {
namespace {

std::int64_t chosen(bool on) {
    return on ? 1 : 0;
}

// A path as UTF-8 text for messages, whatever the system's own encoding.
std::string displayPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

ChosenOptions chooseOptions(const CommandLine& request, const std::filesystem::path& programFolder,
                            const std::filesystem::path& userFolder) {
    ChosenOptions choice;
    core::PasswordOptions& options = choice.options;
    if (request.noSettings) {
        choice.origin = "defaults (--no-settings)";
    } else if (request.classes.any() && request.length) {
        choice.origin = "not read (classes and length given)";
    } else {
        const SavedChoices saved = readSavedChoices(programFolder, userFolder);
        choice.origin =
            saved.file.empty() ? "defaults (no settings file found)" : displayPath(saved.file);
        options.CapitalLetters = chosen(saved.options.CapitalLetters == 1);
        options.Letters = chosen(saved.options.Letters == 1);
        options.Numbers = chosen(saved.options.Numbers == 1);
        options.SpecialCharacters = chosen(saved.options.SpecialCharacters == 1);
        options.Length = std::clamp(saved.options.Length, MinimumLength, MaximumLength);
    }

    if (request.classes.any()) {
        options.CapitalLetters = chosen(request.classes.capitals);
        options.Letters = chosen(request.classes.small);
        options.Numbers = chosen(request.classes.digits);
        options.SpecialCharacters = chosen(request.classes.special);
    }
    if (request.length)
        options.Length = *request.length;

    if (options.CapitalLetters + options.Letters + options.Numbers + options.SpecialCharacters == 0)
        choice.error = "the settings file " + choice.origin +
                       " chooses no character class; give one or more of -A, -a, -d, -s";
    return choice;
}

} // namespace cli
