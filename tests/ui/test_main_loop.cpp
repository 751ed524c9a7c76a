// The main window in use: what the user's actions post to the event queue,
// and how the loop answers them (the class, length and slider rules, making
// and copying a password, the menu commands, switching the language and
// asking before quitting). Every action goes through the real widgets; the
// loop then takes the posted events.

#include "UiTestKit.h"

#include "ui/LengthSpinBox.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>

#include <limits>

using uitest::Program;

namespace {

// Formats an event as window/kind/number, with the kind used as an index into the four names, so
// the event kinds must keep the order control, menu, shortcut, close. For example, a menu event
// numbered 2 in window 0 gives "0/menu/2", the same form as the expected strings in the data
// tables.
QString describe(const ui::Event& event) {
    const char* const kinds[] = {"control", "menu", "shortcut", "close"};
    return QStringLiteral("%1/%2/%3")
        .arg(event.window)
        .arg(QLatin1String(kinds[int(event.kind)]))
        .arg(event.number);
}

// Keeps the queue's order and count, so comparing two lists checks the order of the events and
// that no event was added or dropped.
QStringList describe(const std::vector<ui::Event>& events) {
    QStringList out;
    for (const ui::Event& event : events)
        out << describe(event);
    return out;
}

// Reads the tick state of the class boxes in classBoxes order, which the tables give as capitals,
// small letters, digits, specials.
QList<bool> ticks(const ui::MainWindow& window) {
    QList<bool> out;
    for (QCheckBox* box : window.classBoxes)
        out << box->isChecked();
    return out;
}

// Pastes `text` over the whole of the length field, as a user would.
void pasteIntoLength(ui::MainWindow& window, const QString& text) {
    // Putting the text on the clipboard and pasting it after Ctrl+A replaces the whole field in
    // one edit. The table expects a paste to post exactly one length event.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(window.lengthSpin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.lengthSpin, Qt::Key_V, Qt::ControlModifier);
}

// Selects the length field's text and types `keys` over it one by one; the
// loop answers after every keystroke.
void typeIntoLength(ui::MainLoop& loop, const QString& keys) {
    // Ctrl+A first, so the first key overwrites the old text. Answering after each key lets the
    // length rule act between keys. For "15", the "1" is raised to "3" before the "5" arrives,
    // which gives "35", not 15.
    QTest::keyClick(loop.window.lengthSpin, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : keys) {
        QTest::keyClick(loop.window.lengthSpin, key.toLatin1());
        uitest::answerEvents(loop);
    }
}

// Points on the length field's arrows, at its right end.
QPoint upArrow(const QWidget* spin) {
    // Offsets of 5 pixels from the right edge, and from the top or the bottom edge, keep each
    // point inside the field however wide it is laid out.
    return {spin->width() - 5, 5};
}
QPoint downArrow(const QWidget* spin) {
    return {spin->width() - 5, spin->height() - 5};
}

// Maps a character to its class index in classBoxes order. Any other printable ASCII character
// except space counts as special. A space, a control character or a character outside Latin-1
// (toLatin1 gives 0) is never accepted. For example, '#' is checked against classes[3].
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
    // Polls every 5 ms by starting a fresh timer while a requester is still shown. The step is
    // moved into each new timer, so it runs once, on the first poll that finds no requester.
    QTimer::singleShot(5, [step = std::move(step)]() mutable {
        if (uitest::shownRequester())
            whenRequesterGone(std::move(step));
        else
            step();
    });
}

