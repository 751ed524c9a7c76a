// The whole program in this process: start-up from a program folder, the
// user's changes through the main window, quitting through the requester
// and the settings file that shut-down leaves behind.
#include "ViewerKit.h"
#include "app/Startup.h"
#include "tests/TestFiles.h"
#include "ui/LengthSpinBox.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace viewerkit;

namespace {

const QByteArray EnglishLanguage = "\xEF\xBB\xBF\r\n"
                                   "[LANGUAGE FILE]\r\n"
                                   "tLangFileNAME = English\r\n"
                                   "tLangFileLANGID = en_GB\r\n"
                                   "[GENERAL]\r\n"
                                   "tGenMESSAGE = Torvane asks\r\n"
                                   "tGenNO = Stay\r\n"
                                   "tGenYES = Leave\r\n"
                                   "tReqSURETOEXIT = Really quit?\r\n";

// A settings file as the program writes it: byte-order mark, an empty first
// line, then each line with CR LF.
QByteArray settingsFile(const QByteArray& language, const QByteArray& general) {
    QByteArray bytes =
        "\xEF\xBB\xBF\r\n; Torvane Preferences\r\n[Language]\r\nLanguage = " + language +
        "\r\n[General]\r\n";
    for (const QByteArray& line : general.split('|'))
        bytes += line + "\r\n";
    return bytes;
}

// What the confirmation requester showed before it was answered.
struct RequesterSeen {
    bool answered = false;
    QString title;
    QString message;
    QStringList buttons;
};

// Answers yes (the Return key) to the requester as soon as it is the active
// window. A requester that never comes would leave the loop waiting for
// ever, so the test process gives up loudly instead.
void answerYesWhenAsked(RequesterSeen& seen) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, &seen] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const auto* message = window->findChild<QLabel*>(QStringLiteral("message"));
            if (!message || !window->isVisible() || !window->isActiveWindow())
                continue;
            seen.title = window->windowTitle();
            seen.message = message->text();
            for (const QPushButton* button : window->findChildren<QPushButton*>())
                seen.buttons << button->text();
            seen.buttons.sort();
            seen.answered = true;
            timer->deleteLater();
            timer->stop();
            QTest::keyClick(window, Qt::Key_Return);
            return;
        }
        if (clock->elapsed() > 10000)
            qFatal("The quit requester did not appear");
    });
    timer->start(20);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionsChangedInTheWindowAreSaved();
    void quitWithoutChanges_data();
    void quitWithoutChanges();
    void helpViewerOpenAtQuitIsEnded();

private:
    bool start(app::Program& program);
    RequesterSeen quit(app::Program& program);
    void handlePending(app::Program& program);
    void click(QCheckBox* box);

    QString settingsPath() const { return programFolder_ + QLatin1String("Torvane.prefs"); }
    QString userSettingsPath() const {
        return configFolder_ + QLatin1String("/Velmora/Torvane/Torvane.prefs");
    }

    std::unique_ptr<QTemporaryDir> root_;
    QString programFolder_;
    QString configFolder_;
};

void TestStartup::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    programFolder_ = root_->filePath(QStringLiteral("Torvane Program")) + QLatin1Char('/');
    configFolder_ = root_->filePath(QStringLiteral("config"));
    const QString home = root_->filePath(QStringLiteral("home"));
    for (const QString& folder :
         {programFolder_ + QLatin1String("Torvane.lang"), configFolder_, home})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(testfiles::writeBytes(programFolder_ + QLatin1String("Torvane.lang/en_GB.language"),
                                  EnglishLanguage));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_));
    ui::events().clear();
}

void TestStartup::cleanup() {
    ui::events().clear();
    QVERIFY(noChildLeft());
}

bool TestStartup::start(app::Program& program) {
    if (!app::StartUp(program, programFolder_) || !program.window || !program.loop)
        return false;
    return QTest::qWaitForWindowExposed(program.window.get());
}

void TestStartup::handlePending(app::Program& program) {
    while (const auto event = ui::events().take())
        ui::HandleEvent(*program.loop, *event);
}

void TestStartup::click(QCheckBox* box) {
    // On the box itself: a click in the middle of a wide check box misses it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

RequesterSeen TestStartup::quit(app::Program& program) {
    RequesterSeen seen;
    answerYesWhenAsked(seen);
    ui::events().post({ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuQuit});
    ui::RunEventLoop(*program.loop);
    app::ShutDown(program);
    return seen;
}

void TestStartup::optionsChangedInTheWindowAreSaved() {
    QVERIFY(testfiles::writeBytes(settingsPath(),
                                  settingsFile("en_GB", "CapitalLetters = 0|Letters = 1|"
                                                        "Numbers = 1|SpecialCharacters = 0|"
                                                        "Length = 20")));
    app::Program program;
    QVERIFY(start(program));
    ui::MainWindow& window = *program.window;
    QVERIFY(window.isVisible());
    QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9]{20}$"))
                 .match(window.passwordField->text())
                 .hasMatch(),
             qPrintable(window.passwordField->text()));

    click(window.classBox(ui::LettersBox));
    handlePending(program);
    click(window.classBox(ui::NumbersBox)); // the last class: capitals come back on
    handlePending(program);
    QVERIFY(window.classBox(ui::CapitalLettersBox)->isChecked());
    click(window.classBox(ui::SpecialCharsBox));
    handlePending(program);
    window.lengthSlider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    handlePending(program);
    QCOMPARE(window.lengthSpin->text(), QStringLiteral("21"));

    const RequesterSeen seen = quit(program);
    QVERIFY(seen.answered);
    QCOMPARE(seen.title, QStringLiteral("Torvane asks"));
    QCOMPARE(seen.message, QStringLiteral("Really quit?"));
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Leave"), QStringLiteral("Stay")}));
    QCOMPARE(program.state.quitRequested, 1);

    QCOMPARE(testfiles::readBytes(settingsPath()), QByteArray("\xEF\xBB\xBF\r\n"
                                                              "; Torvane Preferences\r\n"
                                                              "[Language]\r\n"
                                                              "Language = en_GB\r\n"
                                                              "[General]\r\n"
                                                              "CapitalLetters = 1\r\n"
                                                              "Letters = 0\r\n"
                                                              "Numbers = 0\r\n"
                                                              "SpecialCharacters = 1\r\n"
                                                              "Length = 21\r\n"));
    // Portable use: nothing is made in the per-user folder.
    QVERIFY(!QFileInfo::exists(configFolder_ + QLatin1String("/Velmora")));
}

