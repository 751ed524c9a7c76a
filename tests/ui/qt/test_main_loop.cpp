// The main window in use: what the user's actions post to the front end's
// event queue, and how the loop answers them (the class, length and slider
// rules, making and copying a password, the menu commands, switching the
// language and asking before quitting). Every action goes through the real
// widgets; the loop then takes the posted events.

#include "tests/ui/qt/UiTestKit.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>

#include <limits>

using uitest::Program;
using uitest::qs;
using uitest::u16;

namespace {

QString describe(const ui::Event& event) {
    const char* const kinds[] = {"control", "menu", "shortcut", "close"};
    return QStringLiteral("%1/%2/%3")
        .arg(event.window)
        .arg(QLatin1String(kinds[int(event.kind)]))
        .arg(event.number);
}

QStringList describe(const std::vector<ui::Event>& events) {
    QStringList out;
    for (const ui::Event& event : events)
        out << describe(event);
    return out;
}

QList<bool> ticks(const Program& program) {
    QList<bool> out;
    for (const int box : uitest::ClassBoxes)
        out << program.classBox(box)->isChecked();
    return out;
}

// Pastes `text` over the whole of the length field, as a user would.
void pasteIntoLength(const Program& program, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(program.lengthSpin(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(program.lengthSpin(), Qt::Key_V, Qt::ControlModifier);
}

// A point on the length field's up arrow, at its right end.
QPoint upArrow(const QWidget* spin) {
    return {spin->width() - 5, 5};
}

bool inClasses(QChar c, const QList<bool>& classes) {
    const char a = c.toLatin1();
    if (a >= 'A' && a <= 'Z')
        return classes[0];
    if (a >= 'a' && a <= 'z')
        return classes[1];
    if (a >= '0' && a <= '9')
        return classes[2];
    return a > ' ' && a <= '~' && classes[3];
}

// Runs `step` once no requester is shown any more.
void whenRequesterGone(std::function<void()> step) {
    QTimer::singleShot(5, [step = std::move(step)]() mutable {
        if (uitest::shownRequester())
            whenRequesterGone(std::move(step));
        else
            step();
    });
}

// The number of the Languages item that reads `name`, or -1.
int languageItemNamed(const Program& program, const QString& name) {
    for (int number = int(i18n::FirstLanguageItem); QAction* item = program.menuItem(number);
         ++number) {
        if (item->text() == name)
            return number;
    }
    return -1;
}

// The user's actions on the main window, one per row of the event table.
enum Action {
    ClickCapitals,
    ClickSmall,
    ClickDigits,
    ClickSpecials,
    SpaceOnDigits,
    SliderKey,
    SliderClick,
    LengthTyped,
    LengthPasted,
    LengthUpKey,
    LengthUpArrow,
    ClickGenerate,
    SpaceOnCopy,
    ChooseQuit,
    ChooseHelp,
    ChooseAbout,
    ChooseWebSite,
    ChooseLanguage,
    PressF1,
    CloseBox,
};

void act(Program& program, int action) {
    QSlider* slider = program.lengthSlider();
    switch (Action(action)) {
    case ClickCapitals:
    case ClickSmall:
    case ClickDigits:
    case ClickSpecials:
        uitest::clickBox(program.classBox(uitest::ClassBoxes[action - ClickCapitals]));
        break;
    case SpaceOnDigits:
        QTest::keyClick(program.classBox(ui::NumbersBox), Qt::Key_Space);
        break;
    case SliderKey:
        QTest::keyClick(slider, Qt::Key_Right);
        break;
    case SliderClick:
        QTest::mouseClick(slider, Qt::LeftButton, {},
                          QPoint(slider->width() - 20, slider->height() / 2));
        break;
    case LengthTyped:
        QTest::keyClick(program.lengthSpin(), Qt::Key_Backspace);
        break;
    case LengthPasted:
        pasteIntoLength(program, QStringLiteral("20"));
        break;
    case LengthUpKey:
        QTest::keyClick(program.lengthSpin(), Qt::Key_Up);
        break;
    case LengthUpArrow:
        QTest::mouseClick(program.lengthSpin(), Qt::LeftButton, {}, upArrow(program.lengthSpin()));
        break;
    case ClickGenerate:
        QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
        break;
    case SpaceOnCopy:
        QTest::keyClick(program.button(ui::ClipboardButton), Qt::Key_Space);
        break;
    case ChooseQuit:
    case ChooseHelp:
    case ChooseAbout:
    case ChooseWebSite:
        program.menuItem(action - ChooseQuit)->trigger();
        break;
    case ChooseLanguage:
        program.menuItem(4)->trigger();
        break;
    case PressF1:
        QTest::keyClick(program.window(), Qt::Key_F1);
        break;
    case CloseBox:
        program.window()->close();
        break;
    }
}

} // namespace

class TestMainLoop : public QObject {
    Q_OBJECT

private slots:
    void userActionPostsOneEvent_data();
    void userActionPostsOneEvent();
    void programChangesPostNothing();
    void waitingEventsCoalesce_data();
    void waitingEventsCoalesce();

    void integerValue_data();
    void integerValue();

    void generate_data();
    void generate();
    void noClassGivesEmptyPassword();
    void failingRandomSource();
    void copyMarksThePasswordSecret();
    void menuCommands_data();
    void menuCommands();

    void languageSwitch();
    void rightToLeftLanguageMirrorsTheWindow();
    void checkedLanguageChangesNothing();
    void quitRequest_data();
    void quitRequest();
};

void TestMainLoop::userActionPostsOneEvent_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("event"); // window/kind/number

    QTest::addRow("capital letters box") << int(ClickCapitals) << "0/control/3";
    QTest::addRow("small letters box") << int(ClickSmall) << "0/control/4";
    QTest::addRow("digits box") << int(ClickDigits) << "0/control/5";
    QTest::addRow("special characters box") << int(ClickSpecials) << "0/control/6";
    QTest::addRow("space on a box") << int(SpaceOnDigits) << "0/control/5";
    QTest::addRow("slider key") << int(SliderKey) << "0/control/7";
    QTest::addRow("slider click") << int(SliderClick) << "0/control/7";
    QTest::addRow("length typed") << int(LengthTyped) << "0/control/8";
    QTest::addRow("length pasted") << int(LengthPasted) << "0/control/8";
    QTest::addRow("length up key") << int(LengthUpKey) << "0/control/8";
    QTest::addRow("length up arrow") << int(LengthUpArrow) << "0/control/8";
    QTest::addRow("generate button") << int(ClickGenerate) << "0/control/9";
    QTest::addRow("space on copy button") << int(SpaceOnCopy) << "0/control/10";
    QTest::addRow("menu quit") << int(ChooseQuit) << "0/menu/0";
    QTest::addRow("menu help") << int(ChooseHelp) << "0/menu/1";
    QTest::addRow("menu about") << int(ChooseAbout) << "0/menu/2";
    QTest::addRow("menu web site") << int(ChooseWebSite) << "0/menu/3";
    QTest::addRow("menu language") << int(ChooseLanguage) << "0/menu/4";
    QTest::addRow("F1") << int(PressF1) << "0/menu/1";
    QTest::addRow("close box") << int(CloseBox) << "0/close/0";
}

void TestMainLoop::userActionPostsOneEvent() {
    QFETCH(int, action);
    QFETCH(QString, event);

    Program program;
    program.catalogue[u"Other"] = {u"Other", u"xx"};
    program.options.Letters = 1;
    QVERIFY(program.build());
    QVERIFY(program.showActive());

    act(program, action);
    QCOMPARE(describe(uitest::takeEvents(program.frontEnd)), QStringList{event});
    QVERIFY(program.window()->isVisible()); // the close box only asks
}

void TestMainLoop::programChangesPostNothing() {
    Program program;
    program.catalogue[u"Other"] = {u"Other", u"xx"};
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    ui::FrontEnd& frontEnd = program.frontEnd;
    constexpr int main = ui::MainWindowNumber;

    // Every change the program can make through the front end.
    for (const int box : uitest::ClassBoxes)
        frontEnd.setValue(main, box, !frontEnd.value(main, box));
    frontEnd.setValue(main, ui::LengthSlider, 40);
    frontEnd.setText(main, ui::LengthSpin, u"12");
    frontEnd.setValue(main, ui::LengthSpin, 30);
    frontEnd.setText(main, ui::PasswordField, u"typed by the program");
    frontEnd.setText(main, ui::GenerateButton, u"renamed");
    frontEnd.setToolTip(main, ui::LettersBox, u"new tip");
    frontEnd.setAccessibleName(main, ui::LengthSlider, u"new name");
    frontEnd.setWidth(main, ui::NumbersBox, 50);
    frontEnd.setMenuTitle(ui::FileMenu, u"renamed");
    frontEnd.setMenuItemText(ui::MenuAbout, u"renamed");
    frontEnd.setMenuItemChecked(4, true);
    frontEnd.setMenuItemChecked(4, false);
    frontEnd.enableWindow(main, false);
    frontEnd.enableWindow(main, true);
    ui::RelabelMainWindow(frontEnd, program.strings, program.requester);
    QVERIFY(ui::GenerateIntoWindow(frontEnd, core::secureWordSource()));
    // The same changes made on the widgets themselves.
    for (const int box : uitest::ClassBoxes)
        program.classBox(box)->setChecked(!program.classBox(box)->isChecked());
    program.lengthSlider()->setValue(20);
    program.lengthSpin()->setText(QStringLiteral("13"));
    program.lengthSpin()->setValue(31);
    program.passwordField()->setText(QStringLiteral("typed again"));
    QCOMPARE(describe(uitest::takeEvents(frontEnd)), QStringList());

    // The rules' own changes do not come back as events: the slider and the
    // length field do not feed each other, and a box ticked again by the
    // class rule asks for nothing more.
    for (const int box : uitest::ClassBoxes)
        frontEnd.setValue(main, box, box == ui::CapitalLettersBox);
    const auto answerOnce = [&](auto userAction, const char* expected) {
        userAction();
        const std::vector<ui::Event> posted = uitest::takeEvents(frontEnd);
        QCOMPARE(describe(posted), QStringList{QLatin1String(expected)});
        ui::HandleEvent(*program.loop, posted.front());
        QCOMPARE(describe(uitest::takeEvents(frontEnd)), QStringList());
    };
    answerOnce([&] { QTest::keyClick(program.lengthSlider(), Qt::Key_Left); }, "0/control/7");
    answerOnce([&] { pasteIntoLength(program, QStringLiteral("99")); }, "0/control/8");
    answerOnce([&] { uitest::clickBox(program.classBox(ui::CapitalLettersBox)); }, "0/control/3");
    QCOMPARE(program.lengthSpin()->text(), QStringLiteral("64"));
    QVERIFY(program.classBox(ui::CapitalLettersBox)->isChecked());
}

void TestMainLoop::waitingEventsCoalesce_data() {
    // g: click generate, c: click copy, r: the slider's Right key,
    // t: the program takes one event.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("delivered");

    QTest::addRow("same button twice") << "gg" << QStringList{"0/control/9"};
    QTest::addRow("three slider steps") << "rrr" << QStringList{"0/control/7"};
    QTest::addRow("two buttons") << "gc" << QStringList{"0/control/9", "0/control/10"};
    QTest::addRow("same button around another")
        << "gcg" << QStringList{"0/control/9", "0/control/10", "0/control/9"};
    QTest::addRow("same button after the first was taken")
        << "gtg" << QStringList{"0/control/9", "0/control/9"};
}

void TestMainLoop::waitingEventsCoalesce() {
    QFETCH(QString, script);
    QFETCH(QStringList, delivered);

    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());

