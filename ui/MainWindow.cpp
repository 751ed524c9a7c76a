#include "ui/MainWindow.h"

#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/LengthSpinBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

namespace ui {
namespace {

void post(int control) {
    events().post({MainWindowNumber, EventKind::Control, control});
}

QAction* addMenuItem(MainWindow& window, QMenu* menu, int number, const QString& text,
                     const QPixmap& picture) {
    QAction* action = menu->addAction(text);
    if (!picture.isNull())
        action->setIcon(QIcon(picture));
    QObject::connect(action, &QAction::triggered, &window, [number] {
        events().post({MainWindowNumber, EventKind::Menu, number});
    });
    window.menuItems[number] = action;
    return action;
}

template <typename Widget> Widget* place(QWidget* parent, int x, int y, int width, int height) {
    auto* widget = new Widget(parent);
    widget->setGeometry(x, y, width, height);
    return widget;
}

void buildMenu(MainWindow& window, const MainWindowInputs& in, std::int64_t& currentLanguageItem) {
    QMenuBar* bar = window.menuBar();
    auto text = [&](const char* key) { return i18n::LookupText(in.strings, QLatin1String(key)); };

    window.menus[0] = bar->addMenu(text("tMenuFILE"));
    addMenuItem(window, window.menus[0], MenuQuit, text("tMenuQUIT"), in.images.pixmap(1));

    window.menus[1] = bar->addMenu(text("tMenuLANGUAGES"));
    int number = static_cast<int>(i18n::FirstLanguageItem);
    in.catalogue.walk([&](const QString&, const i18n::LanguageEntry& entry) {
        QAction* item = addMenuItem(window, window.menus[1], number, entry.displayName, {});
        item->setCheckable(true);
        // The check mark moves only when the program moves it.
        QObject::connect(item, &QAction::triggered, item,
                         [item] { item->setChecked(!item->isChecked()); });
        if (entry.code == in.language) {
            item->setChecked(true);
            currentLanguageItem = number;
        }
        ++number;
    });

    window.menus[2] = bar->addMenu(text("tMenuHELP"));
    addMenuItem(window, window.menus[2], MenuOpenHelp, text("tMenuOPENHELP"), in.images.pixmap(2));
    window.menus[2]->addSeparator();
    addMenuItem(window, window.menus[2], MenuAbout, text("tMenuABOUT"), in.images.pixmap(3));
    window.menus[2]->addSeparator();
    addMenuItem(window, window.menus[2], MenuOpenWeb, text("tMenuOPENWEB"), in.images.pixmap(4));
}

void buildControls(MainWindow& window, const MainWindowInputs& in) {
    auto* area = new QWidget(&window);
    window.setCentralWidget(area);
    auto text = [&](const char* key) { return i18n::LookupText(in.strings, QLatin1String(key)); };
    const QFont& normal = in.fonts.font(0);

    window.passwordFrame = place<QGroupBox>(area, 5, 10, 690, 65);
    window.passwordFrame->setTitle(text("tMainYOURPASSWORD"));
    window.passwordFrame->setFont(normal);

    window.passwordField = place<QLineEdit>(area, 10, 35, 680, 30);
    window.passwordField->setReadOnly(true);
    window.passwordField->setFont(in.fonts.font(1));
    window.passwordField->setAccessibleName(window.passwordFrame->title());

    window.settingsFrame = place<QGroupBox>(area, 5, 85, 690, 185);
    window.settingsFrame->setTitle(text("tMainSETTINGS"));
    window.settingsFrame->setFont(normal);

    const std::int64_t ticks[4] = {in.options.CapitalLetters, in.options.Letters,
                                   in.options.Numbers, in.options.SpecialCharacters};
    for (int i = 0; i < 4; ++i) {
        const int control = CapitalLettersBox + i;
        auto* box = place<QCheckBox>(area, 20, 110 + 30 * i, 137, 20);
        box->setText(text(ClassBoxTextKeys[i].text));
        box->setFont(normal);
        box->setToolTip(plainToolTip(text(ClassBoxTextKeys[i].tip)));
        fitClassBoxToText(box);
        box->setChecked(ticks[i] != 0);
        QObject::connect(box, &QCheckBox::clicked, box, [control] { post(control); });
        window.classBoxes[std::size_t(i)] = box;
    }

    const QString lengthTip = text("tMainLENGTHTIP");
    window.lengthSpin = place<LengthSpinBox>(area, 20, 230, 55, 25);
    window.lengthSpin->setFont(normal);
    window.lengthSpin->setToolTip(plainToolTip(lengthTip));
    window.lengthSpin->setAccessibleName(lengthTip);
    // The field shows the stored length as it is; its value and the slider
    // stay within range.
    window.lengthSpin->setValue(int(std::clamp<std::int64_t>(
        in.options.Length, LengthSpinBox::Minimum, LengthSpinBox::Maximum)));
    window.lengthSpin->setText(QString::number(in.options.Length));
    QObject::connect(window.lengthSpin, &LengthSpinBox::userChanged, window.lengthSpin,
                     [] { post(LengthSpin); });

    window.lengthSlider = place<QSlider>(area, 75, 230, 605, 30);
    window.lengthSlider->setOrientation(Qt::Horizontal);
    window.lengthSlider->setRange(LengthSpinBox::Minimum, LengthSpinBox::Maximum);
    window.lengthSlider->setToolTip(plainToolTip(lengthTip));
    window.lengthSlider->setAccessibleName(lengthTip);
    window.lengthSlider->setValue(window.lengthSpin->value());
    QObject::connect(window.lengthSlider, &QSlider::actionTriggered, window.lengthSlider,
                     [] { post(LengthSlider); });

    window.clipboardButton = place<QPushButton>(area, 5, 280, 130, 35);
    window.clipboardButton->setText(text("tMainCLIPBOARD"));
    window.clipboardButton->setFont(normal);
    window.clipboardButton->setToolTip(plainToolTip(text("tMainCLIPBOARDTIP")));
    QObject::connect(window.clipboardButton, &QPushButton::clicked, window.clipboardButton,
                     [] { post(ClipboardButton); });

    window.generateButton = place<QPushButton>(area, 565, 280, 130, 35);
    window.generateButton->setText(text("tMainGENERATE"));
    window.generateButton->setFont(in.fonts.font(1));
    QObject::connect(window.generateButton, &QPushButton::clicked, window.generateButton,
                     [] { post(GenerateButton); });
}

} // namespace

MainWindow::MainWindow() : EventWindow<QMainWindow>(MainWindowNumber) {}

QWidget* MainWindow::control(int number) const {
    switch (number) {
    case PasswordFrame:
        return passwordFrame;
    case PasswordField:
        return passwordField;
    case SettingsFrame:
        return settingsFrame;
    case CapitalLettersBox:
    case LettersBox:
    case NumbersBox:
    case SpecialCharsBox:
        return classBox(number);
    case LengthSlider:
        return lengthSlider;
    case LengthSpin:
        return lengthSpin;
    case GenerateButton:
        return generateButton;
    case ClipboardButton:
        return clipboardButton;
    default:
        return nullptr;
    }
}

core::PasswordOptions MainWindow::optionsFromControls() const {
    auto ticked = [this](int control) -> std::int64_t { return classBox(control)->isChecked(); };
    return {ticked(CapitalLettersBox), ticked(LettersBox), ticked(NumbersBox),
            ticked(SpecialCharsBox), lengthSlider->value()};
}

void fitClassBoxToText(QCheckBox* box) {
    box->resize(box->fontMetrics().horizontalAdvance(box->text()) + 20, box->height());
}

QString plainToolTip(const QString& text) {
    // Tool tips that look like markup would be rendered as rich text.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QPoint centredOn(const QRect& outer, const QSize& outerSize) {
    const int left = outer.left() + (outer.width() - outerSize.width()) / 2;
    const int top = outer.top() + (outer.height() - outerSize.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

std::unique_ptr<MainWindow> BuildMainWindow(const MainWindowInputs& inputs,
                                            std::int64_t& currentLanguageItem) {
    auto window = std::make_unique<MainWindow>();
    window->setWindowTitle(QString::fromLatin1(MainWindowTitle));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(MainWindowWidth, MainWindowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred by the outer size: the native window knows its frame where
        // the platform tells it before the window is shown.
        window->winId();
        const QMargins frame =
            window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
        const QSize outer = QSize(MainWindowWidth, MainWindowHeight).grownBy(frame);
        const QRect area = screen->geometry();
        window->move(area.topLeft() +
                     QPoint((area.width() - std::min(area.width(), outer.width())) / 2,
                            (area.height() - std::min(area.height(), outer.height())) / 2));
    }

    buildMenu(*window, inputs, currentLanguageItem);
    buildControls(*window, inputs);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window.get());
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window.get(), [] {
        events().post({MainWindowNumber, EventKind::Menu, MenuOpenHelp});
    });
    return window;
}

} // namespace ui
