// What only real widgets show of the window's finer behaviour: the keyboard
// focus across disabling, tool tips in inactive windows, one-step changes of
// the length field, the width of its arrows, the menu bar inside the window,
// and every way of copying the password marked secret. (Whether every text
// fits its control is test_text_fit's.)

#include "tests/ui/qt/UiTestKit.h"

#include "ui/qt/SecretClipboard.h"
#include "ui/qt/SpinBoxArrowStyle.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <functional>

using uitest::Program;

namespace {

bool markedSecret(QClipboard::Mode mode, const QString& text) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data && data->text() == text &&
           data->data(QLatin1String(ui::qt::SecretHintFormat)) == QByteArray("secret");
}

} // namespace

class TestWindowPolish : public QObject {
    Q_OBJECT

private slots:
    void spaceOnGenerateTwice();
    void focusReturnsAfterRequesterAndAbout_data();
    void focusReturnsAfterRequesterAndAbout();
    void toolTipsInInactiveWindows();
    void lengthStepsByOne_data();
    void lengthStepsByOne();
    void spinBoxArrowWidth();
    void lengthValueForScreenReaders();
    void menuBarInsideTheWindow();
    void everyCopyIsMarkedSecret();
    void primarySelectionIsMarked();
};

void TestWindowPolish::spaceOnGenerateTwice() {
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    QPushButton* generate = program.button(ui::GenerateButton);
    generate->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(generate->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    uitest::answerEvents(*program.loop);
    const QString first = program.passwordField()->text();
    QCOMPARE(first.size(), 16);
    QVERIFY(generate->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    uitest::answerEvents(*program.loop);
    const QString second = program.passwordField()->text();
    QCOMPARE(second.size(), 16);
    QVERIFY(second != first);
    QVERIFY(generate->hasFocus());
}

void TestWindowPolish::focusReturnsAfterRequesterAndAbout_data() {
    QTest::addColumn<bool>("viaAbout");
    QTest::addColumn<int>("focused");
    QTest::newRow("requester, a check box") << false << int(ui::NumbersBox);
    QTest::newRow("requester, the length field") << false << int(ui::LengthSpin);
    QTest::newRow("about window, the copy button") << true << int(ui::ClipboardButton);
    QTest::newRow("about window, the slider") << true << int(ui::LengthSlider);
}

void TestWindowPolish::focusReturnsAfterRequesterAndAbout() {
    QFETCH(bool, viaAbout);
    QFETCH(int, focused);
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    QWidget* control = program.control(focused);
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());

    if (viaAbout) {
        ui::HandleEvent(*program.loop, {ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuAbout});
        QWidget* about = program.frontEnd.window(ui::AboutWindowNumber);
        QVERIFY(about);
        QVERIFY(uitest::waitUntilActive(about));
        QTest::keyClick(uitest::partOf(about, ui::AboutOkButton), Qt::Key_Space);
        uitest::answerEvents(*program.loop);
        QVERIFY(!program.frontEnd.window(ui::AboutWindowNumber));
    } else {
        uitest::whenRequesterShown(
            [](QWidget* requester) { QTest::keyClick(requester, Qt::Key_Escape); });
        ui::HandleEvent(*program.loop, {ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuQuit});
        QCOMPARE(program.quitRequested, std::uint8_t(0));
    }
    QVERIFY(program.window()->isEnabled());
    // The control that had the focus has it again once the window is active.
    QCOMPARE(program.window()->focusWidget(), control);
    program.window()->activateWindow();
    QVERIFY(uitest::waitUntilActive(program.window()));
    QTRY_VERIFY(control->hasFocus());
}

void TestWindowPolish::toolTipsInInactiveWindows() {
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.window()->testAttribute(Qt::WA_AlwaysShowToolTips));
    ui::HandleEvent(*program.loop, {ui::MainWindowNumber, ui::EventKind::Menu, ui::MenuAbout});
    QVERIFY(
        program.frontEnd.window(ui::AboutWindowNumber)->testAttribute(Qt::WA_AlwaysShowToolTips));
}

