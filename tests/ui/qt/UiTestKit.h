#pragma once

// Shared pieces of the window tests: the program's banks and state around a
// Qt front end, the main window built from options with its loop, a folder
// store of small languages, and helpers that act as the user and then let
// the loop answer what the user did.

#include "tests/LanguageKeys.h"
#include "tests/TestFiles.h"
#include "tests/ui/rules/LanguageStore.h"
#include "tests/ui/rules/ProgramState.h"

#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "platform/TextEncoding.h"
#include "ui/EventLoop.h"
#include "ui/EventQueue.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"
#include "ui/qt/EventWindow.h"
#include "ui/qt/LengthSpinBox.h"
#include "ui/qt/QtFrontEnd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uitest {

inline QString qs(std::u16string_view text) {
    return ui::qt::toQString(text);
}

inline std::u16string u16(const QString& text) {
    return text.toStdU16String();
}

inline std::u16string u16(const char* latin1) {
    return platform::utf16FromLatin1(latin1);
}

// The text of `key` in `strings`, as the windows show it.
inline QString lookup(i18n::StringTable& strings, const char* key) {
    return qs(i18n::LookupText(strings, u16(key)));
}

using windowtest::Texts;

// Every key the windows show, with a text that tells the key and the
// language (`tag`) apart. The check boxes' texts differ in length between
// tags, so their widths differ too.
inline Texts textsFor(const std::u16string& tag) {
    const char* const boxKeys[] = {"tMainCAPITALLETTERS", "tMainLETTERS", "tMainNUMBERS",
                                   "tMainSPECIALCHARS"};
    const std::u16string boxes[] = {u"Capitals", u"Small", u"Digits", u"Specials"};
    Texts texts;
    std::vector<const char*> keys(std::begin(languagekeys::InterfaceKeys),
                                  std::end(languagekeys::InterfaceKeys));
    keys.insert(keys.end(), std::begin(languagekeys::EditMenuKeys),
                std::end(languagekeys::EditMenuKeys));
    for (const char* key : keys) {
        const auto box = std::find_if(std::begin(boxKeys), std::end(boxKeys),
                                      [key](const char* k) { return std::strcmp(k, key) == 0; });
        if (box == std::end(boxKeys))
            texts.emplace_back(u16(key), tag + u' ' + u16(key));
    }
    for (std::size_t i = 0; i < std::size(boxKeys); ++i) {
        std::u16string repeated;
        for (std::size_t n = 0; n < tag.size(); ++n)
            repeated += boxes[i];
        texts.emplace_back(u16(boxKeys[i]), tag + u' ' + repeated);
    }
    return texts;
}

inline void putTexts(i18n::StringTable& strings, const Texts& texts) {
    for (const auto& [key, text] : texts)
        strings[key] = text;
}

// The text of `key` among `texts`.
inline QString textOf(const Texts& texts, const char* key) {
    const std::u16string wanted = u16(key);
    for (const auto& [k, text] : texts) {
        if (k == wanted)
            return qs(text);
    }
    return QString();
}

using windowtest::LanguageStore;

// Two languages in one folder store: "Alpha" (aa_AA) and "Beta" (bb_BB).
struct TwoLanguages {
    Texts alpha = textsFor(u"Alpha");
    Texts beta = textsFor(u"Be");
    LanguageStore store;
    bool ready = store.add(u"Alpha", u"aa_AA", alpha) && store.add(u"Beta", u"bb_BB", beta);
};