// The user's actions on the main window, one per row of the event table.
enum Action {
    // The four box clicks must stay consecutive and in classBoxes order, and ChooseQuit to
    // ChooseWebSite must stay in menu item number order. act() turns them into indexes by
    // subtracting the first member of each run.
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

// Performs one user action through real input or by triggering a menu item. It never answers the
// posted events, so each caller decides when the loop sees them.
void act(Program& program, int action) {
    ui::MainWindow& window = *program.window;
    switch (Action(action)) {
    case ClickCapitals:
    case ClickSmall:
    case ClickDigits:
    case ClickSpecials:
        // Subtracting ClickCapitals gives 0 to 3; for example ClickDigits becomes classBoxes[2].
        uitest::clickBox(window.classBoxes[std::size_t(action - ClickCapitals)]);
        break;
    case SpaceOnDigits:
        // A space on the focused box toggles it. The table expects the same event as a mouse click
        // on that box.
        QTest::keyClick(window.classBoxes[2], Qt::Key_Space);
        break;
    case SliderKey:
        QTest::keyClick(window.lengthSlider, Qt::Key_Right);
        break;
    case SliderClick:
        // The click lands 20 pixels from the slider's right end, far from where the handle starts,
        // so it is a click on the groove and not a drag of the handle.
        QTest::mouseClick(
            window.lengthSlider, Qt::LeftButton, {},
            QPoint(window.lengthSlider->width() - 20, window.lengthSlider->height() / 2));
        break;
    case LengthTyped:
        // An edit made by keyboard, as opposed to the paste and the arrow rows, all of which must
        // post the same length event.
        QTest::keyClick(window.lengthSpin, Qt::Key_Backspace);
        break;
    case LengthPasted:
        pasteIntoLength(window, QStringLiteral("20"));
        break;
    case LengthUpKey:
        QTest::keyClick(window.lengthSpin, Qt::Key_Up);
        break;
    case LengthUpArrow:
        QTest::mouseClick(window.lengthSpin, Qt::LeftButton, {}, upArrow(window.lengthSpin));
        break;
    case ClickGenerate:
        QTest::mouseClick(window.generateButton, Qt::LeftButton);
        break;
    case SpaceOnCopy:
        QTest::keyClick(window.clipboardButton, Qt::Key_Space);
        break;
    case ChooseQuit:
    case ChooseHelp:
    case ChooseAbout:
    case ChooseWebSite:
        // menuItems is keyed by item number, and at() looks the number up. Subtracting ChooseQuit
        // gives numbers 0 to 3, which match the menu/0 to menu/3 rows.
        window.menuItems.at(action - ChooseQuit)->trigger();
        break;
    case ChooseLanguage:
        // Relies on a language item numbered 4. userActionPostsOneEvent provides one by adding a
        // catalogue entry before building the window.
        window.menuItems.at(4)->trigger();
        break;
    case PressF1:
        // F1 goes to the window itself. The table expects it to post the same menu event as the
        // help item, not a shortcut event.
        QTest::keyClick(&window, Qt::Key_F1);
        break;
    case CloseBox:
        // close() sends a close event. The window stays shown afterwards, because the close is
        // only posted for the loop to answer.
        window.close();
        break;
    }
}

} // namespace

// Each private slot is one test function, and each _data slot supplies the rows of the function
// with the same name. Qt Test calls init() before every row, and the event queue it clears is
// shared by every window the tests build.
class TestMainLoop : public QObject {
    Q_OBJECT

private slots:
    // Empties the shared queue, so events left over from the previous row cannot be taken by the
    // next one.
    void init() { ui::events().clear(); }

    void userActionPostsOneEvent_data();
    void userActionPostsOneEvent();
    void programChangesPostNothing();
    void waitingEventsCoalesce_data();
    void waitingEventsCoalesce();

    void classRule_data();
    void classRule();
    void lengthRule_data();
    void lengthRule();
    void sliderSetsTheLengthField();
    void lengthArrows_data();
    void lengthArrows();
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
    void checkedLanguageChangesNothing();
    void quitRequest_data();
    void quitRequest();
};

void TestMainLoop::userActionPostsOneEvent_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("event"); // window/kind/number

    // Control numbers 3 to 10 name the four boxes, the slider, the length field, the generate
    // button and the copy button. classBox() in the later tests takes the same numbers.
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
    // The extra catalogue entry gives the language menu the item numbered 4 that the
    // ChooseLanguage row triggers.
    program.catalogue[QStringLiteral("Other")] = {QStringLiteral("Other"), QStringLiteral("xx")};
    program.options.Letters = 1;
    program.build();
    QVERIFY(program.showActive());

    act(program, action);
    // Exactly one event must arrive. A widget signal that also posted, or a second signal from the
    // same input, would make the list longer.
    QCOMPARE(describe(uitest::takeEvents()), QStringList{event});
    // The close box row reaches this line too: the close event is only queued, so the window must
    // still be shown.
    QVERIFY(program.window->isVisible()); // the close box only asks
}

