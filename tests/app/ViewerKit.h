#pragma once

// Helpers for the tests that start the stand-in viewer (stand_in_viewer.cpp)
// and look at the processes this test process has started.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace viewerkit {

inline QString standInProgram() {
    return QStringLiteral(TORVANE_STAND_IN_VIEWER);
}

// Copies the stand-in to `path` as an executable file.
inline bool installStandIn(const QString& path) {
    QFile::remove(path);
    return QFile::copy(standInProgram(), path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What a stand-in reported when it started.
struct ViewerReport {
    QString workingFolder;
    QStringList arguments;
    QStringList descriptors; // "<number> -> <target>" of each descriptor it was handed
};

inline std::optional<ViewerReport> readReport(const QString& reportFolder, int pid) {
    QFile file(reportFolder + QStringLiteral("/%1.started").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> fields = file.readAll().split('\0');
    if (fields.size() < 3)
        return std::nullopt;
    fields.removeLast(); // after the last NUL
    ViewerReport result;
    result.workingFolder = QFile::decodeName(fields.takeFirst());
    const qsizetype count = fields.takeFirst().toLongLong();
    for (qsizetype i = 0; i < fields.size(); ++i)
        (i < count ? result.arguments : result.descriptors) << QFile::decodeName(fields[i]);
    return result;
}

// The report of a stand-in that has just been started, once it is written.
inline std::optional<ViewerReport> waitForReport(const QString& reportFolder, int pid) {
    const QDeadlineTimer deadline(5000);
    for (;;) {
        if (auto report = readReport(reportFolder, pid))
            return report;
        if (deadline.hasExpired())
            return std::nullopt;
        QTest::qWait(10);
    }
}

// Tells one stand-in (or, with pid 0, every stand-in) to end itself.
inline void askToQuit(const QString& reportFolder, int pid) {
    QFile file(reportFolder +
               (pid ? QStringLiteral("/%1.quit").arg(pid) : QStringLiteral("/all.quit")));
    file.open(QIODevice::WriteOnly);
}

// "R", "S", "Z", ... of a process, or "" once it is gone.
inline QByteArray processState(int pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(0);
}

// Whether the process has ended, collected or not.
inline bool hasEnded(int pid) {
    const QByteArray state = processState(pid);
    return state.isEmpty() || state == "Z" || state == "X";
}

// Every child of this process that has not been collected, zombies included.
inline QList<int> childProcesses() {
    QList<int> children;
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const int pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            children << pid;
    }
    return children;
}

// True when `pid` is no longer a child of ours: it has been collected.
inline bool isCollected(int pid) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// True when this process has no child at all, neither running nor ended.
inline bool noChildLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

} // namespace viewerkit