void TestStartup::quitWithoutChanges_data() {
    QTest::addColumn<QByteArray>("settings"); // in the program folder; empty: none
    QTest::addColumn<QString>("password");    // pattern of the first password
    QTest::addColumn<bool>("portable");       // saved beside the program, else per user
    QTest::addColumn<QByteArray>("saved");

    const QByteArray defaults = testfiles::settingsFileBytes("en_GB");
    QCOMPARE(defaults.size(), 151);
    QTest::newRow("no settings file anywhere")
        << QByteArray() << "^[A-Z]{16}$" << false << defaults;
    QTest::newRow("length not a number")
        << settingsFile("en_GB", "CapitalLetters = 0|Letters = 0|Numbers = 1|"
                                 "SpecialCharacters = 0|Length = abc")
        << "^[0-9]{3}$" << true
        << settingsFile("en_GB", "CapitalLetters = 0|Letters = 0|Numbers = 1|"
                                 "SpecialCharacters = 0|Length = 3");
    QTest::newRow("length above the range")
        << settingsFile("en_GB", "CapitalLetters = 0|Letters = 1|Numbers = 0|"
                                 "SpecialCharacters = 0|Length = 99")
        << "^[a-z]{64}$" << true
        << settingsFile("en_GB", "CapitalLetters = 0|Letters = 1|Numbers = 0|"
                                 "SpecialCharacters = 0|Length = 64");
    QTest::newRow("language not installed, every class clear")
        << settingsFile("xx_YY", "CapitalLetters = 0|Letters = 0|Numbers = 0|"
                                 "SpecialCharacters = 0|Length = 8")
        << "^$" << true
        << settingsFile("en_GB", "CapitalLetters = 0|Letters = 0|Numbers = 0|"
                                 "SpecialCharacters = 0|Length = 8");
}

void TestStartup::quitWithoutChanges() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, password);
    QFETCH(bool, portable);
    QFETCH(QByteArray, saved);
    if (!settings.isEmpty())
        QVERIFY(testfiles::writeBytes(settingsPath(), settings));

    app::Program program;
    QVERIFY(start(program));
    QVERIFY2(QRegularExpression(password).match(program.window->passwordField->text()).hasMatch(),
             qPrintable(program.window->passwordField->text()));
    QVERIFY(!program.window->findChild<QWidget*>(QStringLiteral("randomFailure")));
    if (!portable) // the per-user folder is made at start-up
        QVERIFY(QFileInfo(userSettingsPath()).dir().exists());

    QVERIFY(quit(program).answered);
    QCOMPARE(testfiles::readBytes(portable ? settingsPath() : userSettingsPath()), saved);
    QVERIFY(!QFileInfo::exists(portable ? userSettingsPath() : settingsPath()));
}

void TestStartup::helpViewerOpenAtQuitIsEnded() {
    const QString reports = root_->filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reports));
    qputenv("TORVANE_TEST_VIEWER_DIR", QFile::encodeName(reports));
    QVERIFY(installStandIn(programFolder_ + QLatin1String("Help Viewer")));

    app::Program program;
    QVERIFY(start(program));
    const auto& watch = program.state.helpViewer;
    auto viewerPid = [&watch] {
        const std::lock_guard guard(watch->lock);
        return watch->helpViewer ? watch->helpViewer->pid : -1;
    };
    QVERIFY(QTest::qWaitForWindowActive(program.window.get()));
    QTest::keyClick(program.window.get(), Qt::Key_F1);
    handlePending(program);
    const int pid = viewerPid();
    QVERIFY(pid > 0);
    const auto report = waitForReport(reports, pid);
    QVERIFY(report);
    QCOMPARE(report->arguments, QStringList{programFolder_ + QLatin1String("Torvane_en_GB.help")});
    QCOMPARE(report->workingFolder, QFileInfo(programFolder_).canonicalFilePath());

    QTest::keyClick(program.window.get(), Qt::Key_F1);
    handlePending(program);
    QCOMPARE(viewerPid(), pid);

    QVERIFY(quit(program).answered);
    QCOMPARE(viewerPid(), -1);
    QVERIFY(isCollected(pid));
    QVERIFY(noChildLeft());
    qunsetenv("TORVANE_TEST_VIEWER_DIR");
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