// Setters called by the program must not post events; only the user's input may. Otherwise the
// loop would answer its own changes.
void TestMainLoop::programChangesPostNothing() {
    Program program;
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());

    for (QCheckBox* box : window.classBoxes)
        box->setChecked(!box->isChecked());
    window.lengthSlider->setValue(40);
    window.lengthSpin->setText(QStringLiteral("12"));
    window.lengthSpin->setValue(30);
    window.passwordField->setText(QStringLiteral("typed by the program"));
    // Renaming a menu item and relabelling the whole window change the texts without posting
    // events.
    window.menuItems.at(ui::MenuAbout)->setText(QStringLiteral("renamed"));
    ui::RelabelMainWindow(window, program.strings, program.requester);
    // Generating directly, with no button press, must succeed and stay silent.
    QVERIFY(ui::GenerateIntoWindow(window, core::secureWordSource()));
    QCOMPARE(describe(uitest::takeEvents()), QStringList());

    // The rules' own changes do not come back as events: the slider and the
    // length field do not feed each other, and a box ticked again by the
    // class rule asks for nothing more.
    for (QCheckBox* box : window.classBoxes)
        box->setChecked(box == window.classBoxes[0]);
    // Performs one user action and expects exactly one event. It hands that event straight to
    // HandleEvent, then requires that the loop's answer posted nothing further.
    const auto answerOnce = [&](auto userAction, const char* expected) {
        userAction();
        const std::vector<ui::Event> posted = uitest::takeEvents();
        QCOMPARE(describe(posted), QStringList{QLatin1String(expected)});
        ui::HandleEvent(*program.loop, posted.front());
        QCOMPARE(describe(uitest::takeEvents()), QStringList());
    };
    // Moving the slider from 16 to 15 makes the loop set the length field; that setting must not
    // post a length event back.
    answerOnce([&] { QTest::keyClick(window.lengthSlider, Qt::Key_Left); }, "0/control/7");
    // The paste of 99 is lowered to 64. Setting the slider to match must not post a slider event
    // back.
    answerOnce([&] { pasteIntoLength(window, QStringLiteral("99")); }, "0/control/8");
    // Clicking the only ticked box unticks it, and the class rule ticks it again, as in the
    // classRule row "capitals alone stay ticked". That program tick must post nothing.
    answerOnce([&] { uitest::clickBox(window.classBoxes[0]); }, "0/control/3");
    // 64 comes from the clamped paste, which came after the slider step.
    QCOMPARE(window.lengthSpin->text(), QStringLiteral("64"));
    QVERIFY(window.classBoxes[0]->isChecked());
}

void TestMainLoop::waitingEventsCoalesce_data() {
    // g: click generate, c: click copy, r: the slider's Right key,
    // t: the program takes one event.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("delivered");

    // Rows show that a repeat merges only with an identical event at the tail of the queue. "gg"
    // and "rrr" collapse to one event. In "gcg" the copy event sits between the two generate
    // events, so all three stay. In "gtg" the first event was already taken, so the second press
    // queues anew.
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
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());

    QStringList taken;
    for (const QChar step : script) {
        // The 't' branch takes one event as the program would. A later identical event then has
        // nothing waiting to merge with.
        if (step == u'g')
            QTest::mouseClick(window.generateButton, Qt::LeftButton);
        else if (step == u'c')
            QTest::mouseClick(window.clipboardButton, Qt::LeftButton);
        else if (step == u'r')
            QTest::keyClick(window.lengthSlider, Qt::Key_Right);
        else if (auto event = ui::events().take())
            taken << describe(*event);
    }
    // Whatever is still waiting follows, in queue order, after the events already taken.
    taken << describe(uitest::takeEvents());
    QCOMPARE(taken, delivered);
}

void TestMainLoop::classRule_data() {
    QTest::addColumn<QList<bool>>("before"); // capitals, small, digits, specials
    QTest::addColumn<QList<int>>("clicks");  // control numbers, in order
    QTest::addColumn<QList<bool>>("after");

    // Rules shown by these rows: unticking the last ticked box ticks capitals, unless that box is
    // capitals, which then stays ticked. Any single class may stand alone. Ticking is never
    // refused, even from a state where no box is ticked. For the second row, the first click
    // leaves small letters alone, and the second click clears them, so capitals come back.
    QTest::addRow("capitals may be cleared beside small letters")
        << QList<bool>{true, true, false, false} << QList<int>{3}
        << QList<bool>{false, true, false, false};
    QTest::addRow("then clearing small letters ticks capitals")
        << QList<bool>{true, true, false, false} << QList<int>{3, 4}
        << QList<bool>{true, false, false, false};
    QTest::addRow("capitals alone stay ticked")
        << QList<bool>{true, false, false, false} << QList<int>{3}
        << QList<bool>{true, false, false, false};
    QTest::addRow("digits alone may stand")
        << QList<bool>{true, false, false, false} << QList<int>{5, 3}
        << QList<bool>{false, false, true, false};
    QTest::addRow("clearing every class one by one")
        << QList<bool>{true, true, true, true} << QList<int>{3, 4, 5, 6}
        << QList<bool>{true, false, false, false};
    QTest::addRow("ticking capitals beside small letters")
        << QList<bool>{false, true, false, false} << QList<int>{3}
        << QList<bool>{true, true, false, false};
    QTest::addRow("ticking a box with all clear")
        << QList<bool>{false, false, false, false} << QList<int>{6}
        << QList<bool>{false, false, false, true};
}

