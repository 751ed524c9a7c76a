// The help viewer: shows one help file (Markdown) in a window of its own.
// Started by Torvane with the help file's path as its only argument.
#include "helpviewer/page/HelpTexts.h"

#include "helpviewer/page/HelpPage.h"
#include "helpviewer/page/MarkdownRtf.h"
#include "i18n/TextDirection.h"
#include "platform/EndSignals.h"
#include "platform/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Asked by Torvane to come forward (F1 while the viewer is open), the viewer
// raises its window.
void comeForward(QWidget& window) {
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow(); // on Wayland, where the compositor grants it
}

// Runs `answer` on the event loop whenever `descriptor` (of a signal watch)
// becomes readable; nothing when the signals cannot be watched.
std::unique_ptr<QSocketNotifier> onSignals(int descriptor, QObject& owner,
                                           std::function<void()> answer) {
    if (descriptor < 0)
        return nullptr;
    auto watch = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(watch.get(), &QSocketNotifier::activated, &owner,
                     [descriptor, answer = std::move(answer)] {
                         platform::clearEndSignals(descriptor);
                         answer();
                     });
    return watch;
}

// Only web pages leave the viewer, to the user's browser; a link of any
// other kind (a file, a program's own scheme) does nothing.
void openWebLink(const QUrl& link) {
    const auto address = platform::browsableAddress(link.toString().toStdU16String());
    if (address)
        QDesktopServices::openUrl(QUrl(QString::fromStdU16String(*address)));
}

// A right-to-left page's tables stand at the right margin, where its lines
// start; Qt mirrors their columns but leaves them at the left.
void alignTablesRight(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            table->setFormat(format);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::u16string helpPath = path.toStdU16String();
    // Only the help file is taken from the command line; nothing reaches the toolkit.
    int toolkitArgc = 1;
    // Before the toolkit loads, so that a request from Torvane that comes
    // early waits. Ended from outside (SIGTERM and the like), the viewer
    // closes normally.
    const int endRequests = platform::watchEndSignals();
    const int forwardRequests = platform::watchComeForwardRequests();
    QApplication application(toolkitArgc, argv);
    // Part of Torvane: docks and task bars show it under Torvane's name and
    // icon (the X11 class matches the desktop entry's StartupWMClass, the
    // Wayland app id its file name).
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("torvane"));

    QTextBrowser browser;
    browser.setObjectName(QStringLiteral("help"));
    browser.setOpenLinks(false);
    QObject::connect(&browser, &QTextBrowser::anchorClicked, &openWebLink);
    browser.resize(helpviewer::WindowWidth, helpviewer::WindowHeight);
    browser.document()->setDocumentMargin(helpviewer::TextMargin);
    const auto endWatch = onSignals(endRequests, browser, [] { QApplication::quit(); });
    const auto forwardWatch =
        onSignals(forwardRequests, browser, [&browser] { comeForward(browser); });

    const helpviewer::HelpTexts texts =
        helpviewer::helpTextsFor(std::filesystem::path(argc > 1 ? argv[1] : ""));
    const QString fallbackTitle = QString::fromStdU16String(texts.title);
    // A right-to-left language's page runs from the right: every paragraph,
    // also one that starts with a Latin word such as the program's name.
    const bool rightToLeft = i18n::writesRightToLeft(texts.language);
    if (rightToLeft) {
        browser.setLayoutDirection(Qt::RightToLeft);
        QTextOption option = browser.document()->defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        browser.document()->setDefaultTextOption(option);
    }
    // Read as the Windows viewer reads it: a regular file of bounded size.
    if (const auto content = helpviewer::readHelpFile(helpPath)) {
        browser.setMarkdown(QString::fromUtf8(content->data(), qsizetype(content->size())));
        const std::u16string title = helpviewer::markdownTitle(*content);
        browser.setWindowTitle(QString::fromStdU16String(title.empty() ? texts.title : title));
    } else {
        browser.setWindowTitle(fallbackTitle);
        browser.setMarkdown(
            QString::fromStdString(helpviewer::missingHelpMarkdown(texts, helpPath)));
    }
    if (rightToLeft)
        alignTablesRight(*browser.document());
    browser.show();
    return application.exec();
}
