#include "app/HelpViewerLauncher.h"

#include "platform/PathText.h"
#include "platform/Process.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace app {

void startDetachedThread(std::function<void()> body) {
    std::thread(std::move(body)).detach();
}

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder,
                                   const std::u16string& languageId) {
    return programFolder / (u"Torvane_" + languageId + u".help");
}

std::filesystem::path helpViewerProgram(const std::filesystem::path& programFolder) {
    return programFolder / platform::programFileName("Help Viewer");
}

namespace {

// One look at the viewer, holding the lock. False once the watch is over; a
// viewer found ended has then left the record through `ended`.
bool keepWatching(HelpViewerWatch& watch, std::optional<platform::ProcessHandle>& ended) {
    const std::lock_guard guard(watch.lock);
    if (watch.helpWatcherRunning == 0)
        return false;
    if (watch.helpViewer && platform::processRunning(*watch.helpViewer))
        return true;
    ended = std::exchange(watch.helpViewer, std::nullopt);
    watch.helpWatcherRunning = 0;
    return false;
}

} // namespace

void OpenHelp(const std::shared_ptr<HelpViewerWatch>& watch,
              const std::filesystem::path& viewerProgram, const std::filesystem::path& helpFile,
              const std::filesystem::path& workingFolder, const ThreadStarter& startThread) {
    std::optional<platform::ProcessHandle> unwatched;
    {
        const std::lock_guard guard(watch->lock);
        if (watch->helpViewer) {
            // One viewer at a time: the running one keeps its file and comes
            // to the front, where it may lie buried under other windows.
            platform::bringProcessForward(*watch->helpViewer);
            return;
        }
        const auto viewer =
            platform::startProcess(viewerProgram, {platform::textOfPath(helpFile)}, workingFolder);
        if (!viewer)
            return;
        try {
            // The watcher waits for the lock, so it first looks at the record
            // once it is filled in below.
            startThread([watch] { WatchHelpViewer(watch); });
            watch->helpViewer = viewer;
            watch->helpWatcherRunning = 1;
            return;
        } catch (const std::exception&) {
            platform::endProcess(*viewer);
            unwatched = viewer;
        }
    }
    // Collecting may wait for the process to go, so it happens without the lock.
    platform::releaseProcess(*unwatched);
}

void WatchHelpViewer(std::shared_ptr<HelpViewerWatch> watch) {
    std::optional<platform::ProcessHandle> ended;
    while (keepWatching(*watch, ended))
        std::this_thread::sleep_for(std::chrono::milliseconds(HelpWatchIntervalMs));
    if (ended)
        platform::releaseProcess(*ended); // without the lock, as collecting may wait
}

void StopHelpViewer(HelpViewerWatch& watch) {
    std::optional<platform::ProcessHandle> running;
    {
        const std::lock_guard guard(watch.lock);
        if (!watch.helpViewer || !platform::processRunning(*watch.helpViewer))
            return;
        watch.helpWatcherRunning = 0;
        platform::endProcess(*watch.helpViewer);
        running = watch.helpViewer;
        watch.helpViewer.reset();
    }
    // Collecting waits for the ended process to go, so it happens without the lock.
    platform::releaseProcess(*running);
}

} // namespace app