void TestMainLoop::classRule() {
    QFETCH(QList<bool>, before);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<bool>, after);

    Program program;
    // The brace order is capitals, small letters, digits, specials, then length 16.
    program.options = {before[0], before[1], before[2], before[3], 16};
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());
    // A marker text that must survive, showing that no class change regenerates the password.
    window.passwordField->setText(QStringLiteral("unchanged"));

    for (const int control : clicks) {
        uitest::clickBox(window.classBox(control));
        // Each click is answered before the next one, so the rule acts on every step as a user
        // would see it.
        uitest::answerEvents(*program.loop);
    }
    QCOMPARE(ticks(window), after);
    QCOMPARE(window.passwordField->text(), QStringLiteral("unchanged"));
}

void TestMainLoop::lengthRule_data() {
    QTest::addColumn<QString>("how"); // paste, type (key by key) or erase
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("slider"); // 16 before

    // Values outside 3 to 64, as read by integerValueOf, are rewritten to the nearer bound and
    // move the slider. "$41" is hexadecimal 65, so it becomes "64". Text with no digits, such as
    // "abc", counts as 0 and becomes "3".
    QTest::addRow("paste 100") << "paste"
                               << "100"
                               << "64" << 64;
    QTest::addRow("paste 65") << "paste"
                              << "65"
                              << "64" << 64;
    QTest::addRow("paste $41") << "paste"
                               << "$41"
                               << "64" << 64;
    QTest::addRow("paste 40") << "paste"
                              << "40"
                              << "40" << 40;
    // addRow takes a printf-style format, so "%%" is needed to print one percent sign in the row
    // name. Rows show that in-range text that is not a plain decimal number, such as "%101" (5) or
    // "12abc" (12), is left as typed and leaves the slider at 16.
    QTest::addRow("paste %%101") << "paste"
                                 << "%101"
                                 << "%101" << 16;
    QTest::addRow("paste 12abc") << "paste"
                                 << "12abc"
                                 << "12abc" << 16;
    QTest::addRow("paste 2") << "paste"
                             << "2"
                             << "3" << 3;
    QTest::addRow("paste 0") << "paste"
                             << "0"
                             << "3" << 3;
    QTest::addRow("paste -5") << "paste"
                              << "-5"
                              << "3" << 3;
    QTest::addRow("paste abc") << "paste"
                               << "abc"
                               << "3" << 3;
    // An empty field counts as 0, so it is raised to the lower bound.
    QTest::addRow("erase the field") << "erase"
                                     << ""
                                     << "3" << 3;
    QTest::addRow("type 4 then 0") << "type"
                                   << "40"
                                   << "40" << 40;
    // After "40" is typed and accepted, a third "0" makes 400, which is lowered to 64.
    QTest::addRow("type a third digit after 40") << "type"
                                                 << "400"
                                                 << "64" << 64;
    QTest::addRow("type 1 then 5") << "type"
                                   << "15"
                                   << "35" << 35;
}

void TestMainLoop::lengthRule() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(int, slider);

    Program program;
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());

    if (how == QLatin1String("paste")) {
        pasteIntoLength(window, text);
        uitest::answerEvents(*program.loop);
    } else if (how == QLatin1String("type")) {
        typeIntoLength(*program.loop, text);
    } else {
        QTest::keyClick(window.lengthSpin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.lengthSpin, Qt::Key_Backspace);
        uitest::answerEvents(*program.loop);
    }
    QCOMPARE(window.lengthSpin->text(), field);
    QCOMPARE(window.lengthSlider->value(), slider);
    // The Length option follows the slider, not the field text. In the "%101" row the field shows
    // "%101" while Length stays 16.
    QCOMPARE(window.optionsFromControls().Length, slider);
}

void TestMainLoop::sliderSetsTheLengthField() {
    Program program;
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());
    // Starts with non-numeric text in the field. The slider must then replace that text outright.
    pasteIntoLength(window, QStringLiteral("12abc"));
    uitest::answerEvents(*program.loop);

    // End goes to 64. The expected 40 is 64 less two page steps of 10 and four single steps: 64 -
    // 20 - 4.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Left,
                              Qt::Key_Left, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(window.lengthSlider, key);
    // One answer covers all seven keys, because the waiting slider events merge into one, as shown
    // by waitingEventsCoalesce.
    uitest::answerEvents(*program.loop);
    QCOMPARE(window.lengthSlider->value(), 40);
    QCOMPARE(window.lengthSpin->text(), QStringLiteral("40"));
    QCOMPARE(window.lengthSpin->value(), 40);
}

void TestMainLoop::lengthArrows_data() {
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("how"); // up/down key or up/down arrow
    QTest::addColumn<int>("after");

    // At the bounds 64 and 3 the key and the arrow do nothing. Elsewhere each press moves the
    // length by one, and the slider follows.
    QTest::addRow("up key at 64") << qint64(64) << "up key" << 64;
    QTest::addRow("up arrow at 64") << qint64(64) << "up arrow" << 64;
    QTest::addRow("down key at 3") << qint64(3) << "down key" << 3;
    QTest::addRow("down arrow at 3") << qint64(3) << "down arrow" << 3;
    QTest::addRow("up key at 16") << qint64(16) << "up key" << 17;
    QTest::addRow("down arrow at 16") << qint64(16) << "down arrow" << 15;
}

