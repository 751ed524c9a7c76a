// The help viewer: shows one help file (Markdown) in a window of its own.
// Started by Torvane with the help file's path as its only argument.
#include "helpviewer/page/HelpTexts.h"

#include "helpviewer/page/HelpPage.h"
#include "helpviewer/page/MarkdownRtf.h"
#include "i18n/TextDirection.h"
#include "platform/Process.h"
#include "platform/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Ended from outside with SIGTERM, the viewer closes normally; asked by
// Torvane to come forward (F1 while it is open), it raises its window. A
// signal handler may not call into Qt, so it only writes a byte naming the
// signal into this pipe, and the event loop, which watches the other end,
// answers it.
int signalPipe[2] = {-1, -1};
constexpr char TerminationByte = 't';
constexpr char ComeForwardByte = 'f';

void onSignal(int signal) {
    const int saved = errno;
    const char byte = signal == SIGTERM ? TerminationByte : ComeForwardByte;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// False when the pipe or the handlers cannot be set up; SIGTERM then ends
// the viewer at once, as it does by default, and a request to come forward
// is ignored, as that signal is by default.
bool catchSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(platform::comeForwardSignal(), &action, nullptr) == 0;
}

void answerSignals(QWidget& window) {
    char bytes[16];
    ssize_t count = 0;
    bool comeForward = false;
    while ((count = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == TerminationByte) {
                QApplication::quit();
                return;
            }
            comeForward = true;
        }
    }
    if (!comeForward)
        return;
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow(); // on Wayland, where the compositor grants it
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
    // early waits in the pipe.
    const bool signalsCaught = catchSignals();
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
    browser.resize(760, 600);
    browser.document()->setDocumentMargin(14);
    std::unique_ptr<QSocketNotifier> signalWatch;
    if (signalsCaught) {
        signalWatch = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalWatch.get(), &QSocketNotifier::activated, &browser,
                         [&browser] { answerSignals(browser); });
    }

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
