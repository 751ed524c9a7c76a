#include "ViewerKit.h"
#include "platform/Process.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>

using platform::ProcessHandle;
using namespace viewerkit;

namespace {

QString descriptorTarget(int fd) {
    char target[4096];
    const ssize_t length =
        ::readlink(qPrintable(QStringLiteral("/proc/self/fd/%1").arg(fd)), target, sizeof target);
    return length < 0 ? QString() : QString::fromLocal8Bit(target, length);
}

std::atomic<int> interruptions{0};

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void workingFolder_data();
    void workingFolder();
    void noDescriptorIsHandedOn();
    void runningUntilTheProgramEnds();
    void endProcessEndsASleepingProgram();
    void releaseCollectsDespiteAnInterruptingSignal();
    void pollThatFailsCountsAsRunning();
    void unstartableProgramGivesNoHandle_data();
    void unstartableProgramGivesNoHandle();

private:
    std::optional<ProcessHandle> start(const QStringList& arguments, const QString& folder);
    std::optional<ViewerReport> waitForReport(int pid) {
        return viewerkit::waitForReport(reports_, pid);
    }

    QTemporaryDir temporary_;
    QString reports_;
    QList<ProcessHandle> started_;
};

void TestProcess::initTestCase() {
    QVERIFY(temporary_.isValid());
    reports_ = temporary_.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reports_));
    qputenv("TORVANE_TEST_VIEWER_DIR", QFile::encodeName(reports_));
    QVERIFY(noChildLeft());
}

void TestProcess::cleanup() {
    for (ProcessHandle& handle : started_) {
        platform::endProcess(handle);
        platform::releaseProcess(handle);
    }
    started_.clear();
    QVERIFY(noChildLeft());
}

std::optional<ProcessHandle> TestProcess::start(const QStringList& arguments,
                                                const QString& folder) {
    auto handle = platform::startProcess(standInProgram(), arguments, folder);
    if (handle)
        started_ << *handle;
    return handle;
}

void TestProcess::argumentsArriveUnchanged_data() {
    QTest::addColumn<QStringList>("arguments");
    const QString marker = temporary_.filePath(QStringLiteral("made by a shell"));
    const QString quoted = QLatin1Char('\'') + marker + QLatin1Char('\'');
    QTest::newRow("none") << QStringList{};
    QTest::newRow("one file") << QStringList{QStringLiteral("/opt/Torvane/Torvane_en_GB.help")};
    QTest::newRow("blanks and quotes")
        << QStringList{QStringLiteral("a b  c"), QStringLiteral("\"double\" and 'single'"),
                       QStringLiteral(" blanks around "), QStringLiteral("tab\there")};
    QTest::newRow("empty argument between others")
        << QStringList{QStringLiteral("first"), QString(), QStringLiteral("third")};
    QTest::newRow("shell syntax") << QStringList{QStringLiteral("$(touch %1)").arg(quoted),
                                                 QStringLiteral("`touch %1`").arg(quoted),
                                                 QStringLiteral("; touch %1").arg(quoted),
                                                 QStringLiteral("| touch %1 &").arg(quoted),
                                                 QStringLiteral("*"),
                                                 QStringLiteral("~"),
                                                 QStringLiteral("$HOME")};
    QTest::newRow("backslashes") << QStringList{QStringLiteral("C:\\Program Files\\Torvane\\"),
                                                QStringLiteral("\\\"")};
    QTest::newRow("non-ASCII") << QStringList{QStringLiteral("Hjälp – ☃ 日本")};
}

void TestProcess::argumentsArriveUnchanged() {
    QFETCH(QStringList, arguments);
    const auto handle = start(arguments, temporary_.path());
    QVERIFY(handle);
    const auto report = waitForReport(handle->pid);
    QVERIFY(report);
    QCOMPARE(report->arguments, arguments);
    QVERIFY(!QFile::exists(temporary_.filePath(QStringLiteral("made by a shell"))));
}

void TestProcess::workingFolder_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    const QString spaced = temporary_.filePath(QStringLiteral("Program Files/My Torvane/"));
    QDir().mkpath(spaced);
    QTest::newRow("given folder") << spaced << spaced;
    QTest::newRow("empty means the current one") << QString() << QDir::currentPath();
}

void TestProcess::workingFolder() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const auto handle = start({QStringLiteral("x")}, given);
    QVERIFY(handle);
    const auto report = waitForReport(handle->pid);
    QVERIFY(report);
    QCOMPARE(report->workingFolder, QFileInfo(expected).canonicalFilePath());
}