void TestMainLoop::lengthArrows() {
    QFETCH(qint64, length);
    QFETCH(QString, how);
    QFETCH(int, after);

    Program program;
    // Length is a 64-bit option, so the column is qint64.
    program.options.Length = length;
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());

    if (how == QLatin1String("up key"))
        QTest::keyClick(window.lengthSpin, Qt::Key_Up);
    else if (how == QLatin1String("down key"))
        QTest::keyClick(window.lengthSpin, Qt::Key_Down);
    else
        QTest::mouseClick(window.lengthSpin, Qt::LeftButton, {},
                          how == QLatin1String("up arrow") ? upArrow(window.lengthSpin)
                                                           : downArrow(window.lengthSpin));
    uitest::answerEvents(*program.loop);
    QCOMPARE(window.lengthSpin->text(), QString::number(after));
    QCOMPARE(window.lengthSlider->value(), after);
}

void TestMainLoop::integerValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    // Rows show the parse: leading blanks, then an optional sign, then "$" for hexadecimal or "%"
    // for binary, then digits up to the first one invalid in that base. "%1021" stops at the "2",
    // leaving binary 10, which is 2. A sign followed by a space, or no digits at all, gives 0.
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
    // Arithmetic wraps modulo 2^64. 9223372036854775808 is 2^63, which lands on the smallest
    // qint64. 2^64 + 1 lands on 1. A 1 followed by sixteen hexadecimal Fs keeps only its low 64
    // bits, which are all ones, giving -1.
    QTest::addRow("wraps past the largest")
        << "9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::addRow("wraps past 64 bits") << "18446744073709551617" << qint64(1);
    QTest::addRow("hexadecimal wraps") << "$1FFFFFFFFFFFFFFFF" << qint64(-1);
}

void TestMainLoop::integerValue() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(ui::integerValueOf(text), value);
}

void TestMainLoop::generate_data() {
    QTest::addColumn<QList<int>>("clicks"); // boxes, by control number
    QTest::addColumn<QList<int>>("sliderKeys");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<bool>>("classes");

    // The window starts with only capitals ticked and length 16, as the "capitals, 3" row shows.
    // So clicking digits and then capitals leaves digits only, and the slider keys reach 40 as in
    // sliderSetsTheLengthField.
    QTest::addRow("digits, 40") << QList<int>{5, 3}
                                << QList<int>{Qt::Key_End,  Qt::Key_PageDown, Qt::Key_PageDown,
                                              Qt::Key_Left, Qt::Key_Left,     Qt::Key_Left,
                                              Qt::Key_Left}
                                << 40 << QList<bool>{false, false, true, false};
    // Small letters and specials are ticked before capitals is cleared. End takes the slider to
    // the upper bound, 64.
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
    // build accepts the word source. This wrapper counts draws and records whether the window was
    // disabled during every one of them before passing the call on to the secure source.
    ui::MainWindow& window = program.build([&](std::span<std::uint32_t> words) {
        ++draws;
        // Stays true only if the window was disabled at every draw.
        disabledWhileDrawing = disabledWhileDrawing && !program.window->isEnabled();
        return core::secureWordSource()(words);
    });
    QVERIFY(program.showActive());
    for (const int control : clicks) {
        uitest::clickBox(window.classBox(control));
        uitest::answerEvents(*program.loop);
    }
    for (const int key : sliderKeys)
        QTest::keyClick(window.lengthSlider, Qt::Key(key));
    // The slider keys are answered together. Their events merge, and the final value is what
    // counts.
    uitest::answerEvents(*program.loop);
    QCOMPARE(ticks(window), classes);
    QCOMPARE(window.lengthSlider->value(), length);

    // Every press draws afresh; where a repeat is beyond chance, the two
    // passwords differ.
    QStringList passwords;
    for (int press = 1; press <= 2; ++press) {
        const int drawsBefore = draws;
        QTest::mouseClick(window.generateButton, Qt::LeftButton);
        uitest::answerEvents(*program.loop);
        // Each press must draw again, not reuse the previous password.
        QVERIFY(draws > drawsBefore);
        const QString password = window.passwordField->text();
        QCOMPARE(password.size(), length);
        for (const QChar c : password)
            QVERIFY2(inClasses(c, classes), qPrintable(password));
        passwords << password;
    }
    // For 16 or more characters a repeat is beyond chance. At length 3 with capitals alone there
    // are only 26^3 = 17576 passwords, so a repeat could happen by chance.
    if (length >= 16)
        QVERIFY(passwords[0] != passwords[1]);
    QVERIFY(disabledWhileDrawing);
    // The window must be enabled again once drawing ends.
    QVERIFY(window.isEnabled());
    QVERIFY(!window.findChild<QMessageBox*>());
}

