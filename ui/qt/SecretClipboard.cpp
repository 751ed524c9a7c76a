#include "ui/qt/SecretClipboard.h"

#include <QGuiApplication>
#include <QMimeData>

namespace ui::qt {

void copySecret(const QString& text, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QLatin1String(SecretHintFormat), QByteArrayLiteral("secret"));
    clipboard->setMimeData(data, mode);
}

} // namespace ui::qt