void TestProcess::noDescriptorIsHandedOn() {
    // A descriptor the program holds without close-on-exec, as libraries
    // sometimes leave them.
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const QString held = descriptorTarget(ends[0]);
    QVERIFY(held.startsWith(QLatin1String("pipe:")));

    const auto handle = start({}, QString());
    ::close(ends[0]);
    ::close(ends[1]);
    QVERIFY(handle);
    const auto report = waitForReport(handle->pid);
    QVERIFY(report);
    // Only the standard streams may be shared; nothing else of this process.
    for (const QString& descriptor : report->descriptors)
        QVERIFY2(descriptor.section(QLatin1Char(' '), 0, 0).toInt() <= 2, qPrintable(descriptor));
    QVERIFY(!report->descriptors.join(QLatin1Char('\n')).contains(held));
}

void TestProcess::runningUntilTheProgramEnds() {
    auto handle = start({}, QString());
    QVERIFY(handle);
    const int pid = handle->pid;
    const int pidfd = handle->pidfd;
    QVERIFY(pid > 0);
    QVERIFY(platform::processRunning(*handle));
    QVERIFY(waitForReport(pid));
    QVERIFY(platform::processRunning(*handle));

    askToQuit(reports_, pid);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::processRunning(*handle), 5000);
    QCOMPARE(processState(pid), QByteArray("Z")); // ended, not yet collected

    platform::releaseProcess(*handle);
    started_.clear();
    QVERIFY(isCollected(pid));
    QCOMPARE(handle->pid, -1);
    QCOMPARE(handle->pidfd, -1);
    QVERIFY(!descriptorTarget(pidfd).contains(QLatin1String("pidfd")));
    QVERIFY(!platform::processRunning(*handle));
}

void TestProcess::endProcessEndsASleepingProgram() {
    auto handle = start({}, QString()); // runs until it is killed
    QVERIFY(handle);
    const int pid = handle->pid;
    QVERIFY(waitForReport(pid));
    QVERIFY(platform::processRunning(*handle));

    platform::endProcess(*handle);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::processRunning(*handle), 5000);
    siginfo_t info{};
    QCOMPARE(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT), 0);
    QCOMPARE(info.si_code, CLD_KILLED);
    QCOMPARE(info.si_status, SIGKILL);

    platform::releaseProcess(*handle);
    started_.clear();
    QVERIFY(isCollected(pid));
    QVERIFY(noChildLeft());
}

void TestProcess::releaseCollectsDespiteAnInterruptingSignal() {
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) { ++interruptions; };
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0; // no SA_RESTART: a blocking call returns EINTR
    struct sigaction previous {};
    QCOMPARE(::sigaction(SIGUSR1, &interrupt, &previous), 0);

    qputenv("TORVANE_TEST_VIEWER_LIFETIME_MS", "600");
    auto handle = start({}, QString());
    qunsetenv("TORVANE_TEST_VIEWER_LIFETIME_MS");
    QVERIFY(handle);
    const int pid = handle->pid;

    // The signal arrives while releaseProcess waits for the program to end.
    interruptions = 0;
    const pthread_t waiting = ::pthread_self();
    std::thread signaller([waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::pthread_kill(waiting, SIGUSR1);
    });
    platform::releaseProcess(*handle);
    signaller.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    QCOMPARE(interruptions.load(), 1);
    const bool collected = isCollected(pid);
    if (collected)
        started_.clear();
    else
        ::waitpid(pid, nullptr, 0);
    QVERIFY(collected);
}

void TestProcess::pollThatFailsCountsAsRunning() {
    const auto handle = start({}, QString()); // runs until it is ended
    QVERIFY(handle);
    QVERIFY(waitForReport(handle->pid));

    // A descriptor that is not open: the poll reports it invalid.
    const int unused = ::open("/dev/null", O_RDONLY);
    QVERIFY(unused >= 0);
    ::close(unused);
    QVERIFY(platform::processRunning(ProcessHandle{handle->pid, unused}));

    // The poll itself fails while no descriptor may be watched at all.
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit none = previous;
    none.rlim_cur = 0;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const bool running = platform::processRunning(*handle);
    ::setrlimit(RLIMIT_NOFILE, &previous);
    QVERIFY(running);

    platform::endProcess(*handle);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::processRunning(*handle), 5000);
}

void TestProcess::unstartableProgramGivesNoHandle_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");
    const QString notExecutable = temporary_.filePath(QStringLiteral("not executable"));
    QFile file(notExecutable);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QTest::newRow("no such program") << temporary_.filePath(QStringLiteral("missing")) << QString();
    QTest::newRow("a folder") << temporary_.path() << QString();
    QTest::newRow("not executable") << notExecutable << QString();
    QTest::newRow("empty name") << QString() << QString();
    QTest::newRow("working folder missing")
        << standInProgram() << temporary_.filePath(QStringLiteral("no such folder"));
}

void TestProcess::unstartableProgramGivesNoHandle() {
    QFETCH(QString, program);
    QFETCH(QString, folder);
    const auto handle = platform::startProcess(program, {QStringLiteral("x")}, folder);
    QVERIFY(!handle);
    QVERIFY(noChildLeft());
}

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