void TestMainLoop::noClassGivesEmptyPassword() {
    Program program;
    // All four classes are off from the start, a state that user clicks cannot reach because of
    // the class rule.
    program.options = {0, 0, 0, 0, 16};
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());
    // A stale password and clipboard text that both the empty result and its copy must replace.
    window.passwordField->setText(QStringLiteral("stale"));
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));

    QTest::mouseClick(window.generateButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    // No class gives an empty password with no message, not an error.
    QCOMPARE(window.passwordField->text(), QString());
    QVERIFY(!window.findChild<QMessageBox*>());

    QTest::mouseClick(window.clipboardButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasText());
    // Copying an empty password still replaces the clipboard with empty text.
    QCOMPARE(data->text(), QString());
}

void TestMainLoop::failingRandomSource() {
    Program program;
    bool failing = false;
    ui::MainWindow& window = program.build([&](std::span<std::uint32_t> words) {
        // While failing is set, the source reports failure without drawing.
        return !failing && core::secureWordSource()(words);
    });
    QVERIFY(program.showActive());

    QTest::mouseClick(window.generateButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    // 16 is the starting length.
    QCOMPARE(window.passwordField->text().size(), 16);
    QVERIFY(!window.findChild<QMessageBox*>());

    failing = true;
    QTest::mouseClick(window.generateButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    // A failed draw clears the field, not leaving the previous password in it.
    QCOMPARE(window.passwordField->text(), QString());
    // The failure message is found by its object name and must carry the text for the RANDOMFAILED
    // key.
    auto* message = window.findChild<QMessageBox*>(QStringLiteral("randomFailure"));
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), i18n::LookupText(program.strings, "tMainRANDOMFAILED"));
    // The window is enabled again even though the draw failed.
    QVERIFY(window.isEnabled());
    message->close();
}

void TestMainLoop::copyMarksThePasswordSecret() {
    Program program;
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());
    QTest::mouseClick(window.generateButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QString password = window.passwordField->text();
    QVERIFY(!password.isEmpty());

    QTest::mouseClick(window.clipboardButton, Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), password);
    // Besides the text, the copy carries the type x-kde-passwordManagerHint with the value
    // "secret". This hint marks the data as a password for clipboard history tools that honour it.
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    // Copying leaves the password shown in the field.
    QCOMPARE(window.passwordField->text(), password);
}

void TestMainLoop::menuCommands_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("help");
    QTest::addColumn<int>("webSite");

    // F1 must have the same effect as the help item. Each command must run exactly once, and
    // neither command may trigger the other.
    QTest::addRow("open help") << int(ChooseHelp) << 1 << 0;
    QTest::addRow("F1") << int(PressF1) << 1 << 0;
    QTest::addRow("visit the web site") << int(ChooseWebSite) << 0 << 1;
}

void TestMainLoop::menuCommands() {
    QFETCH(int, action);
    QFETCH(int, help);
    QFETCH(int, webSite);

    Program program;
    program.build();
    QVERIFY(program.showActive());
    act(program, action);
    uitest::answerEvents(*program.loop);
    QCOMPARE(program.helpOpened, help);
    QCOMPARE(program.webSiteOpened, webSite);
}

