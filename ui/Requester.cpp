#include "ui/Requester.h"

#include "ui/EventWindow.h"
#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <memory>

namespace ui {
namespace {

// The requester's controls, as its events number them.
enum RequesterControl { LeftButton = 1, RightButton = 2 };
enum RequesterShortcut { EscapeKey = 1, ReturnKey = 2 };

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

struct ButtonTexts {
    QString first;
    QString second;
    bool two = false;
};

ButtonTexts splitButtons(const QString& buttons) {
    const qsizetype bar = buttons.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {QString(), buttons, false};
    const qsizetype nextBar = buttons.indexOf(QLatin1Char('|'), bar + 1);
    return {buttons.left(bar), buttons.mid(bar + 1, nextBar < 0 ? -1 : nextBar - bar - 1), true};
}

} // namespace

QString expandLineBreaks(const QString& message) {
    QString out;
    out.reserve(message.size());
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == QLatin1Char('\\') && i + 1 < message.size() &&
            (message[i + 1] == QLatin1Char('n') || message[i + 1] == QLatin1Char('N'))) {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += message[i];
        }
    }
    return out;
}

bool ShowRequester(const QString& message, const RequesterStyle& style, std::int64_t buttonOrder,
                   QWidget* owner, const FontBank& fonts, const ImageBank& images) {
    const QString text = expandLineBreaks(message);
    ButtonTexts buttons = splitButtons(style.Buttons);

    const bool hasPicture = style.Picture != Unset;
    const QImage& picture = images.image(int(style.Picture));
    const int pictureWidth = hasPicture ? picture.width() : 0;
    const int width = int(style.Width);
    int height = int(style.Height);
    if (hasPicture && picture.height() + 10 > height)
        height = picture.height() + 10;

    if (owner)
        owner->setEnabled(false);

    const int number = events().newWindowNumber();
    auto window = std::make_unique<EventWindow<QWidget>>(number);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setWindowTitle(style.Title);
    window->setFixedSize(width, height);
    window->winId();
    if (!window->windowHandle()) {
        if (owner)
            owner->setEnabled(true);
        return false;
    }
    if (owner) {
        // Owned: stays above the main window, yet keeps its own input.
        window->windowHandle()->setTransientParent(owner->window()->windowHandle());
        const QRect ownerFrame = owner->frameGeometry();
        const QSize frameExtra = ownerFrame.size() - owner->size();
        window->move(centredOn(ownerFrame, QSize(width, height) + frameExtra));
    } else {
        window->move(int(style.PosX), int(style.PosY));
    }
    fillBackground(window.get(), style.Background);

    if (hasPicture) {
        auto* label = new QLabel(window.get());
        label->setGeometry(5, 5, picture.width(), picture.height());
        label->setPixmap(images.pixmap(int(style.Picture)));
    }

    const int messageLeft = hasPicture ? pictureWidth + 10 : 5;
    const int messageWidth = hasPicture ? width - pictureWidth - 15 : width - 10;
    auto* label = new QLabel(window.get());
    label->setObjectName(QStringLiteral("message"));
    label->setGeometry(messageLeft, 5, messageWidth, height - 40);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const Qt::Alignment horizontal = style.TextAlign == 1   ? Qt::AlignHCenter
                                     : style.TextAlign == 2 ? Qt::AlignRight
                                                            : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setText(text);
    if (style.Font >= 0 && style.Font < FontBank::Count)
        label->setFont(fonts.font(int(style.Font)));
    fillBackground(label, style.Background);
    if (style.TextColour != Unset) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colourOf(style.TextColour));
        label->setPalette(palette);
    }

    if (style.BarMode >= 1 && style.BarMode <= 3) {
        auto* bar = new QWidget(window.get());
        bar->setObjectName(QStringLiteral("bar"));
        if (style.BarMode == 1)
            bar->setGeometry(messageLeft, height - 35, messageWidth, 1);
        else
            bar->setGeometry(0, height - 35, width, style.BarMode == 2 ? 1 : 35);
        fillBackground(bar, style.BarColour);
    }

    if (buttons.two && buttonOrder == 1)
        std::swap(buttons.first, buttons.second);
    auto makeButton = [&](int x, const QString& caption, int control) {
        auto* button = new QPushButton(caption, window.get());
        button->setGeometry(x, height - 30, 90, 25);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button, [number, control] {
            events().post({number, EventKind::Control, control});
        });
    };
    // With a single text there is only the right-hand button.
    if (buttons.two && (style.ButtonAlign == 0 || style.ButtonAlign == 1))
        makeButton(style.ButtonAlign == 0 ? messageLeft : width - 190, buttons.first, LeftButton);
    makeButton(width - 95, buttons.second, RightButton);

    auto addShortcut = [&](QKeySequence key, int shortcut) {
        auto* sc = new QShortcut(key, window.get());
        sc->setContext(Qt::WindowShortcut);
        QObject::connect(sc, &QShortcut::activated, window.get(), [number, shortcut] {
            events().post({number, EventKind::Shortcut, shortcut});
        });
    };
    addShortcut(QKeySequence(Qt::Key_Escape), EscapeKey);
    addShortcut(QKeySequence(Qt::Key_Return), ReturnKey);
    addShortcut(QKeySequence(Qt::Key_Enter), ReturnKey);

    window->show();
    window->raise();
    window->activateWindow();

    bool answer = false;
    for (;;) {
        const Event event = events().wait();
        if (event.window != number)
            continue; // other windows wait until the question is answered
        if (event.kind == EventKind::Control && event.number == RightButton) {
            answer = buttonOrder == 0;
            break;
        }
        if (event.kind == EventKind::Control && event.number == LeftButton) {
            answer = buttonOrder != 0;
            break;
        }
        if (event.kind == EventKind::Shortcut &&
            (event.number == ReturnKey || event.number == EscapeKey)) {
            answer = event.number == ReturnKey;
            break;
        }
        if (event.kind == EventKind::CloseRequest)
            break;
    }
    window.reset();
    if (owner)
        owner->setEnabled(true);
    return answer;
}

} // namespace ui