    QStringList taken;
    for (const QChar step : script) {
        if (step == u'g')
            QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
        else if (step == u'c')
            QTest::mouseClick(program.button(ui::ClipboardButton), Qt::LeftButton);
        else if (step == u'r')
            QTest::keyClick(program.lengthSlider(), Qt::Key_Right);
        else if (auto event = program.frontEnd.events().take())
            taken << describe(*event);
    }
    taken << describe(uitest::takeEvents(program.frontEnd));
    QCOMPARE(taken, delivered);
}

void TestMainLoop::integerValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    QTest::addRow("hexadecimal") << "$ff" << qint64(255);
    QTest::addRow("hexadecimal capitals") << "$1A" << qint64(26);
    QTest::addRow("binary") << "%101" << qint64(5);
    QTest::addRow("binary stops at 2") << "%1021" << qint64(2);
    QTest::addRow("negative") << "-12" << qint64(-12);
    QTest::addRow("plus sign") << "+7" << qint64(7);
    QTest::addRow("blanks and a tail") << " \t 42x" << qint64(42);
    QTest::addRow("negative hexadecimal") << "-$10" << qint64(-16);
    QTest::addRow("no digits") << "abc" << qint64(0);
    QTest::addRow("empty") << "" << qint64(0);
    QTest::addRow("dollar alone") << "$" << qint64(0);
    QTest::addRow("space after the sign") << "- 5" << qint64(0);
    QTest::addRow("wraps past the largest")
        << "9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::addRow("wraps past 64 bits") << "18446744073709551617" << qint64(1);
    QTest::addRow("hexadecimal wraps") << "$1FFFFFFFFFFFFFFFF" << qint64(-1);
}

