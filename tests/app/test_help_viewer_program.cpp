// The "Help Viewer" program itself, as Torvane finds, starts and ends it.
#include "app/HelpViewerLauncher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Where Torvane looks for the viewer, in the folder where the build lays out
// the program.
QString viewerProgram() {
    return QString::fromStdString(app::helpViewerProgram(TORVANE_PROGRAM_FOLDER).string());
}

// Whether the process has a handler for `signal` (its "SigCgt" mask).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool valid = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&valid, 16);
            return valid && (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

} // namespace

class TestHelpViewerProgram : public QObject {
    Q_OBJECT

private slots:
    void viewerLiesBesideTheProgram();
    void endsNormallyOnTermination_data();
    void endsNormallyOnTermination();

private:
    QTemporaryDir temporary_;
};

void TestHelpViewerProgram::viewerLiesBesideTheProgram() {
    // The name the program looks for is the one the build gives the viewer.
    const QFileInfo viewer(viewerProgram());
    QCOMPARE(viewer.path(), QFileInfo(QStringLiteral(TORVANE_PROGRAM_FOLDER)).filePath());
    QVERIFY2(viewer.isFile() && viewer.isExecutable(), qPrintable(viewer.filePath()));
}

void TestHelpViewerProgram::endsNormallyOnTermination_data() {
    QTest::addColumn<QByteArray>("helpText");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("help file") << QByteArray("# Torvane Help\n\nSome *help*.\n") << true;
    QTest::newRow("missing help file") << QByteArray() << false;
}

void TestHelpViewerProgram::endsNormallyOnTermination() {
    QFETCH(QByteArray, helpText);
    QFETCH(bool, fileExists);
    QVERIFY(temporary_.isValid());
    const QString helpFile = temporary_.filePath(QStringLiteral("Torvane_en_GB.help"));
    QFile::remove(helpFile);
    if (fileExists) {
        QFile file(helpFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(helpText);
    }

    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    viewer.setProcessEnvironment(environment);
    viewer.start(viewerProgram(), {helpFile});
    QVERIFY2(viewer.waitForStarted(30000), qPrintable(viewer.errorString()));

    // Generous waits: this is about how it ends, not how fast.
    const QDeadlineTimer ready(30000);
    while (viewer.state() == QProcess::Running && !catches(viewer.processId(), SIGTERM) &&
           !ready.hasExpired())
        QTest::qWait(20);
    QCOMPARE(viewer.state(), QProcess::Running);
    QVERIFY(catches(viewer.processId(), SIGTERM));

    viewer.terminate(); // SIGTERM
    QVERIFY(viewer.waitForFinished(30000));
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHelpViewerProgram)
#include "test_help_viewer_program.moc"