void TestMainLoop::languageSwitch() {
    // Two languages, alpha under aa_AA and beta under bb_BB, held in one store. ready reports
    // whether the setup succeeded.
    const uitest::TwoLanguages languages;
    QVERIFY(languages.ready);
    const uitest::Texts& alpha = languages.alpha;
    const uitest::Texts& beta = languages.beta;
    const uitest::LanguageStore& store = languages.store;

    Program program;
    program.useStore(store, QStringLiteral("aa_AA"));
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());

    QAction* alphaItem = nullptr;
    QAction* betaItem = nullptr;
    int betaNumber = 0;
    // Language items are found by their shown names, since their numbers come from the store. The
    // beta item's number is kept for checking currentLanguageItem later.
    for (const auto& [number, item] : window.menuItems) {
        if (item->text() == QLatin1String("Alpha"))
            alphaItem = item;
        if (item->text() == QLatin1String("Beta")) {
            betaItem = item;
            betaNumber = number;
        }
    }
    QVERIFY(alphaItem && betaItem);
    QVERIFY(alphaItem->isChecked());
    QCOMPARE(window.menus[0]->title(), uitest::textOf(alpha, "tMenuFILE"));

    // What the user set before the switch.
    QTest::mouseClick(window.generateButton, Qt::LeftButton);
    uitest::clickBox(window.classBoxes[2]);
    pasteIntoLength(window, QStringLiteral("40"));
    uitest::answerEvents(*program.loop);
    const QString password = window.passwordField->text();
    QVERIFY(!password.isEmpty());
    // Widths are recorded first, to show later that every box was measured again for its new
    // label.
    const QList<bool> ticked = ticks(window);
    QList<int> widthsBefore;
    for (QCheckBox* box : window.classBoxes)
        widthsBefore << box->width();

    betaItem->trigger();
    uitest::answerEvents(*program.loop);

    // Every label, tooltip and accessible name, plus the requester title, must now show the beta
    // text for its key.
    const std::pair<QString, const char*> targets[] = {
        {window.menus[0]->title(), "tMenuFILE"},
        {window.menuItems.at(ui::MenuQuit)->text(), "tMenuQUIT"},
        {window.menus[1]->title(), "tMenuLANGUAGES"},
        {window.menus[2]->title(), "tMenuHELP"},
        {window.menuItems.at(ui::MenuOpenHelp)->text(), "tMenuOPENHELP"},
        {window.menuItems.at(ui::MenuAbout)->text(), "tMenuABOUT"},
        {window.menuItems.at(ui::MenuOpenWeb)->text(), "tMenuOPENWEB"},
        {window.passwordFrame->title(), "tMainYOURPASSWORD"},
        {window.passwordField->accessibleName(), "tMainYOURPASSWORD"},
        {window.settingsFrame->title(), "tMainSETTINGS"},
        {window.classBoxes[0]->text(), "tMainCAPITALLETTERS"},
        {window.classBoxes[0]->toolTip(), "tMainCAPITALLETTERSTIP"},
        {window.classBoxes[1]->text(), "tMainLETTERS"},
        {window.classBoxes[1]->toolTip(), "tMainLETTERSTIP"},
        {window.classBoxes[2]->text(), "tMainNUMBERS"},
        {window.classBoxes[2]->toolTip(), "tMainNUMBERSTIP"},
        {window.classBoxes[3]->text(), "tMainSPECIALCHARS"},
        {window.classBoxes[3]->toolTip(), "tMainSPECIALCHARSTIP"},
        {window.lengthSpin->toolTip(), "tMainLENGTHTIP"},
        {window.lengthSpin->accessibleName(), "tMainLENGTHTIP"},
        {window.lengthSlider->toolTip(), "tMainLENGTHTIP"},
        {window.lengthSlider->accessibleName(), "tMainLENGTHTIP"},
        {window.clipboardButton->text(), "tMainCLIPBOARD"},
        {window.clipboardButton->toolTip(), "tMainCLIPBOARDTIP"},
        {window.generateButton->text(), "tMainGENERATE"},
        {program.requester.Title, "tGenMESSAGE"},
    };
    for (const auto& [shown, key] : targets)
        QCOMPARE(shown, uitest::textOf(beta, key));
    // The stored button string lists No before Yes, joined by '|'. The requester shown later lists
    // Yes first.
    QCOMPARE(program.requester.Buttons,
             uitest::textOf(beta, "tGenNO") + u'|' + uitest::textOf(beta, "tGenYES"));
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = window.classBoxes[std::size_t(i)];
        // Boxes sit at x 20 and y 110 + 30*i, 20 high, and are as wide as their label in font 0
        // plus 20. For example the digits box, at i = 2, sits at y 170.
        QCOMPARE(box->geometry(),
                 QRect(20, 110 + 30 * i,
                       QFontMetrics(program.fonts.font(0)).horizontalAdvance(box->text()) + 20,
                       20));
        QVERIFY(box->width() != widthsBefore[i]);
    }

    QVERIFY(betaItem->isChecked());
    QVERIFY(!alphaItem->isChecked());
    // Language names are not translated.
    QCOMPARE(alphaItem->text(), QStringLiteral("Alpha"));
    QCOMPARE(program.currentLanguageItem, betaNumber);
    QCOMPARE(program.language, QStringLiteral("bb_BB"));
    // The window title stays this fixed literal after the switch.
    QCOMPARE(window.windowTitle(), QStringLiteral("Torvane v1.0.0.0 (x64) - Velmora"));
    QCOMPARE(window.passwordField->text(), password);
    QCOMPARE(ticks(window), ticked);
    QCOMPARE(window.lengthSpin->text(), QStringLiteral("40"));
    QCOMPARE(window.lengthSlider->value(), 40);

    // The quit question now speaks the new language.
    QString title;
    QStringList buttons;
    // Escape closes the requester without a yes, so no quit may be requested.
    uitest::whenRequesterShown([&](QWidget* requester) {
        title = requester->windowTitle();
        for (QPushButton* button : uitest::buttonsOf(requester))
            buttons << button->text();
        QTest::keyClick(requester, Qt::Key_Escape);
    });
    window.close();
    uitest::answerEvents(*program.loop);
    QCOMPARE(title, uitest::textOf(beta, "tGenMESSAGE"));
    QCOMPARE(buttons,
             (QStringList{uitest::textOf(beta, "tGenYES"), uitest::textOf(beta, "tGenNO")}));
    QCOMPARE(program.quitRequested, 0);
}

