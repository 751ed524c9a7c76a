#include "app/HelpViewer.h"

#include <chrono>
#include <thread>

namespace app {

QString helpFilePath(const QString& programFolder, const QString& languageId) {
    return programFolder + QStringLiteral("Torvane_") + languageId + QStringLiteral(".help");
}

QString helpViewerProgram(const QString& programFolder) {
#ifdef Q_OS_WIN
    return programFolder + QStringLiteral("Help Viewer.exe");
#else
    return programFolder + QStringLiteral("Help Viewer");
#endif
}

void OpenHelp(const std::shared_ptr<HelpViewerWatch>& watch, const QString& viewerProgram,
              const QString& helpFile, const QString& workingFolder) {
    const std::lock_guard guard(watch->lock);
    if (watch->helpViewer)
        return; // one viewer at a time; the running one keeps its file
    const auto viewer = platform::startProcess(viewerProgram, {helpFile}, workingFolder);
    if (!viewer)
        return;
    watch->helpViewer = viewer;
    watch->helpWatcherRunning = 1;
    std::thread(WatchHelpViewer, watch).detach();
}

void WatchHelpViewer(std::shared_ptr<HelpViewerWatch> watch) {
    for (;;) {
        {
            const std::lock_guard guard(watch->lock);
            if (watch->helpWatcherRunning == 0)
                return;
            if (!watch->helpViewer || !platform::processRunning(*watch->helpViewer)) {
                if (watch->helpViewer)
                    platform::releaseProcess(*watch->helpViewer);
                watch->helpViewer.reset();
                watch->helpWatcherRunning = 0;
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(HelpWatchIntervalMs));
    }
}

void StopHelpViewer(HelpViewerWatch& watch) {
    const std::lock_guard guard(watch.lock);
    if (!watch.helpViewer || !platform::processRunning(*watch.helpViewer))
        return;
    watch.helpWatcherRunning = 0;
    platform::endProcess(*watch.helpViewer);
    platform::releaseProcess(*watch.helpViewer);
    watch.helpViewer.reset();
}

} // namespace app
