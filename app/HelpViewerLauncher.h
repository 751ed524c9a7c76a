#pragma once

#include "platform/Process.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace app {

// The running help viewer and the watcher that notices when it ends. One lock
// guards both fields. The watcher shares ownership, so the record outlives
// the program's own use of it.
struct HelpViewerWatch {
    std::mutex lock;
    std::optional<platform::ProcessHandle> helpViewer;
    int helpWatcherRunning = 0;
};

inline constexpr int HelpWatchIntervalMs = 100;

// Runs a body on a thread of its own that nobody waits for; throws
// std::system_error when no thread can be started.
using ThreadStarter = std::function<void(std::function<void()> body)>;

// The usual starter: a detached std::thread.
void startDetachedThread(std::function<void()> body);

// The help file of a language: "Torvane_" + id + ".help" in programFolder.
std::filesystem::path helpFilePath(const std::filesystem::path& programFolder,
                                   const std::u16string& languageId);

// The viewer program beside Torvane.
std::filesystem::path helpViewerProgram(const std::filesystem::path& programFolder);

// Starts the viewer on the help file, and a watcher thread for it; a viewer
// that is already running is brought to the front instead. Nothing happens when it cannot be
// started. A viewer whose watcher cannot be started is ended again: unwatched, its closing would go
// unnoticed and no later request could open help.
void OpenHelp(const std::shared_ptr<HelpViewerWatch>& watch,
              const std::filesystem::path& viewerProgram, const std::filesystem::path& helpFile,
              const std::filesystem::path& workingFolder,
              const ThreadStarter& startThread = startDetachedThread);

// The watcher thread's body: every 100 ms, until told to stop or the viewer
// has ended, in which case it releases the viewer.
void WatchHelpViewer(std::shared_ptr<HelpViewerWatch> watch);

// Ends a viewer that still runs; one that already ended is left to the watcher.
void StopHelpViewer(HelpViewerWatch& watch);

} // namespace app
