#include "app/WebLink.h"

#include "platform/WebAddress.h"

#include <QDesktopServices>

namespace app {

void OpenWebSite(const QString& address) {
    if (const auto url = platform::browsableUrl(address))
        QDesktopServices::openUrl(*url);
}

} // namespace app
