#include "ui/qt/QtFrontEnd.h"

#include "ui/FontBank.h"
#include "ui/qt/EventWindow.h"
#include "ui/qt/LengthSpinBox.h"
#include "ui/qt/PasswordField.h"
#include "ui/qt/SecretClipboard.h"
#include "ui/qt/TextLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

namespace ui::qt {
namespace {

QFont makeFont(const FontSetup& setup) {
    QFont font(QString::fromLatin1(setup.family.data(), qsizetype(setup.family.size())));
    font.setPixelSize(FontBank::pixelSizeOf(setup.points));
    font.setWeight(setup.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

QColor colourOf(std::int64_t rgb) {
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void fillBackground(QWidget* widget, std::int64_t colour) {
    if (colour == Unset)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

std::u16string fromQString(const QString& text) {
    return text.toStdU16String();
}

QKeySequence sequenceOf(Key key) {
    switch (key) {
    case Key::F1:
        return QKeySequence(Qt::Key_F1);
    case Key::Escape:
        return QKeySequence(Qt::Key_Escape);
    case Key::Return:
        return QKeySequence(Qt::Key_Return);
    }
    return {};
}

} // namespace

QString plainToolTip(const QString& text) {
    // Tool tips that look like markup would be rendered as rich text.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QtFrontEnd::QtFrontEnd(const ImageBank& images) : images_(images) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        fonts_[i] = makeFont(FontBank::Fonts[i]);
    QApplication::setWindowIcon(QIcon(pixmap(0)));
}

QtFrontEnd::~QtFrontEnd() {
    controls_.clear();
    // Owned windows go before their owner.
    while (!windows_.empty())
        windows_.erase(std::prev(windows_.end()));
}

QPixmap QtFrontEnd::pixmap(int picture) const {
    if (!images_.has(picture))
        return {};
    const Image& image = images_.image(picture);
    return QPixmap::fromImage(QImage(image.rgba.data(), image.width, image.height, image.width * 4,
                                     QImage::Format_RGBA8888));
}

QWidget* QtFrontEnd::window(int number) const {
    const auto found = windows_.find(number);
    return found == windows_.end() ? nullptr : found->second.get();
}

QWidget* QtFrontEnd::control(int window, int number) const {
    const auto found = controls_.find({window, number});
    return found == controls_.end() ? nullptr : found->second;
}

QMenu* QtFrontEnd::menu(int number) const {
    return number >= 0 && number < int(menus_.size()) ? menus_[std::size_t(number)] : nullptr;
}

QAction* QtFrontEnd::menuItem(int number) const {
    const auto found = menuItems_.find(number);
    return found == menuItems_.end() ? nullptr : found->second;
}

bool QtFrontEnd::createWindow(const WindowSetup& setup) {
    std::unique_ptr<QWidget> made;
    if (setup.kind == WindowKind::Main) {
        auto main = std::make_unique<EventWindow<QMainWindow>>(events_, setup.number);
        main->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint);
        // The menu bar stays inside the window, also where the desktop
        // offers a global one.
        main->menuBar()->setNativeMenuBar(false);
        main->setCentralWidget(new QWidget(main.get()));
        made = std::move(main);
        mainWindow_ = setup.number;
    } else {
        made = std::make_unique<EventWindow<QWidget>>(events_, setup.number);
        made->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    }
    made->setWindowTitle(toQString(setup.title));
    made->setFixedSize(setup.inner.width, setup.inner.height);
    made->setAttribute(Qt::WA_AlwaysShowToolTips);
    made->winId();
    if (!made->windowHandle())
        return false;
    if (QWidget* owner = window(setup.owner)) {
        // Owned: stays above its owner, yet keeps its own input.
        made->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    fillBackground(made.get(), setup.background);
    windows_[setup.number] = std::move(made);
    return true;
}

void QtFrontEnd::showWindow(int number) {
    if (QWidget* shown = window(number)) {
        shown->show();
        shown->raise();
        shown->activateWindow();
    }
}

void QtFrontEnd::destroyWindow(int number) {
    std::erase_if(controls_, [number](const auto& item) { return item.first.first == number; });
    std::erase_if(places_, [number](const auto& item) { return item.first.first == number; });
    focusBeforeDisable_.erase(number);
    windows_.erase(number);
    if (number == mainWindow_)
        mainWindow_ = NoWindow;
}

void QtFrontEnd::enableWindow(int number, bool enabled) {
    QWidget* target = window(number);
    if (!target)
        return;
    if (!enabled) {
        // Disabling a window takes the focus from its controls; remember
        // which one had it, so enabling gives it back.
        if (target->isEnabled())
            focusBeforeDisable_[number] = target->focusWidget();
        target->setEnabled(false);
        return;
    }
    target->setEnabled(true);
    const auto saved = focusBeforeDisable_.find(number);
    if (saved != focusBeforeDisable_.end()) {
        if (saved->second && saved->second->isEnabled())
            saved->second->setFocus(Qt::OtherFocusReason);
        focusBeforeDisable_.erase(saved);
    }
}

bool QtFrontEnd::windowEnabled(int number) const {
    const QWidget* target = window(number);
    return target && target->isEnabled();
}

Rect QtFrontEnd::screenArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

Rect QtFrontEnd::outerFrame(int number) const {
    const QWidget* target = window(number);
    if (!target)
        return {};
    QRect frame = target->frameGeometry();
    if (!target->isVisible()) {
        // The window manager frames a window only once it is shown; until
        // then it counts the frame of its owner, which it will get too.
        const QWindow* handle = target->windowHandle();
        QMargins margins = handle ? handle->frameMargins() : QMargins();
        if (margins.isNull() && handle && handle->transientParent())
            margins = handle->transientParent()->frameMargins();
        frame = target->geometry().marginsAdded(margins);
    }
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

Size QtFrontEnd::frameExtra(int number) const {
    const QWidget* target = window(number);
    if (!target)
        return {};
    if (target->isVisible()) {
        const QSize extra = target->frameGeometry().size() - target->size();
        return {extra.width(), extra.height()};
    }
    // Before a window is shown, its native window knows the frame where the
    // platform tells it.
    const QMargins margins =
        target->windowHandle() ? target->windowHandle()->frameMargins() : QMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void QtFrontEnd::moveWindow(int number, int left, int top) {
    if (QWidget* target = window(number))
        target->move(left, top);
}

void QtFrontEnd::moveFrame(int number, int left, int top) {
    // Qt places a window by its frame already.
    moveWindow(number, left, top);
}

void QtFrontEnd::addShortcut(int number, Key key, const Event& event) {
    QWidget* target = window(number);
    if (!target)
        return;
    auto add = [&](const QKeySequence& sequence) {
        auto* shortcut = new QShortcut(sequence, target);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, target, [this, event] { post(event); });
    };
    add(sequenceOf(key));
    if (key == Key::Return)
        add(QKeySequence(Qt::Key_Enter));
}

void QtFrontEnd::addControl(int number, const ControlSetup& setup) {
    QWidget* owner = window(number);
    if (!owner)
        return;
    if (auto* main = qobject_cast<QMainWindow*>(owner))
        owner = main->centralWidget();
    const Event event{number, EventKind::Control, setup.number};
    const QString text = toQString(setup.text);
    QWidget* made = nullptr;
    switch (setup.kind) {
    case ControlKind::GroupBox:
        made = new QGroupBox(text, owner);
        break;
    case ControlKind::PasswordField: {
        auto* field = new PasswordField(owner);
        field->setText(text);
        field->setMenuTexts(editMenuTexts_);
        made = field;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, owner);
        QObject::connect(box, &QCheckBox::clicked, box, [this, event] { post(event); });
        made = box;
        break;
    }
    case ControlKind::SpinBox: {
        auto* spin = new LengthSpinBox(setup.minimum, setup.maximum, owner);
        QObject::connect(spin, &LengthSpinBox::userChanged, spin, [this, event] { post(event); });
        made = spin;
        break;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, owner);
        slider->setRange(setup.minimum, setup.maximum);
        slider->setPageStep(setup.pageStep);
        QObject::connect(slider, &QSlider::actionTriggered, slider, [this, event] { post(event); });
        made = slider;
        break;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, owner);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button, [this, event] { post(event); });
        made = button;
        break;
    }
    case ControlKind::TextLabel: {
        auto* label = new TextLabel(owner);
        const Qt::Alignment horizontal = setup.align == TextAlign::Centre  ? Qt::AlignHCenter
                                         : setup.align == TextAlign::Right ? Qt::AlignRight
                                                                           : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setText(text);
        if (setup.textColour != Unset) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colourOf(setup.textColour));
            label->setPalette(palette);
        }
        made = label;
        break;
    }
    case ControlKind::PictureLabel: {
        auto* label = new QLabel(owner);
        label->setPixmap(pixmap(setup.picture));
        made = label;
        break;
    }
    case ControlKind::Bar:
        made = new QWidget(owner);
        break;
    }
    made->setObjectName(QStringLiteral("control%1").arg(setup.number));
    if (keepsLeftToRight(setup.kind))
        made->setLayoutDirection(Qt::LeftToRight);
    if (setup.font != NoFont)
        made->setFont(font(setup.font));
    if (!setup.tip.empty())
        made->setToolTip(plainToolTip(toQString(setup.tip)));
    if (!setup.accessibleName.empty())
        made->setAccessibleName(toQString(setup.accessibleName));
    fillBackground(made, setup.background);
    controls_[{number, setup.number}] = made;
    places_[{number, setup.number}] = setup.place;
    placeControl(number, setup.number);
}