void TestMainLoop::integerValue() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(qint64(ui::integerValueOf(u16(text))), value);
}

void TestMainLoop::generate_data() {
    QTest::addColumn<QList<int>>("clicks"); // boxes, by control number
    QTest::addColumn<QList<int>>("sliderKeys");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<bool>>("classes");

    QTest::addRow("digits, 40") << QList<int>{5, 3}
                                << QList<int>{Qt::Key_End,  Qt::Key_PageDown, Qt::Key_PageDown,
                                              Qt::Key_Left, Qt::Key_Left,     Qt::Key_Left,
                                              Qt::Key_Left}
                                << 40 << QList<bool>{false, false, true, false};
    QTest::addRow("small letters and specials, 64")
        << QList<int>{4, 6, 3} << QList<int>{Qt::Key_End} << 64
        << QList<bool>{false, true, false, true};
    QTest::addRow("capitals, 3") << QList<int>{} << QList<int>{Qt::Key_Home} << 3
                                 << QList<bool>{true, false, false, false};
    QTest::addRow("all classes, 16")
        << QList<int>{4, 5, 6} << QList<int>{} << 16 << QList<bool>{true, true, true, true};
}

void TestMainLoop::generate() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, sliderKeys);
    QFETCH(int, length);
    QFETCH(QList<bool>, classes);

    Program program;
    int draws = 0;
    bool disabledWhileDrawing = true;
    QVERIFY(program.build([&](std::span<std::uint32_t> words) {
        ++draws;
        disabledWhileDrawing = disabledWhileDrawing && !program.window()->isEnabled();
        return core::secureWordSource()(words);
    }));
    QVERIFY(program.showActive());
    for (const int control : clicks) {
        uitest::clickBox(program.classBox(control));
        uitest::answerEvents(*program.loop);
    }
    for (const int key : sliderKeys)
        QTest::keyClick(program.lengthSlider(), Qt::Key(key));
    uitest::answerEvents(*program.loop);
    QCOMPARE(ticks(program), classes);
    QCOMPARE(program.lengthSlider()->value(), length);

    // Every press draws afresh; where a repeat is beyond chance, the two
    // passwords differ.
    QStringList passwords;
    for (int press = 1; press <= 2; ++press) {
        const int drawsBefore = draws;
        QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
        uitest::answerEvents(*program.loop);
        QVERIFY(draws > drawsBefore);
        const QString password = program.passwordField()->text();
        QCOMPARE(password.size(), length);
        for (const QChar c : password)
            QVERIFY2(inClasses(c, classes), qPrintable(password));
        passwords << password;
    }
    if (length >= 16)
        QVERIFY(passwords[0] != passwords[1]);
    QVERIFY(disabledWhileDrawing);
    QVERIFY(program.window()->isEnabled());
    QVERIFY(!program.window()->findChild<QMessageBox*>());
}

