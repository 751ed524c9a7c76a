#include "ui/AboutWindow.h"

#include "ui/FontBank.h"
#include "ui/ImageBank.h"
#include "ui/MainWindow.h"

namespace ui {

std::u16string aboutBodyText(std::u16string_view description, const AboutCredits& credits) {
    std::u16string body = std::u16string(VersionLine) + u"\n\n";
    body.append(description).append(u"\n");
    body.append(credits.author).append(u"\n\n");
    body.append(credits.rights).append(u"\n");
    body.append(credits.maker).append(u"\n\n");
    body.append(credits.webAddress).append(u"\n");
    return body;
}

bool ShowAbout(FrontEnd& frontEnd, i18n::StringTable& strings, const AboutCredits& credits) {
    const std::u16string body = aboutBodyText(i18n::LookupText(strings, u"tAboutCODE"), credits);
    if (!frontEnd.createWindow({AboutWindowNumber, WindowKind::Owned,
                                i18n::LookupText(strings, u"tAboutTITLE"), AboutWindowSize,
                                MainWindowNumber}))
        return false;
    centreOnOwner(frontEnd, AboutWindowNumber, MainWindowNumber);
    frontEnd.enableWindow(MainWindowNumber, false);

    ControlSetup picture = makeControl(ControlKind::PictureLabel, AboutImage, {5, 5, 128, 128});
    picture.picture = ImageBank::Program;
    frontEnd.addControl(AboutWindowNumber, picture);
    ControlSetup title =
        makeControl(ControlKind::TextLabel, AboutTitleText, {150, 10, 380, 45}, u"Torvane");
    title.font = FontBank::AboutTitle;
    frontEnd.addControl(AboutWindowNumber, title);
    ControlSetup text = makeControl(ControlKind::TextLabel, AboutBodyText, AboutBodyPlace, body);
    text.font = FontBank::Text;
    frontEnd.addControl(AboutWindowNumber, text);
    frontEnd.addControl(AboutWindowNumber, makeControl(ControlKind::Button, AboutOkButton,
                                                       {AboutWindowSize.width - 105, 220, 100, 25},
                                                       i18n::LookupText(strings, u"tGenOK")));
    frontEnd.showWindow(AboutWindowNumber);
    return true;
}

void CloseAbout(FrontEnd& frontEnd) {
    frontEnd.destroyWindow(AboutWindowNumber);
    frontEnd.enableWindow(MainWindowNumber, true);
}

} // namespace ui
