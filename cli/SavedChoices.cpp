#include "cli/SavedChoices.h"

#include "settings/SettingsStore.h"

namespace cli {

SavedChoices readSavedChoices(const std::filesystem::path& programFolder,
                              const std::filesystem::path& userFolder) {
    for (const std::filesystem::path& folder : {programFolder, userFolder}) {
        settings::StoredSettings stored;
        if (settings::readSettingsFile(folder, stored))
            return {folder / settings::SettingsFileName, stored.options};
    }
    return {};
}

} // namespace cli