void TestMainLoop::noClassGivesEmptyPassword() {
    Program program;
    program.options = {0, 0, 0, 0, 16};
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    program.passwordField()->setText(QStringLiteral("stale"));
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));

    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.passwordField()->text(), QString());
    QVERIFY(!program.window()->findChild<QMessageBox*>());

    QTest::mouseClick(program.button(ui::ClipboardButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasText());
    QCOMPARE(data->text(), QString());
}

void TestMainLoop::failingRandomSource() {
    Program program;
    bool failing = false;
    QVERIFY(program.build([&](std::span<std::uint32_t> words) {
        return !failing && core::secureWordSource()(words);
    }));
    QVERIFY(program.showActive());
    QMainWindow* window = program.window();

    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.passwordField()->text().size(), 16);
    QVERIFY(!window->findChild<QMessageBox*>());

    failing = true;
    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.passwordField()->text(), QString());
    auto* message = window->findChild<QMessageBox*>(QStringLiteral("randomFailure"));
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), uitest::lookup(program.strings, "tMainRANDOMFAILED"));
    QVERIFY(window->isEnabled());
    message->close();
}

void TestMainLoop::copyMarksThePasswordSecret() {
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QString password = program.passwordField()->text();
    QVERIFY(!password.isEmpty());

    QTest::mouseClick(program.button(ui::ClipboardButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), password);
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    QCOMPARE(program.passwordField()->text(), password);
}

