// The help viewer: shows one help file (Markdown) in a window of its own.
// Started by Torvane with the help file's path as its only argument.
#include "helpviewer/page/HelpTexts.h"

#include "helpviewer/page/HelpPage.h"
#include "helpviewer/page/MarkdownRtf.h"
#include "platform/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSocketNotifier>
#include <QTextBrowser>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Ended from outside with SIGTERM, the viewer closes normally. A signal
// handler may not call into Qt, so it only writes a byte into this pipe and
// the event loop, which watches the other end, quits.
int terminationPipe[2] = {-1, -1};

void onTermination(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
    errno = saved;
}

// False when the pipe or the handler cannot be set up; SIGTERM then ends
// the viewer at once, as it does by default.
bool catchTermination() {
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Only web pages leave the viewer, to the user's browser; a link of any
// other kind (a file, a program's own scheme) does nothing.
void openWebLink(const QUrl& link) {
    const auto address = platform::browsableAddress(link.toString().toStdU16String());
    if (address)
        QDesktopServices::openUrl(QUrl(QString::fromStdU16String(*address)));
}

} // namespace

int main(int argc, char** argv) {
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::u16string helpPath = path.toStdU16String();
    // Only the help file is taken from the command line; nothing reaches the toolkit.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Help Viewer"));
    std::unique_ptr<QSocketNotifier> termination;
    if (catchTermination()) {
        // A signal that came before the loop runs waits in the pipe.
        termination = std::make_unique<QSocketNotifier>(terminationPipe[0], QSocketNotifier::Read);
        QObject::connect(termination.get(), &QSocketNotifier::activated, &application,
                         [] { QApplication::quit(); });
    }

    QTextBrowser browser;
    browser.setObjectName(QStringLiteral("help"));
    browser.setOpenLinks(false);
    QObject::connect(&browser, &QTextBrowser::anchorClicked, &openWebLink);
    browser.resize(760, 600);
    browser.document()->setDocumentMargin(14);

    const helpviewer::HelpTexts texts =
        helpviewer::helpTextsFor(std::filesystem::path(argc > 1 ? argv[1] : ""));
    const QString fallbackTitle = QString::fromStdU16String(texts.title);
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
    browser.show();
    return application.exec();
}
