// The built program, started where no window can be opened.
#include "tests/TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList filesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

} // namespace

class TestTorvaneExecutable : public QObject {
    Q_OBJECT

private slots:
    void noDisplayIsAFailedStart_data();
    void noDisplayIsAFailedStart();
};

void TestTorvaneExecutable::noDisplayIsAFailedStart_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("a platform argument is not read")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("other arguments are not read")
        << QStringList{QStringLiteral("--help"), QStringLiteral("-display"), QStringLiteral(":0")};
}

void TestTorvaneExecutable::noDisplayIsAFailedStart() {
    QFETCH(QStringList, arguments);
    const QString display = QStringLiteral(":987");
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X987")))
        QSKIP("a display :987 exists here");

    const QString program = QStringLiteral(TORVANE_EXECUTABLE);
    const QString portableSettings = QFileInfo(program).path() + QStringLiteral("/Torvane.prefs");
    const std::string portableBefore = testfiles::readBytes(portableSettings.toStdString());

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString home = temporary.filePath(QStringLiteral("home"));
    const QString config = temporary.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(config));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

    QProcess torvane;
    torvane.setProcessEnvironment(environment);
    torvane.start(program, arguments);
    QVERIFY2(torvane.waitForFinished(30000), qPrintable(torvane.errorString()));

    const QByteArray errors = torvane.readAllStandardError();
    QCOMPARE(torvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(torvane.exitCode(), 1);
    // The toolkit's own warning first (which display it could not reach),
    // Torvane's line last.
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    QVERIFY2(lines.size() >= 2 && errors.endsWith('\n'), errors.constData());
    QVERIFY2(errors.contains(display.toLatin1()), errors.constData());
    QVERIFY2(lines.last().startsWith("Torvane: no window can be opened here ("),
             errors.constData());
    QCOMPARE(torvane.readAllStandardOutput(), QByteArray());
    QCOMPARE(filesBelow(temporary.path()),
             (QStringList{config, home})); // no settings file, no per-user folder
    QCOMPARE(testfiles::readBytes(portableSettings.toStdString()), portableBefore);
}

QTEST_GUILESS_MAIN(TestTorvaneExecutable)
#include "test_torvane_executable.moc"