void TestMainLoop::menuCommands_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("help");
    QTest::addColumn<int>("webSite");

    QTest::addRow("open help") << int(ChooseHelp) << 1 << 0;
    QTest::addRow("F1") << int(PressF1) << 1 << 0;
    QTest::addRow("visit the web site") << int(ChooseWebSite) << 0 << 1;
}

void TestMainLoop::menuCommands() {
    QFETCH(int, action);
    QFETCH(int, help);
    QFETCH(int, webSite);

    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    act(program, action);
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.helpOpened, help);
    QCOMPARE(program.webSiteOpened, webSite);
}

// The places of the main window's controls as a user sees them, from the
// front end, and the sides the boxes and the length field's arrows are on.
void TestMainLoop::rightToLeftLanguageMirrorsTheWindow() {
    uitest::LanguageStore store;
    QVERIFY(store.add(u"English", u"en_GB", uitest::textsFor(u"Alpha")) &&
            store.add(u"Arabic", u"ar_EG", uitest::textsFor(u"Be")));
    Program program;
    program.useStore(store, u"ar_EG");
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    const ui::qt::QtFrontEnd& frontEnd = program.frontEnd;
    const auto shown = [&](int control) {
        return frontEnd.shownPlace(ui::MainWindowNumber, control);
    };
    const auto checkMirrored = [&](bool mirrored) {
        const int width = ui::MainWindowWidth;
        for (const ui::ControlLayout& layout : ui::MainControls) {
            const ui::Rect place = shown(layout.number);
            QCOMPARE(place.x, mirrored ? width - (layout.place.x + place.width) : layout.place.x);
        }
        // Copy on the right and Generate on the left, or the other way round.
        QCOMPARE(shown(ui::ClipboardButton).x > shown(ui::GenerateButton).x, mirrored);
        const Qt::LayoutDirection direction = mirrored ? Qt::RightToLeft : Qt::LeftToRight;
        for (const int box : uitest::ClassBoxes) {
            QCheckBox* classBox = program.classBox(box);
            QCOMPARE(classBox->layoutDirection(), direction);
            QStyleOptionButton option;
            option.initFrom(classBox);
            const QRect indicator =
                classBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, classBox);
            QCOMPARE(indicator.center().x() > classBox->width() / 2, mirrored);
        }
        QCOMPARE(program.lengthSlider()->layoutDirection(), direction);
        QCOMPARE(program.window()->menuBar()->layoutDirection(), direction);
        // The arrows sit at the field's end, the left in a mirrored window.
        QStyleOptionSpinBox spin;
        spin.initFrom(program.lengthSpin());
        const QRect arrows = program.lengthSpin()->style()->subControlRect(
            QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp, program.lengthSpin());
        QCOMPARE(arrows.center().x() < program.lengthSpin()->width() / 2, mirrored);
        // A password reads from left to right in either window.
        QCOMPARE(program.passwordField()->layoutDirection(), Qt::LeftToRight);
    };
    checkMirrored(true);

    // Copy still hands over the password as the field shows it.
    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QTest::mouseClick(program.button(ui::ClipboardButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QVERIFY(!program.passwordField()->text().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), program.passwordField()->text());

    // Switched at run time to a left-to-right language and back.
    program.menuItem(languageItemNamed(program, QStringLiteral("English")))->trigger();
    uitest::answerEvents(*program.loop);
    checkMirrored(false);
    program.menuItem(languageItemNamed(program, QStringLiteral("Arabic")))->trigger();
    uitest::answerEvents(*program.loop);
    checkMirrored(true);

    program.menuItem(languageItemNamed(program, QStringLiteral("English")))->trigger();
    uitest::answerEvents(*program.loop);
}