void TestWindowPolish::lengthStepsByOne_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // 0 = the wheel
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::newRow("Up") << 16 << int(Qt::Key_Up) << 0 << 17;
    QTest::newRow("Down") << 16 << int(Qt::Key_Down) << 0 << 15;
    QTest::newRow("Page Up") << 16 << int(Qt::Key_PageUp) << 0 << 17;
    QTest::newRow("Page Down") << 16 << int(Qt::Key_PageDown) << 0 << 15;
    QTest::newRow("Ctrl+Up") << 16 << int(Qt::Key_Up) << int(Qt::ControlModifier) << 17;
    QTest::newRow("Ctrl+Down") << 16 << int(Qt::Key_Down) << int(Qt::ControlModifier) << 15;
    QTest::newRow("wheel up") << 16 << 0 << 0 << 17;
    QTest::newRow("Ctrl+wheel up") << 16 << 0 << int(Qt::ControlModifier) << 17;
    QTest::newRow("Page Up at 64") << 64 << int(Qt::Key_PageUp) << 0 << 64;
    QTest::newRow("Page Down at 3") << 3 << int(Qt::Key_PageDown) << 0 << 3;
    QTest::newRow("Page Down at 4") << 4 << int(Qt::Key_PageDown) << 0 << 3;
}

void TestWindowPolish::lengthStepsByOne() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    Program program;
    program.options.Length = start;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    ui::qt::LengthSpinBox* spin = program.lengthSpin();
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    if (key != 0) {
        QTest::keyClick(spin, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        const QPointF centre(spin->width() / 2.0, spin->height() / 2.0);
        QWheelEvent wheel(centre, spin->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
    }
    uitest::answerEvents(*program.loop);
    QCOMPARE(spin->text(), QString::number(expected));
    QCOMPARE(program.lengthSlider()->value(), expected);
}

void TestWindowPolish::lengthValueForScreenReaders() {
    // A stored 100 is shown as it is, but stands for 64; screen readers
    // hear the length, the range 3 to 64 and steps of one, and follow the
    // arrows and typing.
    Program program;
    program.options.Length = 100;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    ui::qt::LengthSpinBox* spin = program.lengthSpin();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spin);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(spin->text(), QStringLiteral("100"));
    QCOMPARE(value->currentValue().toInt(), 64);
    QCOMPARE(value->minimumValue().toInt(), 3);
    QCOMPARE(value->maximumValue().toInt(), 64);
    QCOMPARE(value->minimumStepSize().toInt(), 1);

    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(value->currentValue().toInt(), 63);
    auto* field = spin->findChild<QLineEdit*>();
    QVERIFY(field);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("7"));
    QCOMPARE(value->currentValue().toInt(), 7);
}

void TestWindowPolish::spinBoxArrowWidth() {
    Program program;
    QVERIFY(program.build());
    ui::qt::LengthSpinBox* spin = program.lengthSpin();
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.subControls = QStyle::SC_All;
    option.frame = true;
    const qreal ratio = spin->devicePixelRatioF();
    const int heightInDevicePixels = qRound(spin->height() * ratio);
    const int expected = std::max(18, heightInDevicePixels / 2);
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    const QRect down =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxEditField, spin);
    QCOMPARE(ui::qt::spinBoxArrowWidth(heightInDevicePixels), expected);
    QVERIFY(qAbs(up.width() * ratio - expected) < 1.0);
    QCOMPARE(down.width(), up.width());
    // At the right end, the text field filling the rest.
    QVERIFY(spin->width() - up.right() <= 3);
    QVERIFY(field.right() < up.left());
    QVERIFY(field.width() >= spin->width() - up.width() - 6);
}

void TestWindowPolish::menuBarInsideTheWindow() {
    Program program;
    QVERIFY(program.build());
    QMenuBar* bar = program.window()->menuBar();
    QVERIFY(!bar->isNativeMenuBar());
    QVERIFY(program.showActive());
    QVERIFY(bar->isVisible());
    QVERIFY(bar->height() > 0);
    QCOMPARE(program.window()->size(), QSize(ui::MainWindowWidth, ui::MainWindowHeight));
}

