// Saves the settings file over and over, alternating between two contents,
// until it is killed. Used to show that a save interrupted at any point
// leaves either the old or the new file.
// Usage: settings_saver <folder>
#include "settings/SettingsStore.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    const settings::StoredSettings first{u"en_GB", {1, 0, 0, 0, 16}};
    const settings::StoredSettings second{u"de_DE", {1, 1, 1, 1, 64}};
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (unsigned long round = 0;; ++round)
        settings::saveSettings(folder, round % 2 ? second : first);
}
