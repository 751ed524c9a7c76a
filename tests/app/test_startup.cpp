// The whole program in this process: start-up from a program folder, the
// user's changes through the main window, quitting through the requester
// and the settings file that shut-down leaves behind.
#include "ViewerKit.h"
#include "app/Startup.h"
#include "tests/TestFiles.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"
#include "ui/qt/LengthSpinBox.h"
#include "ui/qt/QtFrontEnd.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace viewerkit;

namespace {

const std::string EnglishLanguage = "\xEF\xBB\xBF\r\n"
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

std::string bytesOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

// The program and its Qt front end, made in the order start-up needs.
struct Running {
    app::Program program;
    ui::qt::QtFrontEnd frontEnd{program.images};
    std::vector<std::u16string> opened; // web addresses handed to the desktop

    QMainWindow* window() const {
        return qobject_cast<QMainWindow*>(frontEnd.window(ui::MainWindowNumber));
    }
    template <typename Widget> Widget* control(int number) const {
        return qobject_cast<Widget*>(frontEnd.control(ui::MainWindowNumber, number));
    }
    QCheckBox* classBox(int number) const { return control<QCheckBox>(number); }
    QString password() const { return control<QLineEdit>(ui::PasswordField)->text(); }
};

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
            const auto* message = window->findChild<QLabel*>(
                QStringLiteral("control%1").arg(ui::RequesterMessage), Qt::FindDirectChildrenOnly);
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
    void aChangeIsKeptWhileTheProgramRuns();
    void settingsAreKeptOnlyWhenChanged();
    void quitWithoutChanges_data();
    void quitWithoutChanges();
    void helpViewerOpenAtQuitIsEnded();

private:
    bool start(Running& running);
    RequesterSeen quit(Running& running);
    void handlePending(Running& running);
    void click(QCheckBox* box);

    std::filesystem::path settingsPath() const { return programFolder_ / "Torvane.prefs"; }
    std::filesystem::path userSettingsPath() const {
        return configFolder_ / "Velmora/Torvane/Torvane.prefs";
    }

    std::unique_ptr<testfiles::TemporaryFolder> root_;
    std::filesystem::path programFolder_;
    std::filesystem::path configFolder_;
};

void TestStartup::init() {
    root_ = std::make_unique<testfiles::TemporaryFolder>();
    QVERIFY(root_->isValid());
    programFolder_ = *root_ / "Torvane Program";
    configFolder_ = *root_ / "config";
    const std::filesystem::path home = *root_ / "home";
    for (const auto& folder : {programFolder_ / "Torvane.lang", configFolder_, home})
        QVERIFY(std::filesystem::create_directories(folder));
    QVERIFY(testfiles::writeBytes(programFolder_ / "Torvane.lang/en_GB.language", EnglishLanguage));
    qputenv("HOME", home.c_str());
    qputenv("XDG_CONFIG_HOME", configFolder_.c_str());
}

void TestStartup::cleanup() {
    QVERIFY(noChildLeft());
}

bool TestStartup::start(Running& running) {
    if (!app::StartUp(
            running.program, running.frontEnd, programFolder_,
            [&running](const std::u16string& address) { running.opened.push_back(address); }) ||
        !running.window() || !running.program.loop)
        return false;
    return QTest::qWaitForWindowExposed(running.window());
}

void TestStartup::handlePending(Running& running) {
    QCoreApplication::processEvents();
    while (const auto event = running.frontEnd.events().take())
        ui::HandleEvent(*running.program.loop, *event);
}

