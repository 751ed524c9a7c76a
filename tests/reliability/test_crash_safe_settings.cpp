// The settings file is always either the old or the new content, byte for
// byte: when the program is killed in the middle of saves, and when the
// disk is full.
#include "settings/SettingsStore.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

class TestCrashSafeSettings : public QObject {
    Q_OBJECT

private slots:
    void killedDuringSavesLeavesOldOrNew() {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Torvane.prefs"));
        const QByteArray first = testfiles::settingsFileBytes("en_GB", {1, 0, 0, 0, 16});
        const QByteArray second = testfiles::settingsFileBytes("de_DE", {1, 1, 1, 1, 64});

        settings::saveSettings(folder.path() + QLatin1Char('/'),
                               {QStringLiteral("en_GB"), {1, 0, 0, 0, 16}});
        int sawFirst = 0;
        int sawSecond = 0;
        for (int round = 0; round < 60; ++round) {
            QProcess saver;
            saver.start(QStringLiteral(TORVANE_SETTINGS_SAVER), {folder.path()});
            QVERIFY(saver.waitForReadyRead(5000));
            // Kill it at a different moment of its save loop every time.
            QThread::usleep(QRandomGenerator::global()->bounded(200u, 20000u));
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(5000));

            const QByteArray content = testfiles::readBytes(path);
            QVERIFY2(content == first || content == second, content.constData());
            (content == first ? sawFirst : sawSecond)++;
        }
        QVERIFY(sawFirst > 0 && sawSecond > 0); // the kills did land mid-loop
    }

    void fullDiskLeavesOldFile() {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QTemporaryDir mountPoint;
        if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0,
                    "size=64k") != 0)
            QSKIP("no tmpfs can be mounted here");
        const QString folder = mountPoint.path() + QLatin1Char('/');
        const QByteArray old = testfiles::settingsFileBytes("en_GB", {1, 0, 0, 0, 16});
        settings::saveSettings(folder, {QStringLiteral("en_GB"), {1, 0, 0, 0, 16}});
        QCOMPARE(testfiles::readBytes(folder + QStringLiteral("Torvane.prefs")), old);

        // Fill the file system to the last byte.
        {
            QFile filler(folder + QStringLiteral("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write("x", 1) == 1) {
            }
        }
        settings::saveSettings(folder, {QStringLiteral("de_DE"), {1, 1, 1, 1, 64}});
        QCOMPARE(testfiles::readBytes(folder + QStringLiteral("Torvane.prefs")), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QVERIFY(::umount(QFile::encodeName(mountPoint.path()).constData()) == 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafeSettings)
#include "test_crash_safe_settings.moc"
