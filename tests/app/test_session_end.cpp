// The session's end while Torvane runs: the system's signals, the desktop's
// session manager and a display that goes away end the program as a
// confirmed quit would, without the question: the settings hold what the
// user changed, the help viewer is ended, the exit code is 0.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ProcessState.h"

#include <csignal>

#include <signal.h>

namespace {

// The folder the build lays the program out in, with its language store and
// the real help viewer.
const QString ProgramFolder = QStringLiteral(TORVANE_PROGRAM_FOLDER);

// A program folder of its own with an empty settings file: portable mode,
// so the settings are written there.
bool layOutProgramFolder(const QString& folder) {
    return QDir().mkpath(folder) &&
           QFile::copy(ProgramFolder + QStringLiteral("/Help Viewer"),
                       folder + QStringLiteral("/Help Viewer")) &&
           QFile::copy(ProgramFolder + QStringLiteral("/Torvane.lang"),
                       folder + QStringLiteral("/Torvane.lang")) &&
           QFile(folder + QStringLiteral("/Torvane.prefs")).open(QIODevice::WriteOnly);
}

QByteArray settingsIn(const QString& folder) {
    QFile file(folder + QStringLiteral("/Torvane.prefs"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A viewer that ended by itself just before Torvane did is handed to the
// system's first process to collect, which in a container may never happen:
// such a leftover holds nothing and counts as ended.
bool running(qint64 pid) {
    return !viewerkit::hasEnded(pid);
}

// A private X server; its display name once it is ready.
struct XServer {
    QProcess process;
    QString display;

    bool start() {
        process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-noreset")});
        if (!process.waitForStarted(10000))
            return false;
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        display = QStringLiteral(":") + QString::fromLatin1(process.readLine().trimmed());
        return display.size() > 1;
    }
    ~XServer() {
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    void endOfSessionSavesAndEndsTheViewer_data();
    void endOfSessionSavesAndEndsTheViewer();
    void torvaneEndsOnSigterm();
};

void TestSessionEnd::endOfSessionSavesAndEndsTheViewer_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("SIGTERM (the desktop or kill ends the session)") << QStringLiteral("TERM");
    QTest::newRow("SIGHUP (the terminal or login session is gone)") << QStringLiteral("HUP");
    QTest::newRow("SIGINT (Ctrl+C)") << QStringLiteral("INT");
    QTest::newRow("SIGTERM while the quit question is open") << QStringLiteral("TERM asking");
    QTest::newRow("the session manager's Quit") << QStringLiteral("quit event");
    QTest::newRow("the X display goes away") << QStringLiteral("display lost");
}

void TestSessionEnd::endOfSessionSavesAndEndsTheViewer() {
    QFETCH(QString, how);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = temporary.filePath(QStringLiteral("Torvane"));
    QVERIFY(layOutProgramFolder(folder));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), temporary.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temporary.path());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (how == QStringLiteral("TERM asking"))
        environment.insert(QStringLiteral("TORVANE_TEST_ASK_FIRST"), QStringLiteral("1"));
    if (how == QStringLiteral("quit event"))
        environment.insert(QStringLiteral("TORVANE_TEST_QUIT_EVENT"), QStringLiteral("1"));
    XServer server;
    if (how == QStringLiteral("display lost")) {
        QVERIFY2(server.start(), "Xvfb did not start");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), server.display);
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QProcess torvane;
    torvane.setProcessEnvironment(environment);
    torvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    torvane.start(QStringLiteral(TORVANE_SESSION_END_USER), {folder});
    QVERIFY2(torvane.waitForStarted(30000), qPrintable(torvane.errorString()));
    while (!torvane.canReadLine() && torvane.waitForReadyRead(30000)) {
    }
    const QByteArray ready = torvane.readLine().trimmed();
    QVERIFY2(ready.startsWith("ready "), ready.constData());
    const qint64 viewer = ready.mid(6).toLongLong();
    QVERIFY(viewer > 0 && running(viewer));
    // The changes were kept before help opened; the file goes now, so what
    // is found at the end is what the end of the session saved.
    QVERIFY(!settingsIn(folder).isEmpty());
    QVERIFY(QFile::remove(folder + QStringLiteral("/Torvane.prefs")));
    if (how == QStringLiteral("TERM asking")) {
        while (!torvane.canReadLine() && torvane.waitForReadyRead(30000)) {
        }
        QCOMPARE(torvane.readLine().trimmed(), QByteArray("asking"));
    }

    if (how.startsWith(QStringLiteral("TERM")))
        ::kill(pid_t(torvane.processId()), SIGTERM);
    else if (how == QStringLiteral("HUP"))
        ::kill(pid_t(torvane.processId()), SIGHUP);
    else if (how == QStringLiteral("INT"))
        ::kill(pid_t(torvane.processId()), SIGINT);
    else if (how == QStringLiteral("display lost"))
        server.process.kill();
    else if (how == QStringLiteral("quit event"))
        QVERIFY(torvane.write("quit\n") == 5 && torvane.waitForBytesWritten(30000));

    const bool finished = torvane.waitForFinished(30000);
    const bool viewerLeft = running(viewer);
    if (viewerLeft)
        ::kill(pid_t(viewer), SIGKILL);
    QVERIFY(finished);
    QCOMPARE(torvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(torvane.exitCode(), 0);
    QVERIFY2(!viewerLeft, "the help viewer outlived Torvane");
    QCOMPARE(settingsIn(folder), QByteArray("\xEF\xBB\xBF\r\n"
                                            "; Torvane Preferences\r\n"
                                            "[Language]\r\n"
                                            "Language = en_GB\r\n"
                                            "[General]\r\n"
                                            "CapitalLetters = 1\r\n"
                                            "Letters = 1\r\n"
                                            "Numbers = 1\r\n"
                                            "SpecialCharacters = 0\r\n"
                                            "Length = 40\r\n"));
}

// The program itself: once its window is painted, SIGTERM ends it with exit
// code 0 and the settings written, instead of the signal ending it at once.
void TestSessionEnd::torvaneEndsOnSigterm() {
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = temporary.filePath(QStringLiteral("Torvane"));
    QVERIFY(layOutProgramFolder(folder));
    QVERIFY(QFile::copy(ProgramFolder + QStringLiteral("/Torvane"),
                        folder + QStringLiteral("/Torvane")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), temporary.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temporary.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TORVANE_FIRST_PAINT_MARKER"), QStringLiteral("1"));
    QProcess torvane;
    torvane.setProcessEnvironment(environment);
    torvane.start(folder + QStringLiteral("/Torvane"), {});
    QVERIFY2(torvane.waitForStarted(30000), qPrintable(torvane.errorString()));
    while (!torvane.canReadLine() && torvane.waitForReadyRead(30000)) {
    }
    QCOMPARE(torvane.readLine().trimmed(), QByteArray("first-paint"));

    torvane.terminate();
    QVERIFY(torvane.waitForFinished(30000));
    QCOMPARE(torvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(torvane.exitCode(), 0);
    QVERIFY(settingsIn(folder).contains("[General]\r\nCapitalLetters = 1\r\n"));
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "test_session_end.moc"