void TestMainLoop::languageSwitch() {
    const uitest::TwoLanguages languages;
    QVERIFY(languages.ready);
    const uitest::Texts& alpha = languages.alpha;
    const uitest::Texts& beta = languages.beta;

    Program program;
    program.useStore(languages.store, u"aa_AA");
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    const ui::qt::QtFrontEnd& frontEnd = program.frontEnd;

    const int alphaNumber = languageItemNamed(program, QStringLiteral("Alpha"));
    const int betaNumber = languageItemNamed(program, QStringLiteral("Beta"));
    QVERIFY(alphaNumber >= 4 && betaNumber >= 4);
    QAction* alphaItem = program.menuItem(alphaNumber);
    QAction* betaItem = program.menuItem(betaNumber);
    QVERIFY(alphaItem->isChecked());
    QCOMPARE(frontEnd.menu(ui::FileMenu)->title(), uitest::textOf(alpha, "tMenuFILE"));

    // What the user set before the switch.
    QTest::mouseClick(program.button(ui::GenerateButton), Qt::LeftButton);
    uitest::clickBox(program.classBox(ui::NumbersBox));
    pasteIntoLength(program, QStringLiteral("40"));
    uitest::answerEvents(*program.loop);
    const QString password = program.passwordField()->text();
    QVERIFY(!password.isEmpty());
    const QList<bool> ticked = ticks(program);
    QList<int> widthsBefore;
    for (const int box : uitest::ClassBoxes)
        widthsBefore << program.classBox(box)->width();

    betaItem->trigger();
    uitest::answerEvents(*program.loop);

    const auto box = [&](int number) { return program.classBox(number); };
    const std::pair<QString, const char*> targets[] = {
        {frontEnd.menu(ui::FileMenu)->title(), "tMenuFILE"},
        {program.menuItem(ui::MenuQuit)->text(), "tMenuQUIT"},
        {frontEnd.menu(ui::LanguagesMenu)->title(), "tMenuLANGUAGES"},
        {frontEnd.menu(ui::HelpMenu)->title(), "tMenuHELP"},
        {program.menuItem(ui::MenuOpenHelp)->text(), "tMenuOPENHELP"},
        {program.menuItem(ui::MenuAbout)->text(), "tMenuABOUT"},
        {program.menuItem(ui::MenuOpenWeb)->text(), "tMenuOPENWEB"},
        {program.control<QGroupBox>(ui::PasswordFrame)->title(), "tMainYOURPASSWORD"},
        {program.passwordField()->accessibleName(), "tMainYOURPASSWORD"},
        {program.control<QGroupBox>(ui::SettingsFrame)->title(), "tMainSETTINGS"},
        {box(ui::CapitalLettersBox)->text(), "tMainCAPITALLETTERS"},
        {box(ui::CapitalLettersBox)->toolTip(), "tMainCAPITALLETTERSTIP"},
        {box(ui::LettersBox)->text(), "tMainLETTERS"},
        {box(ui::LettersBox)->toolTip(), "tMainLETTERSTIP"},
        {box(ui::NumbersBox)->text(), "tMainNUMBERS"},
        {box(ui::NumbersBox)->toolTip(), "tMainNUMBERSTIP"},
        {box(ui::SpecialCharsBox)->text(), "tMainSPECIALCHARS"},
        {box(ui::SpecialCharsBox)->toolTip(), "tMainSPECIALCHARSTIP"},
        {program.lengthSpin()->toolTip(), "tMainLENGTHTIP"},
        {program.lengthSpin()->accessibleName(), "tMainLENGTHTIP"},
        {program.lengthSlider()->toolTip(), "tMainLENGTHTIP"},
        {program.lengthSlider()->accessibleName(), "tMainLENGTHTIP"},
        {program.button(ui::ClipboardButton)->text(), "tMainCLIPBOARD"},
        {program.button(ui::ClipboardButton)->toolTip(), "tMainCLIPBOARDTIP"},
        {program.button(ui::GenerateButton)->text(), "tMainGENERATE"},
        {qs(program.requester.Title), "tGenMESSAGE"},
    };
    for (const auto& [shown, key] : targets)
        QCOMPARE(shown, uitest::textOf(beta, key));
    QCOMPARE(qs(program.requester.Buttons),
             uitest::textOf(beta, "tGenNO") + u'|' + uitest::textOf(beta, "tGenYES"));
    for (int i = 0; i < 4; ++i) {
        QCheckBox* classBox = box(uitest::ClassBoxes[i]);
        QCOMPARE(classBox->geometry(),
                 QRect(20, 110 + 30 * i,
                       QFontMetrics(frontEnd.font(0)).horizontalAdvance(classBox->text()) + 20,
                       20));
        QVERIFY(classBox->width() != widthsBefore[i]);
    }

    // The password field's context menu, item by item, its shortcuts kept.
    QMenu* menu = uitest::openContextMenu(program.passwordField());
    QVERIFY(menu);
    const std::pair<const char*, const char*> editItems[] = {{"edit-copy", "tEditCOPY"},
                                                             {"select-all", "tEditSELECTALL"}};
    for (const auto& [name, key] : editItems) {
        const QAction* item = menu->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(item, name);
        QCOMPARE(item->text().section(QLatin1Char('\t'), 0, 0), uitest::textOf(beta, key));
    }
    const QAction* copyItem = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    QCOMPARE(copyItem->text().section(QLatin1Char('\t'), 1),
             QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    menu->close();

    QVERIFY(betaItem->isChecked());
    QVERIFY(!alphaItem->isChecked());
    QCOMPARE(alphaItem->text(), QStringLiteral("Alpha"));
    QCOMPARE(program.currentLanguageItem, betaNumber);
    QCOMPARE(qs(program.language), QStringLiteral("bb_BB"));
    QCOMPARE(program.window()->windowTitle(), QStringLiteral("Torvane v1.0.0.0 (x64) - Velmora"));
    QCOMPARE(program.passwordField()->text(), password);
    QCOMPARE(ticks(program), ticked);
    QCOMPARE(program.lengthSpin()->text(), QStringLiteral("40"));
    QCOMPARE(program.lengthSlider()->value(), 40);

    // The quit question now speaks the new language.
    QString title;
    QStringList buttons;
    uitest::whenRequesterShown([&](QWidget* requester) {
        title = requester->windowTitle();
        for (QPushButton* button : uitest::buttonsOf(requester))
            buttons << button->text();
        QTest::keyClick(requester, Qt::Key_Escape);
    });
    program.window()->close();
    uitest::answerEvents(*program.loop);
    QCOMPARE(title, uitest::textOf(beta, "tGenMESSAGE"));
    QCOMPARE(buttons,
             (QStringList{uitest::textOf(beta, "tGenYES"), uitest::textOf(beta, "tGenNO")}));
    QCOMPARE(program.quitRequested, 0);
}

void TestMainLoop::checkedLanguageChangesNothing() {
    const uitest::TwoLanguages languages;
    QVERIFY(languages.ready);
    Program program;
    program.useStore(languages.store, u"aa_AA");
    QVERIFY(program.build());
    const std::int64_t current = program.currentLanguageItem;
    QAction* checked = program.menuItem(int(current));
    QVERIFY(checked);
    QCOMPARE(checked->text(), QStringLiteral("Alpha"));

    // A reload or relabel would show these texts.
    program.strings[u"tMenuFILE"] = u"changed";
    program.strings[u"tMainGENERATE"] = u"changed";
    const QString fileTitle = program.frontEnd.menu(ui::FileMenu)->title();

    checked->trigger();
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.frontEnd.menu(ui::FileMenu)->title(), fileTitle);
    QVERIFY(program.button(ui::GenerateButton)->text() != QLatin1String("changed"));
    QCOMPARE(qs(program.strings[u"tMenuFILE"]), QStringLiteral("changed"));
    QCOMPARE(program.currentLanguageItem, current);
    QCOMPARE(qs(program.language), QStringLiteral("aa_AA"));
    int checkMarks = 0;
    for (QAction* item : program.frontEnd.menu(ui::LanguagesMenu)->actions())
        checkMarks += item->isChecked();
    QCOMPARE(checkMarks, 1);
    QVERIFY(checked->isChecked());
}

