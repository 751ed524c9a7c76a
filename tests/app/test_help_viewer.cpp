#include "ViewerKit.h"
#include "app/HelpViewer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include <sys/resource.h>

using app::HelpViewerWatch;
using namespace viewerkit;

namespace {

struct WatchState {
    int pid = -1; // -1: no viewer
    int watcherRunning = 0;
};

WatchState stateOf(HelpViewerWatch& watch) {
    const std::lock_guard guard(watch.lock);
    return {watch.helpViewer ? watch.helpViewer->pid : -1, watch.helpWatcherRunning};
}

// Idle, with no watcher thread left holding the record.
bool settledIdle(const std::shared_ptr<HelpViewerWatch>& watch) {
    const WatchState state = stateOf(*watch);
    return state.pid == -1 && state.watcherRunning == 0 && watch.use_count() == 1;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paths_data();
    void paths();
    void viewerProgramLiesBesideTheProgram();
    void viewerGetsHelpFileAndProgramFolder_data();
    void viewerGetsHelpFileAndProgramFolder();
    void oneViewerAtATime();
    void stopHelpViewer_data();
    void stopHelpViewer();
    void missingViewerDoesNothingAndIsTriedAgain();
    void failingPollNeitherHangsNorLeavesTheViewer();
    void watcherThatCannotStartEndsTheViewer();

private:
    // Opens help in `programFolder` as the Help menu does.
    void openHelp(const QString& languageId,
                  const app::ThreadStarter& startThread = app::startDetachedThread) {
        app::OpenHelp(watch_, app::helpViewerProgram(programFolder_),
                      app::helpFilePath(programFolder_, languageId), programFolder_, startThread);
    }
    int viewerPid() { return stateOf(*watch_).pid; }

    QTemporaryDir temporary_;
    QString reports_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString programFolder_;
    std::shared_ptr<HelpViewerWatch> watch_;
};

void TestHelpViewer::initTestCase() {
    QVERIFY(temporary_.isValid());
    reports_ = temporary_.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reports_));
    qputenv("TORVANE_TEST_VIEWER_DIR", QFile::encodeName(reports_));
}

void TestHelpViewer::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    programFolder_ = folder_->filePath(QStringLiteral("Torvane Folder")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(programFolder_));
    QVERIFY(installStandIn(app::helpViewerProgram(programFolder_)));
    watch_ = std::make_shared<HelpViewerWatch>();
}

void TestHelpViewer::cleanup() {
    askToQuit(reports_, 0);
    QTRY_VERIFY_WITH_TIMEOUT(settledIdle(watch_), 5000);
    QFile::remove(reports_ + QStringLiteral("/all.quit"));
    QVERIFY(noChildLeft());
}

void TestHelpViewer::paths_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("languageId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("language id") << "/opt/torvane/"
                                 << "en_GB"
                                 << "/opt/torvane/Torvane_en_GB.help";
    QTest::newRow("folder with blanks") << "/home/a b/Torvane Files/"
                                        << "de_DE"
                                        << "/home/a b/Torvane Files/Torvane_de_DE.help";
    QTest::newRow("no language id") << "/opt/torvane/"
                                    << ""
                                    << "/opt/torvane/Torvane_.help";
}

void TestHelpViewer::paths() {
    QFETCH(QString, programFolder);
    QFETCH(QString, languageId);
    QFETCH(QString, expected);
    QCOMPARE(app::helpFilePath(programFolder, languageId), expected);
}

void TestHelpViewer::viewerProgramLiesBesideTheProgram() {
    // The name the program looks for is the one the build gives the viewer.
    const QString buildFolder = QFileInfo(QStringLiteral(TORVANE_EXECUTABLE)).path() + '/';
    const QFileInfo viewer(app::helpViewerProgram(buildFolder));
    QCOMPARE(viewer.path() + '/', buildFolder);
    QVERIFY2(viewer.isFile() && viewer.isExecutable(), qPrintable(viewer.filePath()));
}

void TestHelpViewer::viewerGetsHelpFileAndProgramFolder_data() {
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("languageId");
    QTest::newRow("plain folder") << "Torvane"
                                  << "en_GB";
    QTest::newRow("blanks in the folder") << "Program Files/Torvane Password Maker"
                                          << "de_DE";
    QTest::newRow("quotes and shell syntax in the folder") << "it's \"quoted\" $(x) `y` ;z"
                                                           << "fr_FR";
    QTest::newRow("no language id") << "Torvane"
                                    << "";
}

void TestHelpViewer::viewerGetsHelpFileAndProgramFolder() {
    QFETCH(QString, subfolder);
    QFETCH(QString, languageId);
    programFolder_ = folder_->filePath(subfolder) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(programFolder_));
    QVERIFY(installStandIn(app::helpViewerProgram(programFolder_)));

    openHelp(languageId);
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    const auto report = waitForReport(reports_, pid);
    QVERIFY(report);
    QCOMPARE(report->arguments, QStringList{app::helpFilePath(programFolder_, languageId)});
    QCOMPARE(report->workingFolder, QFileInfo(programFolder_).canonicalFilePath());
}

