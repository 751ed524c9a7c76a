#include "cli/SavedChoices.h"

#include "cli/CommandLine.h"
#include "cli/ShownText.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "settings/KeyValueFile.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool usableLength(std::string_view text) {
    if (!allDigits(text))
        return false;
    const long long value = std::stoll(std::string(text));
    return value >= MinimumLength && value <= MaximumSavedLength;
}

bool usableClassValue(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return allDigits(text);
}

// Why a settings file that is there could not be read, in the user's terms.
std::string whyUnreadable(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    switch (status.type()) {
    case fs::file_type::none:
        return "it cannot be examined: " + error.message();
    case fs::file_type::not_found:
        return "it is a symbolic link to nothing";
    case fs::file_type::directory:
        return "it is a folder";
    case fs::file_type::fifo:
        return "it is a pipe, not a file";
    case fs::file_type::block:
    case fs::file_type::character:
        return "it is a device, not a file";
    case fs::file_type::regular:
        break;
    default:
        return "it is not a regular file";
    }
    if (fs::file_size(path, error) > settings::MaxKeyValueFileBytes)
        return "it is larger than " + std::to_string(settings::MaxKeyValueFileBytes) + " bytes";
    errno = 0;
    if (std::ifstream(path, std::ios::binary))
        return "it cannot be read";
    return std::string("it cannot be opened: ") + std::strerror(errno);
}

// Notes the stored text of a key in the current group when it is there and
// not usable. A key is absent when two different defaults both come back.
void checkValue(settings::KeyValueFile& file, std::u16string_view key,
                bool (*usable)(std::string_view), std::vector<UnusableValue>& unusable) {
    const std::u16string text = file.readText(key, u"0");
    if (text == u"0" && file.readText(key, u"1") == u"1")
        return;
    const std::string bytes = platform::utf8FromUtf16(text);
    if (!usable(trimmed(bytes)))
        unusable.push_back({platform::utf8FromUtf16(key), bytes});
}

} // namespace

std::string displayPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

SavedChoices readSavedChoices(const fs::path& programFolder, const fs::path& userFolder) {
    SavedChoices saved;
    for (const fs::path& folder : {programFolder, userFolder}) {
        if (folder.empty())
            continue;
        const fs::path path = folder / settings::SettingsFileName;
        // The window passes over a file beside the program that anyone could
        // have put there; so does torvane-gen, so both make the same passwords.
        if (folder == programFolder) {
            if (const std::string refusal = settings::portableFileRefusal(folder);
                !refusal.empty()) {
                saved.skippedFiles.push_back(shownPath(displayPath(path)) +
                                             " not used: " + refusal);
                continue;
            }
        }
        settings::StoredSettings stored;
        if (!settings::readSettingsFile(folder, stored)) {
            if (platform::pathExists(path))
                saved.skippedFiles.push_back(shownPath(displayPath(path)) +
                                             " not used: " + whyUnreadable(path));
            continue;
        }
        saved.file = path;
        saved.options = stored.options;
        settings::KeyValueFile file;
        if (file.open(path)) {
            file.selectGroup(settings::OptionsGroup);
            // The length first, then the classes, as the messages name them.
            const auto isLength = [](const settings::OptionKey& entry) {
                return entry.option == &core::PasswordOptions::Length;
            };
            for (const bool length : {true, false}) {
                for (const settings::OptionKey& entry : settings::OptionKeys) {
                    if (isLength(entry) == length)
                        checkValue(file, entry.key, length ? usableLength : usableClassValue,
                                   saved.unusable);
                }
            }
        }
        break;
    }
    return saved;
}

} // namespace cli