inline std::int64_t colourValue(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// An ImageBank picture as a QImage, made from its bytes here rather than by
// the front end, for comparing with what a widget shows.
inline QImage imageOf(const ui::Image& image) {
    return QImage(image.rgba.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

using windowtest::testCredits;

// The requester's look as the program sets it up on this desktop.
inline ui::RequesterStyle programRequesterStyle(i18n::StringTable& strings) {
    return windowtest::programRequesterStyle(
        strings, colourValue(QApplication::palette().color(QPalette::Button)));
}

// Waits until `window` is the application's active window. (A window with a
// transient parent counts as active for QTest::qWaitForWindowActive as soon
// as its parent is, before it takes the keyboard itself.)
inline bool waitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The program's state around one Qt front end, its main window and its
// loop. Fill the fields, then build().
struct Program : windowtest::ProgramState {
    ui::qt::QtFrontEnd frontEnd{images};

    Program() { putTexts(strings, textsFor(u"en")); }

    // Loads `code` from the store into the string table and catalogues the
    // store, as start-up does.
    void useStore(const LanguageStore& store, std::u16string_view code) {
        languageSource = store.path();
        language = code;
        i18n::BuildLanguageCatalogue(languageSource, catalogue, language);
        i18n::LoadLanguage(languageSource, language, strings);
    }

    bool build(core::WordSource wordSource = core::secureWordSource()) {
        return buildWindow(frontEnd, std::move(wordSource));
    }

    QMainWindow* window() const {
        return qobject_cast<QMainWindow*>(frontEnd.window(ui::MainWindowNumber));
    }

    // A control of the main window as its widget class.
    template <typename Widget = QWidget> Widget* control(int number) const {
        return qobject_cast<Widget*>(frontEnd.control(ui::MainWindowNumber, number));
    }

    QLineEdit* passwordField() const { return control<QLineEdit>(ui::PasswordField); }
    QCheckBox* classBox(int number) const { return control<QCheckBox>(number); }
    ui::qt::LengthSpinBox* lengthSpin() const {
        return control<ui::qt::LengthSpinBox>(ui::LengthSpin);
    }
    QSlider* lengthSlider() const { return control<QSlider>(ui::LengthSlider); }
    QPushButton* button(int number) const { return control<QPushButton>(number); }
    QAction* menuItem(int number) const { return frontEnd.menuItem(number); }

    // Shows the main window at a known place and waits until it is active.
    bool showActive() {
        frontEnd.moveWindow(ui::MainWindowNumber, 100, 50);
        frontEnd.showWindow(ui::MainWindowNumber);
        return waitUntilActive(window());
    }
};

// The shown pop-up menu, if any.
inline QMenu* shownMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Opens the context menu of `field` as the menu key does; null when none shows.
inline QMenu* openContextMenu(QLineEdit* field) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &request);
    QMenu* menu = nullptr;
    return QTest::qWaitFor([&menu] { return (menu = shownMenu()) != nullptr; }) ? menu : nullptr;
}

// The four class boxes in control order.
inline constexpr int ClassBoxes[] = {ui::CapitalLettersBox, ui::LettersBox, ui::NumbersBox,
                                     ui::SpecialCharsBox};

// Lets the toolkit deliver what is pending, then takes every waiting event.
inline std::vector<ui::Event> takeEvents(ui::FrontEnd& frontEnd) {
    QCoreApplication::processEvents();
    std::vector<ui::Event> taken;
    while (auto event = frontEnd.events().take())
        taken.push_back(*event);
    return taken;
}

// Lets the loop answer every waiting event, as RunEventLoop would.
inline void answerEvents(ui::MainLoop& loop) {
    QCoreApplication::processEvents();
    while (auto event = loop.frontEnd.events().take())
        ui::HandleEvent(loop, *event);
}

// A user's click on a check box: on the box itself, near its left edge.
inline void clickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A control of a requester or the about window by its number.
template <typename Widget = QWidget> Widget* partOf(QWidget* window, int control) {
    return window->findChild<Widget*>(QStringLiteral("control%1").arg(control),
                                      Qt::FindDirectChildrenOnly);
}

// The front end's number of a window it made, or -1.
inline int numberOf(QWidget* window) {
    if (auto* owned = dynamic_cast<ui::qt::EventWindow<QWidget>*>(window))
        return owned->windowNumber();
    if (auto* main = dynamic_cast<ui::qt::EventWindow<QMainWindow>*>(window))
        return main->windowNumber();
    return -1;
}

// The shown requester window, if any: a shown window of the front end,
// numbered after the about window, that holds a requester message.
inline QWidget* shownRequester() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && numberOf(widget) > ui::AboutWindowNumber &&
            partOf<QLabel>(widget, ui::RequesterMessage))
            return widget;
    }
    return nullptr;
}

// The requester's buttons from left to right.
inline QList<QPushButton*> buttonsOf(QWidget* window) {
    QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

// Runs `act` on the requester once it is shown and active; meant to be set
// up before the call that opens it and blocks in its own loop. Waiting stops
// when `context` goes away.
inline void whenRequesterShown(std::function<void(QWidget*)> act, QObject* context = qApp) {
    QTimer::singleShot(5, context, [act = std::move(act), context]() mutable {
        QWidget* requester = shownRequester();
        if (!requester) {
            whenRequesterShown(std::move(act), context);
            return;
        }
        if (!waitUntilActive(requester))
            qWarning("The requester did not become the active window");
        act(requester);
    });
}

} // namespace uitest