void TestStartup::click(QCheckBox* box) {
    // On the box itself: a click in the middle of a wide check box misses it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

RequesterSeen TestStartup::quit(Running& running) {
    RequesterSeen seen;
    answerYesWhenAsked(seen);
    running.frontEnd.events().post({ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuQuit});
    ui::RunEventLoop(*running.program.loop);
    app::ShutDown(running.program, running.frontEnd);
    return seen;
}

void TestStartup::optionsChangedInTheWindowAreSaved() {
    QVERIFY(testfiles::writeBytes(settingsPath(),
                                  bytesOf(settingsFile("en_GB", "CapitalLetters = 0|Letters = 1|"
                                                                "Numbers = 1|SpecialCharacters = 0|"
                                                                "Length = 20"))));
    Running running;
    QVERIFY(start(running));
    QVERIFY(running.window()->isVisible());
    QVERIFY2(
        QRegularExpression(QStringLiteral("^[a-z0-9]{20}$")).match(running.password()).hasMatch(),
        qPrintable(running.password()));

    click(running.classBox(ui::LettersBox));
    handlePending(running);
    click(running.classBox(ui::NumbersBox)); // the last class: capitals come back on
    handlePending(running);
    QVERIFY(running.classBox(ui::CapitalLettersBox)->isChecked());
    click(running.classBox(ui::SpecialCharsBox));
    handlePending(running);
    running.control<QSlider>(ui::LengthSlider)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    handlePending(running);
    QCOMPARE(running.control<ui::qt::LengthSpinBox>(ui::LengthSpin)->text(), QStringLiteral("21"));

    const RequesterSeen seen = quit(running);
    QVERIFY(seen.answered);
    QCOMPARE(seen.title, QStringLiteral("Torvane asks"));
    QCOMPARE(seen.message, QStringLiteral("Really quit?"));
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Leave"), QStringLiteral("Stay")}));
    QCOMPARE(running.program.state.window.quitRequested, 1);

    QCOMPARE(testfiles::readBytes(settingsPath()), std::string("\xEF\xBB\xBF\r\n"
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
    QVERIFY(!std::filesystem::exists(configFolder_ / "Velmora"));
}

void TestStartup::aChangeIsKeptWhileTheProgramRuns() {
    Running running;
    QVERIFY(start(running));
    click(running.classBox(ui::LettersBox));

    // The quit is asked for only once the change is on disk, so the loop has
    // to keep it by itself while it waits for the user.
    const std::string changed = testfiles::settingsFileBytes("en_GB", {1, 1, 0, 0, 16});
    std::string keptWhileRunning;
    RequesterSeen seen;
    QTimer watch;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (testfiles::readBytes(userSettingsPath()) == changed) {
            keptWhileRunning = changed;
            watch.stop();
            answerYesWhenAsked(seen);
            running.frontEnd.events().post(
                {ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuQuit});
        } else if (clock.elapsed() > 10000) {
            qFatal("The changed option was not kept while the program ran");
        }
    });
    watch.start(20);
    ui::RunEventLoop(*running.program.loop);
    app::ShutDown(running.program, running.frontEnd);
    QVERIFY(seen.answered);
    QCOMPARE(keptWhileRunning, changed);
    QCOMPARE(testfiles::readBytes(userSettingsPath()), changed);
}

void TestStartup::settingsAreKeptOnlyWhenChanged() {
    app::AppState state;
    state.settingsFolder = *root_ / "kept";
    QVERIFY(std::filesystem::create_directories(state.settingsFolder));
    const std::filesystem::path file = state.settingsFolder / "Torvane.prefs";
    state.window.language = state.keptSettings.language = u"en_GB";

    app::KeepChangedSettings(state); // as read at the start: nothing to write
    QVERIFY(!std::filesystem::exists(file));

    state.window.options.Length = 30;
    app::KeepChangedSettings(state);
    QCOMPARE(testfiles::readBytes(file), testfiles::settingsFileBytes("en_GB", {1, 0, 0, 0, 30}));

    // Kept once: a second keep without a change leaves the file alone, the
    // save at the quit writes whatever the file holds.
    std::filesystem::remove(file);
    app::KeepChangedSettings(state);
    QVERIFY(!std::filesystem::exists(file));
    app::SaveSettings(state);
    QVERIFY(std::filesystem::exists(file));

    state.window.language = u"de_DE";
    app::KeepChangedSettings(state);
    QVERIFY(testfiles::readBytes(file).find("Language = de_DE\r\n") != std::string::npos);
}

void TestStartup::quitWithoutChanges_data() {
    QTest::addColumn<QByteArray>("settings"); // in the program folder; empty: none
    QTest::addColumn<QString>("password");    // pattern of the first password
    QTest::addColumn<bool>("portable");       // saved beside the program, else per user
    QTest::addColumn<QByteArray>("saved");

    const QByteArray defaults = QByteArray::fromStdString(testfiles::settingsFileBytes("en_GB"));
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
        QVERIFY(testfiles::writeBytes(settingsPath(), bytesOf(settings)));

    Running running;
    QVERIFY(start(running));
    QVERIFY2(QRegularExpression(password).match(running.password()).hasMatch(),
             qPrintable(running.password()));
    QVERIFY(!running.window()->findChild<QWidget*>(QStringLiteral("randomFailure")));
    if (!portable) // the per-user folder is made at start-up
        QVERIFY(std::filesystem::is_directory(userSettingsPath().parent_path()));

    QVERIFY(quit(running).answered);
    QCOMPARE(testfiles::readBytes(portable ? settingsPath() : userSettingsPath()), bytesOf(saved));
    QVERIFY(!std::filesystem::exists(portable ? userSettingsPath() : settingsPath()));
}

void TestStartup::helpViewerOpenAtQuitIsEnded() {
    const std::filesystem::path reports = *root_ / "reports";
    QVERIFY(std::filesystem::create_directories(reports));
    qputenv("TORVANE_TEST_VIEWER_DIR", reports.c_str());
    QVERIFY(installStandIn(programFolder_ / "Help Viewer"));

    Running running;
    QVERIFY(start(running));
    const auto& watch = running.program.state.helpViewer;
    auto viewerPid = [&watch] {
        const std::lock_guard guard(watch->lock);
        return watch->helpViewer ? watch->helpViewer->id : std::int64_t(-1);
    };
    QVERIFY(QTest::qWaitForWindowActive(running.window()));
    QTest::keyClick(running.window(), Qt::Key_F1);
    handlePending(running);
    const std::int64_t pid = viewerPid();
    QVERIFY(pid > 0);
    const auto report = waitForReport(reports, pid);
    QVERIFY(report);
    QCOMPARE(report->arguments,
             std::vector<std::string>{(programFolder_ / "Torvane_en_GB.help").string()});
    QCOMPARE(report->workingFolder, std::filesystem::canonical(programFolder_).string());

    QTest::keyClick(running.window(), Qt::Key_F1);
    handlePending(running);
    QCOMPARE(viewerPid(), pid);

    // The web item hands the maker's address to the desktop as https.
    running.frontEnd.events().post({ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuOpenWeb});
    handlePending(running);
    QCOMPARE(running.opened.size(), std::size_t(1));
    QVERIFY(running.opened[0].starts_with(u"https://"));

    QVERIFY(quit(running).answered);
    QCOMPARE(viewerPid(), std::int64_t(-1));
    QVERIFY(isCollected(pid));
    QVERIFY(noChildLeft());
    qunsetenv("TORVANE_TEST_VIEWER_DIR");
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
