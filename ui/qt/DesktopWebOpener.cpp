#include "ui/qt/DesktopWebOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace ui::qt {

void openWithDesktop(const std::u16string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdU16String(address)));
}

} // namespace ui::qt
