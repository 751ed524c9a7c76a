#pragma once

#include <QClipboard>
#include <QString>

namespace ui::qt {

// Puts `text` into the clipboard (or the X11 primary selection) marked as
// secret, so that clipboard managers and histories leave it out.
void copySecret(const QString& text, QClipboard::Mode mode = QClipboard::Clipboard);

// The marker desktops' clipboard managers look for.
inline constexpr auto SecretHintFormat = "x-kde-passwordManagerHint";

} // namespace ui::qt
