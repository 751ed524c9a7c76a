// Runs with the misbehaving getrandom of getrandom_shim.cpp preloaded.
#include "core/PasswordGenerator.h"
#include "platform/SecureRandom.h"

#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <vector>

namespace {

void setMode(const QByteArray& mode) {
    qputenv("TORVANE_GETRANDOM_MODE", mode);
    using Reset = void (*)();
    if (auto reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "torvaneShimResetCalls")))
        reset();
}

} // namespace

class TestFailingRandomSource : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(dlsym(RTLD_DEFAULT, "torvaneShimResetCalls"),
                 "the getrandom stand-in is not preloaded");
    }
    void cleanup() { qunsetenv("TORVANE_GETRANDOM_MODE"); }

    void interruptedAndShortReadsAreRetried_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("interrupted three times") << QByteArray("interrupt:3");
        QTest::newRow("one byte at a time") << QByteArray("short:1");
        QTest::newRow("three bytes at a time") << QByteArray("short:3");
    }
    void interruptedAndShortReadsAreRetried() {
        QFETCH(QByteArray, mode);
        setMode(mode);
        // Words start at a marker no draw returns, so an unfilled word shows.
        std::vector<std::uint32_t> words(64, 0xDEADBEEFu);
        QVERIFY(platform::fillSecureRandomWords(words));
        QVERIFY(std::count(words.begin(), words.end(), 0xDEADBEEFu) < 2);

        const auto password = core::GeneratePassword({1, 1, 1, 1, 64});
        QVERIFY(password.has_value());
        QCOMPARE(password->size(), 64);
    }

    void otherFailuresGiveNoPassword_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("EIO") << QByteArray("fail:") + QByteArray::number(EIO);
        QTest::newRow("ENOSYS") << QByteArray("fail:") + QByteArray::number(ENOSYS);
        QTest::newRow("EFAULT") << QByteArray("fail:") + QByteArray::number(EFAULT);
        QTest::newRow("no progress") << QByteArray("zero");
    }
    void otherFailuresGiveNoPassword() {
        QFETCH(QByteArray, mode);
        setMode(mode);
        std::vector<std::uint32_t> words(4);
        QVERIFY(!platform::fillSecureRandomWords(words));
        for (const std::int64_t length : {3, 16, 64}) {
            const auto password = core::GeneratePassword({1, 1, 1, 1, length});
            QVERIFY(!password.has_value());
        }
        // An empty pool needs no randomness: still the empty text.
        QCOMPARE(core::GeneratePassword({0, 0, 0, 0, 16}), std::optional<QString>(QString()));
    }
};

QTEST_GUILESS_MAIN(TestFailingRandomSource)
#include "test_failing_random_source.moc"
