#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The address to hand to the browser: a bare host name becomes an https
// address; only http and https addresses are ever opened.
std::optional<QUrl> browsableUrl(const QString& address);

} // namespace platform