void TestMainLoop::quitRequest_data() {
    QTest::addColumn<bool>("closeBox"); // else the Quit menu item
    QTest::addColumn<bool>("yes");

    QTest::addRow("quit item, no") << false << false;
    QTest::addRow("quit item, yes") << false << true;
    QTest::addRow("close box, no") << true << false;
    QTest::addRow("close box, yes") << true << true;
}

void TestMainLoop::quitRequest() {
    QFETCH(bool, closeBox);
    QFETCH(bool, yes);

    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    QMainWindow* window = program.window();
    program.passwordField()->setText(QStringLiteral("kept"));

    const auto ask = [&] {
        if (closeBox)
            window->close();
        else
            program.menuItem(ui::MenuQuit)->trigger();
    };
    const auto answerYes = [](QWidget* requester) {
        QTest::mouseClick(uitest::buttonsOf(requester).front(), Qt::LeftButton);
    };

    QString message;
    bool disabledWhileAsking = false;
    bool answeredNo = false;
    int quitAfterNo = -1;
    bool enabledAfterNo = false;
    QTimer::singleShot(0, ask);
    uitest::whenRequesterShown([&](QWidget* requester) {
        message = uitest::partOf<QLabel>(requester, ui::RequesterMessage)->text();
        disabledWhileAsking = !window->isEnabled();
        if (yes) {
            answerYes(requester);
            return;
        }
        QTest::mouseClick(uitest::buttonsOf(requester).back(), Qt::LeftButton);
        whenRequesterGone([&] {
            answeredNo = true;
            quitAfterNo = program.quitRequested;
            enabledAfterNo = window->isEnabled();
            ask(); // ends the loop
            uitest::whenRequesterShown(answerYes);
        });
    });
    ui::RunEventLoop(*program.loop);

    QCOMPARE(message, uitest::lookup(program.strings, "tReqSURETOEXIT"));
    QVERIFY(disabledWhileAsking);
    QCOMPARE(answeredNo, !yes);
    if (!yes) {
        QCOMPARE(quitAfterNo, 0);
        QVERIFY(enabledAfterNo);
    }
    QCOMPARE(program.quitRequested, 1);
    QCOMPARE(describe(program.lastEvent),
             closeBox ? QStringLiteral("0/close/0") : QStringLiteral("0/menu/0"));
    QVERIFY(window->isEnabled());
    QVERIFY(window->isVisible());
    QCOMPARE(program.passwordField()->text(), QStringLiteral("kept"));
    QVERIFY(!uitest::shownRequester());
}

QTEST_MAIN(TestMainLoop)
#include "test_main_loop.moc"
