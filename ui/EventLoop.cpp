#include "ui/EventLoop.h"

#include "core/PasswordGenerator.h"
#include "ui/LengthSpinBox.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

namespace ui {
namespace {

void applyClassRule(MainWindow& window) {
    if (!window.classBox(LettersBox)->isChecked() && !window.classBox(NumbersBox)->isChecked() &&
        !window.classBox(SpecialCharsBox)->isChecked())
        window.classBox(CapitalLettersBox)->setChecked(true);
}

void applySliderRule(MainWindow& window) {
    window.lengthSpin->setValue(window.lengthSlider->sliderPosition());
}

void applyLengthRule(MainWindow& window) {
    if (integerValueOf(window.lengthSpin->text()) > LengthSpinBox::Maximum)
        window.lengthSpin->setText(QString::number(LengthSpinBox::Maximum));
    if (integerValueOf(window.lengthSpin->text()) < LengthSpinBox::Minimum)
        window.lengthSpin->setText(QString::number(LengthSpinBox::Minimum));
    window.lengthSlider->setValue(window.lengthSpin->value());
}

} // namespace

void ShowRandomFailure(MainLoop& loop) {
    QString text = i18n::LookupText(loop.strings, QStringLiteral("tMainRANDOMFAILED"));
    if (text.isEmpty())
        text = QStringLiteral("The system's secure random source failed, so no password was "
                              "made. Please try again.");
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(MainWindowTitle), text,
                                QMessageBox::Ok, &loop.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("randomFailure"));
    box->open();
}

namespace {

void requestQuit(MainLoop& loop) {
    const QString question = i18n::LookupText(loop.strings, QStringLiteral("tReqSURETOEXIT"));
    if (ShowRequester(question, loop.requester, loop.requesterButtonOrder, &loop.window, loop.fonts,
                      loop.images))
        loop.quitRequested = 1;
}

void switchLanguage(MainLoop& loop, int item) {
    QAction* chosen = loop.window.menuItems.count(item) ? loop.window.menuItems.at(item) : nullptr;
    if (!chosen)
        return;
    const std::int64_t previous = loop.currentLanguageItem;
    if (!i18n::SwitchLanguage(item, chosen->text(), loop.languageSource, loop.catalogue,
                              loop.strings, loop.language, loop.currentLanguageItem))
        return;
    if (loop.window.menuItems.count(int(previous)))
        loop.window.menuItems.at(int(previous))->setChecked(false);
    chosen->setChecked(true);
    RelabelMainWindow(loop.window, loop.strings, loop.requester);
}

void handleMainWindowEvent(MainLoop& loop, const Event& event) {
    switch (event.kind) {
    case EventKind::Menu:
        switch (event.number) {
        case MenuQuit:
            requestQuit(loop);
            break;
        case MenuOpenHelp:
            if (loop.openHelp)
                loop.openHelp();
            break;
        case MenuAbout:
            if (!loop.about)
                loop.about =
                    ShowAbout(&loop.window, loop.strings, loop.credits, loop.fonts, loop.images);
            break;
        case MenuOpenWeb:
            if (loop.openWebSite)
                loop.openWebSite();
            break;
        default:
            switchLanguage(loop, event.number);
            break;
        }
        break;
    case EventKind::Control:
        switch (event.number) {
        case CapitalLettersBox:
        case LettersBox:
        case NumbersBox:
        case SpecialCharsBox:
            applyClassRule(loop.window);
            break;
        case LengthSlider:
            applySliderRule(loop.window);
            break;
        case LengthSpin:
            applyLengthRule(loop.window);
            break;
        case GenerateButton:
            if (!GenerateIntoWindow(loop.window, loop.wordSource))
                ShowRandomFailure(loop);
            break;
        case ClipboardButton:
            CopyToClipboard(loop.window.passwordField->text());
            break;
        default:
            break;
        }
        break;
    case EventKind::CloseRequest:
        // The desktop offers the close box even while the main window is
        // disabled (the about window is open); a disabled window takes no
        // input, so the request is not answered then.
        if (loop.window.isEnabled())
            requestQuit(loop);
        break;
    case EventKind::Shortcut:
        break;
    }
}

} // namespace

