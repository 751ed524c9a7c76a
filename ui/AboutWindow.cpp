#include "ui/AboutWindow.h"

#include "ui/EventWindow.h"
#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace ui {
namespace {

QLabel* textLabel(QWidget* parent, const QRect& place, const QString& text, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    return label;
}

} // namespace

QString aboutBodyText(const QString& description, const AboutCredits& credits) {
    const QLatin1Char lf('\n');
    return QStringLiteral("v1.0.0.0 (x64)\n\n") + description + lf + credits.author + lf + lf +
           credits.rights + lf + credits.maker + lf + lf + credits.webAddress + lf;
}

std::unique_ptr<QWidget> ShowAbout(QWidget* owner, i18n::StringTable& strings,
                                   const AboutCredits& credits, const FontBank& fonts,
                                   const ImageBank& images) {
    const QString body =
        aboutBodyText(i18n::LookupText(strings, QStringLiteral("tAboutCODE")), credits);

    auto window = std::make_unique<EventWindow<QWidget>>(AboutWindowNumber);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setWindowTitle(i18n::LookupText(strings, QStringLiteral("tAboutTITLE")));
    window->setFixedSize(600, 250);
    window->winId();
    if (!window->windowHandle())
        return nullptr;
    if (owner) {
        window->windowHandle()->setTransientParent(owner->window()->windowHandle());
        const QRect ownerFrame = owner->frameGeometry();
        window->move(centredOn(ownerFrame, window->size() + (ownerFrame.size() - owner->size())));
        owner->setEnabled(false);
    }

    auto* picture = new QLabel(window.get());
    picture->setObjectName(QStringLiteral("AboutImage"));
    picture->setGeometry(5, 5, 128, 128);
    picture->setPixmap(images.pixmap(0));

    textLabel(window.get(), {150, 10, 380, 45}, QStringLiteral("Torvane"), fonts.font(3))
        ->setObjectName(QStringLiteral("AboutTitleText"));
    textLabel(window.get(), {150, 55, 445, 160}, body, fonts.font(0))
        ->setObjectName(QStringLiteral("AboutBodyText"));

    auto* ok = new QPushButton(i18n::LookupText(strings, QStringLiteral("tGenOK")), window.get());
    ok->setObjectName(QStringLiteral("AboutOkButton"));
    ok->setAutoDefault(false);
    ok->setGeometry(window->width() - 105, 220, 100, 25);
    QObject::connect(ok, &QPushButton::clicked, ok, [] {
        events().post({AboutWindowNumber, EventKind::Control, AboutOkButton});
    });

    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CloseAbout(std::unique_ptr<QWidget>& about, QWidget* owner) {
    about.reset();
    if (owner)
        owner->setEnabled(true);
}

} // namespace ui