void TestHelpViewer::oneViewerAtATime() {
    openHelp(QStringLiteral("en_GB"));
    const int first = viewerPid();
    QVERIFY(first > 0);
    QCOMPARE(stateOf(*watch_).watcherRunning, 1);
    const auto firstReport = waitForReport(reports_, first);
    QVERIFY(firstReport);
    QCOMPARE(firstReport->arguments,
             QStringList{app::helpFilePath(programFolder_, QStringLiteral("en_GB"))});

    // Pressed again, also after a language switch: the open viewer stays the
    // only one and keeps its file.
    openHelp(QStringLiteral("en_GB"));
    openHelp(QStringLiteral("de_DE"));
    QCOMPARE(viewerPid(), first);
    QCOMPARE(childProcesses(), QList<int>{first});

    // Once the user has closed it, the next request starts a new viewer on
    // the current language's file.
    askToQuit(reports_, first);
    QTRY_VERIFY_WITH_TIMEOUT((openHelp(QStringLiteral("de_DE")), viewerPid() != first), 2000);
    const int second = viewerPid();
    QVERIFY(second > 0);
    QVERIFY(isCollected(first));
    QCOMPARE(childProcesses(), QList<int>{second});
    const auto report = waitForReport(reports_, second);
    QVERIFY(report);
    QCOMPARE(report->arguments,
             QStringList{app::helpFilePath(programFolder_, QStringLiteral("de_DE"))});
}

void TestHelpViewer::stopHelpViewer_data() {
    QTest::addColumn<bool>("closedByUser");
    QTest::newRow("viewer still open") << false;
    QTest::newRow("viewer already closed") << true;
}

void TestHelpViewer::stopHelpViewer() {
    QFETCH(bool, closedByUser);
    openHelp(QStringLiteral("en_GB"));
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    QVERIFY(waitForReport(reports_, pid));
    if (closedByUser) {
        askToQuit(reports_, pid);
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(pid), 5000);
    }

    app::StopHelpViewer(*watch_);

    if (!closedByUser) {
        // Ended and collected at once, the record idle.
        const WatchState state = stateOf(*watch_);
        QCOMPARE(state.pid, -1);
        QCOMPARE(state.watcherRunning, 0);
        QVERIFY(isCollected(pid));
    }
    // Either way the watcher lets go soon, and nothing is left behind.
    QTRY_VERIFY_WITH_TIMEOUT(settledIdle(watch_), 2000);
    QVERIFY(isCollected(pid));
    QVERIFY(noChildLeft());
}

void TestHelpViewer::missingViewerDoesNothingAndIsTriedAgain() {
    QVERIFY(QFile::remove(app::helpViewerProgram(programFolder_)));
    openHelp(QStringLiteral("en_GB"));
    QCOMPARE(viewerPid(), -1);
    QCOMPARE(stateOf(*watch_).watcherRunning, 0);
    QCOMPARE(watch_.use_count(), 1); // no watcher thread was started
    QVERIFY(noChildLeft());

    openHelp(QStringLiteral("en_GB"));
    QCOMPARE(viewerPid(), -1);

    QVERIFY(installStandIn(app::helpViewerProgram(programFolder_)));
    openHelp(QStringLiteral("en_GB"));
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    QCOMPARE(stateOf(*watch_).watcherRunning, 1);
    QVERIFY(waitForReport(reports_, pid));
}

void TestHelpViewer::failingPollNeitherHangsNorLeavesTheViewer() {
    openHelp(QStringLiteral("en_GB"));
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    QVERIFY(waitForReport(reports_, pid));

    // While no descriptor may be watched, every poll of the viewer fails. The
    // watcher keeps polling meanwhile; then the user presses F1 and quits.
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit none = previous;
    none.rlim_cur = 0;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * app::HelpWatchIntervalMs + 50));
    auto pressAndQuit = std::async(std::launch::async, [this] {
        openHelp(QStringLiteral("de_DE"));
        app::StopHelpViewer(*watch_);
    });
    // Generous: only a call that blocks until the viewer is closed fails.
    const bool returned =
        pressAndQuit.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    ::setrlimit(RLIMIT_NOFILE, &previous);
    if (!returned) {
        askToQuit(reports_, pid); // lets a blocked wait go before failing
        pressAndQuit.wait();
    }
    QVERIFY2(returned, "F1 or quitting waited for the viewer to be closed");

    // The viewer counted as running, so quitting ended and collected it.
    QVERIFY(isCollected(pid));
    QTRY_VERIFY_WITH_TIMEOUT(settledIdle(watch_), 2000);
    openHelp(QStringLiteral("de_DE"));
    QVERIFY(viewerPid() > 0);
}

void TestHelpViewer::watcherThatCannotStartEndsTheViewer() {
    QList<int> startedViewers;
    const app::ThreadStarter noThread = [&](std::function<void()>) {
        startedViewers = childProcesses();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    openHelp(QStringLiteral("en_GB"), noThread); // returns: nothing escapes

    // The viewer had started; unwatched it is ended and collected at once.
    QCOMPARE(startedViewers.size(), 1);
    QVERIFY(isCollected(startedViewers.front()));
    QVERIFY(noChildLeft());
    QVERIFY(settledIdle(watch_));

    // The next request starts a watched viewer, which quitting ends.
    openHelp(QStringLiteral("en_GB"));
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    QCOMPARE(stateOf(*watch_).watcherRunning, 1);
    QVERIFY(waitForReport(reports_, pid));
    app::StopHelpViewer(*watch_);
    QVERIFY(isCollected(pid));
}

QTEST_GUILESS_MAIN(TestHelpViewer)
#include "test_help_viewer.moc"
