#pragma once

#include "i18n/StringTable.h"

#include <QString>

#include <memory>

class QWidget;

namespace ui {

class FontBank;
class ImageBank;

inline constexpr int AboutImage = 11;
inline constexpr int AboutTitleText = 12;
inline constexpr int AboutBodyText = 13;
inline constexpr int AboutOkButton = 14;

// The credit block of the about window, set when the program is built.
struct AboutCredits {
    QString author;
    QString rights;
    QString maker;
    QString webAddress;
};

// The about window's body: version line, the language's description, credits.
QString aboutBodyText(const QString& description, const AboutCredits& credits);

// Opens the about window (window 1) centred on `owner` and disables `owner`.
// Its OK button and close box post events that the main loop answers with
// CloseAbout.
std::unique_ptr<QWidget> ShowAbout(QWidget* owner, i18n::StringTable& strings,
                                   const AboutCredits& credits, const FontBank& fonts,
                                   const ImageBank& images);

// Closes the about window and enables `owner` again.
void CloseAbout(std::unique_ptr<QWidget>& about, QWidget* owner);

} // namespace ui