std::int64_t integerValueOf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == QLatin1Char('%')) {
        base = 2;
        ++i;
    }
    std::uint64_t value = 0; // unsigned, so that overflow wraps around
    for (; i < text.size(); ++i) {
        const int digit = QChar(text[i]).isDigit() && text[i].unicode() < 128
                              ? text[i].unicode() - '0'
                          : base == 16 && text[i].toLower() >= QLatin1Char('a') &&
                                  text[i].toLower() <= QLatin1Char('f')
                              ? text[i].toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || unsigned(digit) >= base)
            break;
        value = value * base + unsigned(digit);
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

bool GenerateIntoWindow(MainWindow& window, const core::WordSource& source) {
    window.setEnabled(false);
    const auto password = core::GeneratePassword(window.optionsFromControls(), source);
    window.passwordField->setText(password.value_or(QString()));
    window.setEnabled(true);
    return password.has_value();
}

void CopyToClipboard(const QString& password) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(password);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void setRequesterTexts(RequesterStyle& requester, i18n::StringTable& strings) {
    requester.Title = i18n::LookupText(strings, QStringLiteral("tGenMESSAGE"));
    requester.Buttons = i18n::LookupText(strings, QStringLiteral("tGenNO")) + QLatin1Char('|') +
                        i18n::LookupText(strings, QStringLiteral("tGenYES"));
}

void RelabelMainWindow(MainWindow& window, i18n::StringTable& strings, RequesterStyle& requester) {
    auto text = [&](const char* key) { return i18n::LookupText(strings, QLatin1String(key)); };
    window.menus[0]->setTitle(text("tMenuFILE"));
    window.menuItems.at(MenuQuit)->setText(text("tMenuQUIT"));
    window.menus[1]->setTitle(text("tMenuLANGUAGES"));
    window.menus[2]->setTitle(text("tMenuHELP"));
    window.menuItems.at(MenuOpenHelp)->setText(text("tMenuOPENHELP"));
    window.menuItems.at(MenuAbout)->setText(text("tMenuABOUT"));
    window.menuItems.at(MenuOpenWeb)->setText(text("tMenuOPENWEB"));

    window.passwordFrame->setTitle(text("tMainYOURPASSWORD"));
    window.passwordField->setAccessibleName(window.passwordFrame->title());
    window.settingsFrame->setTitle(text("tMainSETTINGS"));
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = window.classBoxes[std::size_t(i)];
        box->setText(text(ClassBoxTextKeys[i].text));
        box->setToolTip(plainToolTip(text(ClassBoxTextKeys[i].tip)));
        fitClassBoxToText(box);
    }
    const QString lengthTip = text("tMainLENGTHTIP");
    window.lengthSpin->setToolTip(plainToolTip(lengthTip));
    window.lengthSpin->setAccessibleName(lengthTip);
    window.lengthSlider->setToolTip(plainToolTip(lengthTip));
    window.lengthSlider->setAccessibleName(lengthTip);
    window.clipboardButton->setText(text("tMainCLIPBOARD"));
    window.clipboardButton->setToolTip(plainToolTip(text("tMainCLIPBOARDTIP")));
    window.generateButton->setText(text("tMainGENERATE"));
    setRequesterTexts(requester, strings);
}

void HandleEvent(MainLoop& loop, const Event& event) {
    loop.lastEvent = event;
    if (event.window == MainWindowNumber) {
        handleMainWindowEvent(loop, event);
    } else if (event.window == AboutWindowNumber) {
        if ((event.kind == EventKind::Control && event.number == AboutOkButton) ||
            event.kind == EventKind::CloseRequest)
            CloseAbout(loop.about, &loop.window);
    }
}

void RunEventLoop(MainLoop& loop) {
    while (loop.quitRequested != 1)
        HandleEvent(loop, events().wait());
}

} // namespace ui
