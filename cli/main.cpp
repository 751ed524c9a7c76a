// torvane-gen: the window's passwords on standard output.
#include "cli/GeneratorProgram.h"
#include "platform/CrashDumps.h"
#include "platform/Folders.h"
#include "platform/LibrarySearch.h"
#include "platform/StandardOutput.h"
#include "settings/SettingsStore.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    platform::restrictLibrarySearch();
    // The passwords made here never end up in a crash dump; a system that
    // refuses is no reason not to make them.
    platform::keepOutOfCrashDumps();
    platform::reportClosedReaders();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cli::ProgramContext context{
        platform::programFolder(),     settings::userSettingsFolder(settings::UserSubfolder),
        core::secureWordSource(),      &platform::writeStandardOutput,
        &platform::writeStandardError,
    };
    return cli::runGenerator(arguments, context);
}
