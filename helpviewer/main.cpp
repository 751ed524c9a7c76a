// The help viewer: shows one help file (Markdown) in a window of its own.
// Started by Torvane with the help file's path as its only argument.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

#include <csignal>

namespace {

QString readHelp(const QString& path, bool& readable) {
    QFile file(path);
    readable = !path.isEmpty() && !QFileInfo(path).isDir() && file.open(QIODevice::ReadOnly);
    return readable ? QString::fromUtf8(file.readAll()) : QString();
}

// The window title: the help text's first top-level heading.
QString titleOf(const QString& markdown) {
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return QString();
}

} // namespace

int main(int argc, char** argv) {
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Only the help file is taken from the command line; nothing reaches the toolkit.
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Help Viewer"));
    // Ended from outside with SIGTERM: leave the event loop and close normally.
    std::signal(SIGTERM, [](int) {
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    });

    QTextBrowser browser;
    browser.setObjectName(QStringLiteral("help"));
    browser.setOpenExternalLinks(true);
    browser.resize(760, 600);
    browser.document()->setDocumentMargin(14);

    bool readable = false;
    const QString text = readHelp(path, readable);
    if (readable) {
        browser.setMarkdown(text);
        const QString title = titleOf(text);
        browser.setWindowTitle(title.isEmpty() ? QStringLiteral("Torvane Help") : title);
    } else {
        browser.setWindowTitle(QStringLiteral("Torvane Help"));
        browser.setMarkdown(QStringLiteral("# Help is not available\n\nThe help file could not be "
                                           "read:\n\n`%1`\n\nCheck that the file exists beside "
                                           "Torvane and can be read.")
                                .arg(path.isEmpty() ? QStringLiteral("(no file given)") : path));
    }
    browser.show();
    return application.exec();
}