void QtFrontEnd::placeControl(int number, int controlNumber) {
    QWidget* widget = control(number, controlNumber);
    const auto place = places_.find({number, controlNumber});
    if (!widget || place == places_.end())
        return;
    const Rect& at = place->second;
    // Mirrored within the window's whole width, which is also the width of
    // the main window's central area.
    widget->setGeometry(QStyle::visualRect(QApplication::layoutDirection(),
                                           QRect(QPoint(0, 0), window(number)->size()),
                                           QRect(at.x, at.y, at.width, at.height)));
}

Rect QtFrontEnd::shownPlace(int number, int controlNumber) const {
    const QWidget* widget = control(number, controlNumber);
    if (!widget)
        return {};
    const QRect shown = widget->geometry();
    return {shown.x(), shown.y(), shown.width(), shown.height()};
}

void QtFrontEnd::setLayoutDirection(LayoutDirection direction) {
    // Every widget without a direction of its own follows the application's:
    // menus, the menu bar, message boxes and the windows made later too.
    QApplication::setLayoutDirection(direction == LayoutDirection::RightToLeft ? Qt::RightToLeft
                                                                               : Qt::LeftToRight);
    for (const auto& [key, place] : places_)
        placeControl(key.first, key.second);
}

std::u16string QtFrontEnd::text(int number, int controlNumber) const {
    QWidget* widget = control(number, controlNumber);
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return fromQString(frame->title());
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return fromQString(field->text());
    if (auto* spin = qobject_cast<LengthSpinBox*>(widget))
        return fromQString(spin->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return fromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return fromQString(label->text());
    return {};
}

void QtFrontEnd::setText(int number, int controlNumber, std::u16string_view text) {
    QWidget* widget = control(number, controlNumber);
    const QString shown = toQString(text);
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(shown);
    else if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(shown);
    else if (auto* spin = qobject_cast<LengthSpinBox*>(widget))
        spin->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(shown);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(shown);
}

int QtFrontEnd::value(int number, int controlNumber) const {
    QWidget* widget = control(number, controlNumber);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->isChecked() ? 1 : 0;
    if (auto* slider = qobject_cast<QSlider*>(widget))
        return slider->sliderPosition();
    if (auto* spin = qobject_cast<LengthSpinBox*>(widget))
        return spin->value();
    return 0;
}

void QtFrontEnd::setValue(int number, int controlNumber, int value) {
    QWidget* widget = control(number, controlNumber);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(value != 0);
    else if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setValue(value);
    else if (auto* spin = qobject_cast<LengthSpinBox*>(widget))
        spin->setValue(value);
}

void QtFrontEnd::setToolTip(int number, int controlNumber, std::u16string_view tip) {
    if (QWidget* widget = control(number, controlNumber))
        widget->setToolTip(plainToolTip(toQString(tip)));
}

void QtFrontEnd::setAccessibleName(int number, int controlNumber, std::u16string_view name) {
    if (QWidget* widget = control(number, controlNumber))
        widget->setAccessibleName(toQString(name));
}

void QtFrontEnd::setWidth(int number, int controlNumber, int width) {
    const auto place = places_.find({number, controlNumber});
    if (place == places_.end())
        return;
    place->second.width = width;
    placeControl(number, controlNumber);
}

int QtFrontEnd::textWidth(int fontNumber, std::u16string_view text) const {
    const QFont& used = fontNumber == NoFont ? QApplication::font() : font(fontNumber);
    return QFontMetrics(used).horizontalAdvance(toQString(text));
}

void QtFrontEnd::addMenu(int number, std::u16string_view title) {
    auto* main = qobject_cast<QMainWindow*>(window(mainWindow_));
    if (!main || number < 0 || number >= int(menus_.size()))
        return;
    menus_[std::size_t(number)] = main->menuBar()->addMenu(toQString(title));
}

void QtFrontEnd::addMenuItem(int menuNumber, int item, std::u16string_view text, int picture,
                             bool checkable) {
    QMenu* target = menu(menuNumber);
    if (!target)
        return;
    QAction* action = target->addAction(toQString(text));
    if (images_.has(picture))
        action->setIcon(QIcon(pixmap(picture)));
    if (checkable) {
        action->setCheckable(true);
        // The check mark moves only when the program moves it.
        QObject::connect(action, &QAction::triggered, action,
                         [action] { action->setChecked(!action->isChecked()); });
    }
    const Event event{mainWindow_, EventKind::Menu, item};
    QObject::connect(action, &QAction::triggered, action, [this, event] { post(event); });
    menuItems_[item] = action;
}

void QtFrontEnd::addMenuSeparator(int menuNumber) {
    if (QMenu* target = menu(menuNumber))
        target->addSeparator();
}

void QtFrontEnd::setMenuTitle(int menuNumber, std::u16string_view title) {
    if (QMenu* target = menu(menuNumber))
        target->setTitle(toQString(title));
}

std::u16string QtFrontEnd::menuItemText(int item) const {
    const QAction* action = menuItem(item);
    return action ? fromQString(action->text()) : std::u16string();
}

void QtFrontEnd::setMenuItemText(int item, std::u16string_view text) {
    if (QAction* action = menuItem(item))
        action->setText(toQString(text));
}

void QtFrontEnd::setMenuItemChecked(int item, bool checked) {
    if (QAction* action = menuItem(item))
        action->setChecked(checked);
}

bool QtFrontEnd::menuItemChecked(int item) const {
    const QAction* action = menuItem(item);
    return action && action->isChecked();
}

void QtFrontEnd::setEditMenuTexts(const EditMenuTexts& texts) {
    editMenuTexts_ = texts;
    for (const auto& [key, control] : controls_)
        if (auto* field = qobject_cast<PasswordField*>(control))
            field->setMenuTexts(texts);
}

void QtFrontEnd::copySecretText(std::u16string_view text) {
    copySecret(toQString(text));
}

std::int64_t QtFrontEnd::buttonFaceColour() const {
    const QColor colour = QApplication::palette().color(QPalette::Button);
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

void QtFrontEnd::showWarning(int owner, std::u16string_view title, std::u16string_view text) {
    auto* box = new QMessageBox(QMessageBox::Warning, toQString(title), toQString(text),
                                QMessageBox::Ok, window(owner));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("randomFailure"));
    box->open();
}

Event QtFrontEnd::waitEvent() {
    while (events_.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *events_.take();
}

std::optional<Event> QtFrontEnd::waitEventFor(std::chrono::milliseconds limit) {
    bool timeUp = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&timeUp] { timeUp = true; });
    timer.start(limit);
    while (events_.empty() && !timeUp)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return events_.take();
}

} // namespace ui::qt