void TestWindowPolish::everyCopyIsMarkedSecret() {
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    QVERIFY(ui::GenerateIntoWindow(program.frontEnd, core::secureWordSource()));
    QLineEdit* field = program.passwordField();
    const QString password = field->text();

    // The copy button.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(program.button(ui::ClipboardButton), Qt::LeftButton);
    uitest::answerEvents(*program.loop);
    QVERIFY(markedSecret(QClipboard::Clipboard, password));

    // Ctrl+C in the field.
    QGuiApplication::clipboard()->clear();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(markedSecret(QClipboard::Clipboard, password));

    // Copy from the field's context menu.
    QGuiApplication::clipboard()->clear();
    field->selectAll();
    QMenu* menu = uitest::openContextMenu(field);
    QVERIFY(menu);
    // The item that shows the copy shortcut.
    const QString copyKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(copyKey))
            copy = action;
    QVERIFY(copy);
    copy->trigger();
    menu->close();
    QVERIFY(markedSecret(QClipboard::Clipboard, password));
}

void TestWindowPolish::primarySelectionIsMarked() {
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no primary selection; the X11 run checks it");
    Program program;
    QVERIFY(program.build());
    program.frontEnd.moveWindow(ui::MainWindowNumber, 100, 50);
    program.frontEnd.showWindow(ui::MainWindowNumber);
    QVERIFY(QTest::qWaitForWindowExposed(program.window()));
    QVERIFY(ui::GenerateIntoWindow(program.frontEnd, core::secureWordSource()));
    QLineEdit* field = program.passwordField();
    const QString password = field->text();
    const int middle = field->height() / 2;

    // Every offer, as a clipboard manager watching the selection sees it.
    QList<bool> offersMarked;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, field, [&] {
        offersMarked << markedSecret(QClipboard::Selection,
                                     QGuiApplication::clipboard()->text(QClipboard::Selection));
    });
    struct Way {
        const char* name;
        std::function<void()> select;
        QString selected;
    };
    auto key = [field](Qt::Key pressed, Qt::KeyboardModifiers modifiers) {
        return [=] { QTest::keyClick(field, pressed, modifiers); };
    };
    const Way ways[] = {
        {"a double click selects a word",
         [&] {
             QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(20, middle));
             QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(20, middle));
         },
         password},
        {"a drag with the pointer",
         [&] {
             QTest::mousePress(field, Qt::LeftButton, {}, QPoint(4, middle));
             QMouseEvent move(QEvent::MouseMove, QPointF(field->width() - 4, middle),
                              field->mapToGlobal(QPointF(field->width() - 4, middle)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field, &move);
             QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(field->width() - 4, middle));
         },
         password},
        {"Shift+End from the start", key(Qt::Key_End, Qt::ShiftModifier), password},
        {"Shift+Left from the end", key(Qt::Key_Left, Qt::ShiftModifier), password.right(1)},
        {"Ctrl+A", key(Qt::Key_A, Qt::ControlModifier), password},
    };
    for (const Way& way : ways) {
        field->deselect();
        field->setFocus();
        if (QByteArray(way.name).contains("from the end"))
            field->end(false);
        else
            field->home(false);
        offersMarked.clear();
        way.select();
        QVERIFY2(field->selectedText() == way.selected, way.name);
        QTRY_VERIFY2(!offersMarked.isEmpty(), way.name);
        QVERIFY2(!offersMarked.contains(false), way.name);
        QVERIFY2(markedSecret(QClipboard::Selection, way.selected), way.name);
        // A key the read-only field has no use for leaves the selection and
        // its offer alone.
        offersMarked.clear();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(field->selectedText() == way.selected, way.name);
        QVERIFY2(offersMarked.isEmpty(), way.name);
    }
}

QTEST_MAIN(TestWindowPolish)
#include "test_window_polish.moc"
