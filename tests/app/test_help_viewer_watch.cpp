// Opening and stopping the help viewer over and over while its watcher
// thread polls it; also meant to run under ThreadSanitizer.
#include "ViewerKit.h"
#include "app/HelpViewer.h"

#include <QSet>
#include <QTest>
#include <QThread>

using app::HelpViewerWatch;
using namespace viewerkit;

class TestHelpViewerWatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openAndStopRaceTheWatcher();
};

void TestHelpViewerWatch::initTestCase() {
    qunsetenv("TORVANE_TEST_VIEWER_DIR"); // the stand-in reports nothing here
    QVERIFY(noChildLeft());
}

void TestHelpViewerWatch::openAndStopRaceTheWatcher() {
    const auto watch = std::make_shared<HelpViewerWatch>();
    QSet<int> started;
    auto open = [&](int round) {
        app::OpenHelp(watch, standInProgram(), QStringLiteral("Torvane_%1.help").arg(round),
                      QString());
        const std::lock_guard guard(watch->lock);
        if (watch->helpViewer)
            started.insert(watch->helpViewer->pid);
    };

    // How long each viewer lives (-1: until it is ended) and how long the
    // user waits before the next step, around the watcher's 100 ms polls.
    const int lifetimes[] = {-1, 0, 40, 95, 100, 105, 150, -1};
    const int pauses[] = {0, 0, 30, 90, 100, 110, 160, 5};
    constexpr int Rounds = 64;
    for (int round = 0; round < Rounds; ++round) {
        const int lifetime = lifetimes[round % 8];
        if (lifetime < 0)
            qunsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
        else
            qputenv("TORVANE_TEST_VIEWER_LIFETIME_MS", QByteArray::number(lifetime));

        open(round);
        QVERIFY(childProcesses().size() <= 1);
        QThread::msleep(pauses[(round + round / 8) % 8]);
        open(round); // a second press, or a new viewer once the last one has gone
        QVERIFY(childProcesses().size() <= 1);
        if (round % 3 != 2)
            app::StopHelpViewer(*watch);
        QVERIFY(childProcesses().size() <= 1);
    }
    qunsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
    app::StopHelpViewer(*watch);

    // Idle, every watcher thread gone, every viewer ended and collected.
    QTRY_VERIFY_WITH_TIMEOUT(watch.use_count() == 1, 5000);
    {
        const std::lock_guard guard(watch->lock);
        QVERIFY(!watch->helpViewer);
        QCOMPARE(watch->helpWatcherRunning, 0);
    }
    QVERIFY2(started.size() >= Rounds / 2, qPrintable(QString::number(started.size())));
    for (const int pid : std::as_const(started))
        QVERIFY2(isCollected(pid), qPrintable(QString::number(pid)));
    QVERIFY(noChildLeft());
}

QTEST_GUILESS_MAIN(TestHelpViewerWatch)
#include "test_help_viewer_watch.moc"
