#include "app/WebLink.h"
#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

// Takes the place of the browser: receives every address the program opens.
class BrowserStandIn : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestWebLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void browsableUrl_data() { addresses(); }
    void browsableUrl();
    void openWebSite_data() { addresses(); }
    void openWebSite();

private:
    static void addresses();
    BrowserStandIn browser_;
};

namespace {

const char* const Schemes[] = {"http", "https", "file", "ftp", "javascript", "mailto", "data"};

} // namespace

void TestWebLink::initTestCase() {
    // Nothing may reach a real browser or file manager, whatever the outcome.
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &browser_, "open");
}

void TestWebLink::cleanupTestCase() {
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

// The address as given and what is handed to the browser ("" = nothing).
void TestWebLink::addresses() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare host name") << "torvane.example"
                                    << "https://torvane.example";
    QTest::newRow("bare host name with blanks around") << "  torvane.example \n"
                                                       << "https://torvane.example";
    QTest::newRow("bare host name with a path") << "torvane.example/help"
                                                << "https://torvane.example/help";
    QTest::newRow("http kept") << "http://a.example/x"
                               << "http://a.example/x";
    QTest::newRow("https kept") << "https://a.example"
                                << "https://a.example";
    QTest::newRow("scheme in capitals") << "HTTPS://a.example/Path"
                                        << "https://a.example/Path";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("data") << "data:text/html,<b>x</b>"
                          << "";
    QTest::newRow("ftp") << "ftp://a.example"
                         << "";
    QTest::newRow("https without host") << "https://"
                                        << "";
    QTest::newRow("blank inside the host") << "torvane example"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
}

void TestWebLink::browsableUrl() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const auto url = platform::browsableUrl(address);
    if (expected.isEmpty()) {
        QVERIFY2(!url, qPrintable(url ? url->toString() : QString()));
    } else {
        QVERIFY(url);
        QCOMPARE(url->toString(), expected);
    }
}

void TestWebLink::openWebSite() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    browser_.opened.clear();
    app::OpenWebSite(address);
    QCOMPARE(browser_.opened, expected.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(expected)});
}

QTEST_MAIN(TestWebLink)
#include "test_web_link.moc"
