// Replaces one file over and over, alternating between two contents, until it
// is ended from outside; used to show that a save ended at any point leaves
// either the old or the new file. After its first save it makes the marker
// file that AtomicSaves.h names. It ends by itself after a minute, so a test
// that fails cannot leave it running.
// Usage: atomic_saver <file>
#include "platform/AtomicFile.h"
#include "tests/platform/AtomicSaves.h"

#include <chrono>
#include <fstream>

namespace {

int saveInLoop(const std::filesystem::path& file) {
    const std::string contents[] = {atomicsaves::firstContent(), atomicsaves::secondContent()};
    if (!platform::replaceFileAtomically(file, contents[1]))
        return 1;
    std::ofstream(atomicsaves::savingMarkerFor(file)).put('x');
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (unsigned long round = 0; std::chrono::steady_clock::now() < end; ++round)
        platform::replaceFileAtomically(file, contents[round % 2]);
    return 0;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    if (argc != 2)
        return 2;
    return saveInLoop(argv[1]);
}
