// The web link through the desktop, as the Qt program opens it: what
// reaches the browser.
#include "WebAddressCases.h"
#include "app/WebLink.h"
#include "ui/qt/DesktopWebOpener.h"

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

class TestWebLinkDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openWebSite_data();
    void openWebSite();

private:
    BrowserStandIn browser_;
};

namespace {

const char* const Schemes[] = {"http", "https", "file", "ftp", "javascript", "mailto", "data"};

} // namespace

void TestWebLinkDesktop::initTestCase() {
    // Nothing may reach a real browser or file manager, whatever the outcome.
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &browser_, "open");
}

void TestWebLinkDesktop::cleanupTestCase() {
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TestWebLinkDesktop::openWebSite_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    for (const auto& c : webcases::Addresses)
        QTest::newRow(c.what) << QString::fromStdU16String(c.address)
                              << QString::fromStdU16String(c.expected);
}

void TestWebLinkDesktop::openWebSite() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    browser_.opened.clear();
    app::OpenWebSite(address.toStdU16String(), ui::qt::openWithDesktop);
    QCOMPARE(browser_.opened, expected.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(expected)});
}

QTEST_MAIN(TestWebLinkDesktop)
#include "test_web_link_desktop.moc"
