#pragma once

#include "core/PasswordOptions.h"
#include "i18n/LanguageCatalogue.h"
#include "i18n/StringTable.h"
#include "ui/EventWindow.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;

namespace ui {

class FontBank;
class ImageBank;
class LengthSpinBox;

// Control numbers: events carry them, and they are the controls' identities.
enum Control {
    PasswordFrame = 0,
    PasswordField = 1,
    SettingsFrame = 2,
    CapitalLettersBox = 3,
    LettersBox = 4,
    NumbersBox = 5,
    SpecialCharsBox = 6,
    LengthSlider = 7,
    LengthSpin = 8,
    GenerateButton = 9,
    ClipboardButton = 10,
};

// Menu item numbers; Languages items follow from 4 on.
enum MenuItem { MenuQuit = 0, MenuOpenHelp = 1, MenuAbout = 2, MenuOpenWeb = 3 };

// Text and tool tip keys of the four class check boxes, in control order.
struct ClassBoxKeys {
    const char* text;
    const char* tip;
};
inline constexpr ClassBoxKeys ClassBoxTextKeys[4] = {
    {"tMainCAPITALLETTERS", "tMainCAPITALLETTERSTIP"},
    {"tMainLETTERS", "tMainLETTERSTIP"},
    {"tMainNUMBERS", "tMainNUMBERSTIP"},
    {"tMainSPECIALCHARS", "tMainSPECIALCHARSTIP"},
};

inline constexpr auto MainWindowTitle = "Torvane v1.0.0.0 (x64) - Velmora";
inline constexpr int MainWindowWidth = 700;
inline constexpr int MainWindowHeight = 345;

// The main window: a menu bar and eleven controls at fixed places, in
// layout units of 1/96 inch (one device-independent pixel).
class MainWindow : public EventWindow<QMainWindow> {
    Q_OBJECT

public:
    MainWindow();

    QGroupBox* passwordFrame = nullptr;
    QLineEdit* passwordField = nullptr;
    QGroupBox* settingsFrame = nullptr;
    std::array<QCheckBox*, 4> classBoxes{}; // capitals, small letters, digits, specials
    LengthSpinBox* lengthSpin = nullptr;
    QSlider* lengthSlider = nullptr;
    QPushButton* clipboardButton = nullptr;
    QPushButton* generateButton = nullptr;

    std::array<QMenu*, 3> menus{};     // File, Languages, Help, in menu bar order
    std::map<int, QAction*> menuItems; // by item number, languages included

    QWidget* control(int number) const;
    QCheckBox* classBox(int controlNumber) const { return classBoxes.at(controlNumber - 3); }

    // The options as the controls hold them: ticks as 1 or 0, the length
    // from the slider.
    core::PasswordOptions optionsFromControls() const;
};

struct MainWindowInputs {
    i18n::StringTable& strings;
    const i18n::LanguageCatalogue& catalogue;
    const QString& language;
    const core::PasswordOptions& options;
    const FontBank& fonts;
    const ImageBank& images;
};

// Creates the main window hidden, with menu, controls in their initial
// states and the F1 key. Sets `currentLanguageItem` to the checked
// language item (left as it is when none matches).
std::unique_ptr<MainWindow> BuildMainWindow(const MainWindowInputs& inputs,
                                            std::int64_t& currentLanguageItem);

// Narrows or widens a check box to the width of its text plus 20.
void fitClassBoxToText(QCheckBox* box);

// A tool tip that shows its text as plain text.
QString plainToolTip(const QString& text);

// Centres a window of `outerSize` on `outer` by whole halves, raising
// negative coordinates to 0.
QPoint centredOn(const QRect& outer, const QSize& outerSize);

} // namespace ui
