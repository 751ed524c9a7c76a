#pragma once

#include "tests/LanguageKeys.h"

#include <algorithm>
#include <iterator>

// Shared pieces of the user-interface tests: the program's banks and state,
// the main window built from options with its loop, a folder store of small
// languages, and helpers that act as the user and then let the loop answer
// what the user did.

#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/LanguageLoader.h"
#include "i18n/StringTable.h"
#include "ui/EventLoop.h"
#include "ui/EventQueue.h"
#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"
#include "ui/Requester.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace uitest {

using Texts = QList<std::pair<QString, QString>>;

// Every key the windows show, with a text that tells the key and the
// language (`tag`) apart. The check boxes' texts differ in length between
// tags, so their widths differ too.
inline Texts textsFor(const QString& tag) {
    const char* const boxKeys[] = {"tMainCAPITALLETTERS", "tMainLETTERS", "tMainNUMBERS",
                                   "tMainSPECIALCHARS"};
    const QString boxes[] = {QStringLiteral("Capitals"), QStringLiteral("Small"),
                             QStringLiteral("Digits"), QStringLiteral("Specials")};
    Texts texts;
    for (const char* key : languagekeys::InterfaceKeys) {
        const auto box = std::find_if(std::begin(boxKeys), std::end(boxKeys),
                                      [key](const char* k) { return qstrcmp(k, key) == 0; });
        if (box == std::end(boxKeys))
            texts.append({QLatin1String(key), tag + QLatin1Char(' ') + QLatin1String(key)});
    }
    for (int i = 0; i < 4; ++i)
        texts.append({QLatin1String(boxKeys[i]),
                      tag + QLatin1Char(' ') + boxes[i].repeated(int(tag.size()))});
    return texts;
}

inline void putTexts(i18n::StringTable& strings, const Texts& texts) {
    for (const auto& [key, text] : texts)
        strings[key] = text;
}

// The text of `key` among `texts`.
inline QString textOf(const Texts& texts, const char* key) {
    for (const auto& [k, text] : texts) {
        if (k == QLatin1String(key))
            return text;
    }
    return QString();
}

// A folder language store holding one file per (display name, code, texts).
class LanguageStore {
public:
    bool add(const QString& displayName, const QString& code, const Texts& texts) {
        QByteArray out("\xEF\xBB\xBF[LANGUAGE FILE]\r\ntLangFileNAME = ");
        out += displayName.toUtf8() + "\r\n[Texts]\r\n";
        for (const auto& [key, text] : texts)
            out += key.toUtf8() + " = " + text.toUtf8() + "\r\n";
        QFile file(path() + QLatin1Char('/') + code + QStringLiteral(".language"));
        return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

// Two languages in one folder store: "Alpha" (aa_AA) and "Beta" (bb_BB).
struct TwoLanguages {
    Texts alpha = textsFor(QStringLiteral("Alpha"));
    Texts beta = textsFor(QStringLiteral("Be"));
    LanguageStore store;
    bool ready = store.add(QStringLiteral("Alpha"), QStringLiteral("aa_AA"), alpha) &&
                 store.add(QStringLiteral("Beta"), QStringLiteral("bb_BB"), beta);
};

inline std::int64_t colourValue(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// The requester's look as the program sets it up.
inline ui::RequesterStyle programRequesterStyle(i18n::StringTable& strings) {
    ui::RequesterStyle style;
    style.Width = 440;
    style.Height = 120;
    style.Background = 0xFFFFFF;
    style.TextColour = 0;
    style.Font = 2;
    style.Picture = 5;
    style.ButtonAlign = 1;
    style.BarMode = 3;
    style.BarColour = colourValue(QApplication::palette().color(QPalette::Button));
    ui::setRequesterTexts(style, strings);
    return style;
}

inline const ui::AboutCredits& testCredits() {
    static const ui::AboutCredits credits{QStringLiteral("An Author"),
                                          QStringLiteral("(C) 2026 Someone"),
                                          QStringLiteral("Velmora"), QStringLiteral("maker.test")};
    return credits;
}

// Waits until `window` is the application's active window. (A window with a
// transient parent counts as active for QTest::qWaitForWindowActive as soon
// as its parent is, before it takes the keyboard itself.)
inline bool waitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The program's state around one main window and its loop. Fill the fields,
// then build().
struct Program {
    ui::FontBank fonts;
    ui::ImageBank images;
    i18n::StringTable strings;
    i18n::LanguageCatalogue catalogue;
    QString language = QStringLiteral("en_GB");
    core::PasswordOptions options;
    std::int64_t currentLanguageItem = 0;
    ui::RequesterStyle requester;
    std::int64_t requesterButtonOrder = 1;
    std::uint8_t quitRequested = 0;
    ui::Event lastEvent;
    QString languageSource;
    int helpOpened = 0;
    int webSiteOpened = 0;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ui::MainLoop> loop;

    Program() { putTexts(strings, textsFor(QStringLiteral("en"))); }

    ~Program() {
        loop.reset();
        window.reset();
        ui::events().clear();
    }

    // Loads `code` from the store into the string table and catalogues the
    // store, as start-up does.
    void useStore(const LanguageStore& store, const QString& code) {
        languageSource = store.path();
        language = code;
        i18n::BuildLanguageCatalogue(languageSource, catalogue, language);
        i18n::LoadLanguage(languageSource, language, strings);
    }

    ui::MainWindow& build(core::WordSource wordSource = core::secureWordSource()) {
        requester = programRequesterStyle(strings);
        window = ui::BuildMainWindow({strings, catalogue, language, options, fonts, images},
                                     currentLanguageItem);
        loop.reset(new ui::MainLoop{
            *window,
            strings,
            catalogue,
            language,
            currentLanguageItem,
            requester,
            requesterButtonOrder,
            quitRequested,
            lastEvent,
            languageSource,
            fonts,
            images,
            testCredits(),
            [this] { ++helpOpened; },
            [this] { ++webSiteOpened; },
            std::move(wordSource),
        });
        return *window;
    }

    // Shows the main window at a known place and waits until it is active.
    bool showActive() {
        window->move(100, 50);
        window->show();
        return waitUntilActive(window.get());
    }
};

// Lets the toolkit deliver what is pending, then takes every waiting event.
inline std::vector<ui::Event> takeEvents() {
    QCoreApplication::processEvents();
    std::vector<ui::Event> taken;
    while (auto event = ui::events().take())
        taken.push_back(*event);
    return taken;
}

// Lets the loop answer every waiting event, as RunEventLoop would.
inline void answerEvents(ui::MainLoop& loop) {
    QCoreApplication::processEvents();
    while (auto event = ui::events().take())
        ui::HandleEvent(loop, *event);
}

// A user's click on a check box: on the box itself, near its left edge.
inline void clickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The shown requester window, if any: the top-level window with a message.
inline QWidget* shownRequester() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() &&
            widget->findChild<QLabel*>(QStringLiteral("message"), Qt::FindDirectChildrenOnly))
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