// Choosing the already checked language must neither reload nor relabel.
void TestMainLoop::checkedLanguageChangesNothing() {
    const uitest::TwoLanguages languages;
    QVERIFY(languages.ready);
    const uitest::LanguageStore& store = languages.store;
    Program program;
    program.useStore(store, QStringLiteral("aa_AA"));
    ui::MainWindow& window = program.build();
    const std::int64_t current = program.currentLanguageItem;
    QAction* checked = window.menuItems.at(int(current));
    QCOMPARE(checked->text(), QStringLiteral("Alpha"));

    // A reload or relabel would show these texts.
    program.strings[QStringLiteral("tMenuFILE")] = QStringLiteral("changed");
    program.strings[QStringLiteral("tMainGENERATE")] = QStringLiteral("changed");
    const QString fileTitle = window.menus[0]->title();

    checked->trigger();
    uitest::answerEvents(*program.loop);
    QCOMPARE(window.menus[0]->title(), fileTitle);
    QVERIFY(window.generateButton->text() != QLatin1String("changed"));
    // The string is still "changed", which shows that nothing was reloaded.
    QCOMPARE(program.strings[QStringLiteral("tMenuFILE")], QStringLiteral("changed"));
    QCOMPARE(program.currentLanguageItem, current);
    QCOMPARE(program.language, QStringLiteral("aa_AA"));
    int checkMarks = 0;
    for (QAction* item : window.menus[1]->actions())
        checkMarks += item->isChecked();
    // Exactly one item in the language menu is checked, and it is still the current one.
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
    ui::MainWindow& window = program.build();
    QVERIFY(program.showActive());
    window.passwordField->setText(QStringLiteral("kept"));

    // Asks to quit either through the close box or through the Quit item, by row.
    const auto ask = [&] {
        if (closeBox)
            window.close();
        else
            window.menuItems.at(ui::MenuQuit)->trigger();
    };
    // The first button is Yes, the order the languageSwitch test reads from the shown requester.
    const auto answerYes = [](QWidget* requester) {
        QTest::mouseClick(uitest::buttonsOf(requester).front(), Qt::LeftButton);
    };

    QString message;
    bool disabledWhileAsking = false;
    bool answeredNo = false;
    // -1 marks "not yet recorded", so a no path that never ran cannot pass as 0.
    int quitAfterNo = -1;
    bool enabledAfterNo = false;
    // The request is queued so that it fires inside RunEventLoop, which returns only when the loop
    // ends.
    QTimer::singleShot(0, ask);
    // On a no answer, waits until the requester is gone and records the state. It then asks again
    // and answers yes, so every row ends the loop through a yes.
    uitest::whenRequesterShown([&](QWidget* requester) {
        message = requester->findChild<QLabel*>(QStringLiteral("message"))->text();
        disabledWhileAsking = !window.isEnabled();
        if (yes) {
            answerYes(requester);
            return;
        }
        QTest::mouseClick(uitest::buttonsOf(requester).back(), Qt::LeftButton);
        whenRequesterGone([&] {
            answeredNo = true;
            quitAfterNo = program.quitRequested;
            enabledAfterNo = window.isEnabled();
            ask(); // ends the loop
            uitest::whenRequesterShown(answerYes);
        });
    });
    // Runs the real loop until a yes answer ends it.
    ui::RunEventLoop(*program.loop);

    QCOMPARE(message, i18n::LookupText(program.strings, "tReqSURETOEXIT"));
    QVERIFY(disabledWhileAsking);
    QCOMPARE(answeredNo, !yes);
    if (!yes) {
        // A no answer requests nothing and re-enables the window.
        QCOMPARE(quitAfterNo, 0);
        QVERIFY(enabledAfterNo);
    }
    // Exactly one quit request, the one answered yes.
    QCOMPARE(program.quitRequested, 1);
    // The event that led to quitting must match the path the row took.
    QCOMPARE(describe(program.lastEvent),
             closeBox ? QStringLiteral("0/close/0") : QStringLiteral("0/menu/0"));
    QVERIFY(window.isEnabled());
    // The loop only records the request; the window is neither closed nor changed.
    QVERIFY(window.isVisible());
    QCOMPARE(window.passwordField->text(), QStringLiteral("kept"));
    QVERIFY(!uitest::shownRequester());
}

// The test class is declared in this source file, so its moc output must be included here for
// Q_OBJECT to link.
QTEST_MAIN(TestMainLoop)
#include "test_main_loop.moc"
