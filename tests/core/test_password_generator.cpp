#include "core/CharacterPool.h"
#include "core/PasswordGenerator.h"

#include <QTest>

#include <cmath>
#include <deque>
#include <random>

using core::PasswordOptions;

namespace {

// A word source that hands out scripted words, then fails.
struct ScriptedSource {
    std::deque<std::uint32_t> words;
    std::size_t delivered = 0;

    core::WordSource source() {
        return [this](std::span<std::uint32_t> out) {
            if (out.size() > words.size())
                return false;
            for (auto& w : out) {
                w = words.front();
                words.pop_front();
                ++delivered;
            }
            return true;
        };
    }
};

// Pearson's chi-square statistic of observed counts against a uniform spread.
double chiSquare(const std::vector<long>& counts, long total) {
    const double expected = double(total) / double(counts.size());
    double sum = 0;
    for (long c : counts)
        sum += (double(c) - expected) * (double(c) - expected) / expected;
    return sum;
}

} // namespace

class TestPasswordGenerator : public QObject {
    Q_OBJECT

private slots:
    void classCombinations_data();
    void classCombinations();
    void poolOrderWithAllClasses();
    void noClassGivesEmptyTextForEveryLength();
    void drawOfZeroIsZero();
    void drawRejectsWordsAtTheLimit();
    void drawIsUniform();
    void failingSourceGivesNoPassword_data();
    void failingSourceGivesNoPassword();
    void eachWordIsUsedOnce();
};

void TestPasswordGenerator::classCombinations_data() {
    QTest::addColumn<int>("mask"); // bit 0 capitals, 1 small, 2 digits, 3 specials
    QTest::addColumn<int>("poolSize");
    const int sizes[] = {0, 26, 26, 52, 10, 36, 36, 62, 32, 58, 58, 84, 42, 68, 68, 94};
    for (int mask = 1; mask < 16; ++mask)
        QTest::addRow("classes %d", mask) << mask << sizes[mask];
}

void TestPasswordGenerator::classCombinations() {
    QFETCH(int, mask);
    QFETCH(int, poolSize);
    PasswordOptions options{mask & 1 ? 1 : 0, mask & 2 ? 1 : 0, mask & 4 ? 1 : 0, mask & 8 ? 1 : 0,
                            16};
    QCOMPARE(int(core::CharacterPool(options).size()), poolSize);

    const auto allowed = [mask](QChar c) {
        const char a = c.toLatin1();
        if (a >= 'A' && a <= 'Z')
            return bool(mask & 1);
        if (a >= 'a' && a <= 'z')
            return bool(mask & 2);
        if (a >= '0' && a <= '9')
            return bool(mask & 4);
        return bool(mask & 8) && a > ' ' && a < 127;
    };
    for (const std::int64_t length : {3, 16, 64}) {
        options.Length = length;
        for (int round = 0; round < 20; ++round) {
            const auto password = core::GeneratePassword(options);
            QVERIFY(password.has_value());
            QCOMPARE(password->size(), length);
            for (const QChar c : *password)
                QVERIFY2(allowed(c), qPrintable(QStringLiteral("unexpected '%1'").arg(c)));
        }
    }
}

void TestPasswordGenerator::poolOrderWithAllClasses() {
    const core::CharacterPool pool(PasswordOptions{1, 1, 1, 1, 16});
    QCOMPARE(pool.at(0), 'A');
    QCOMPARE(pool.at(26), 'a');
    QCOMPARE(pool.at(52), '0');
    QCOMPARE(pool.at(62), '!');
    QCOMPARE(pool.at(93), '~');
    QString all;
    for (std::size_t i = 0; i < pool.size(); ++i)
        all += QLatin1Char(pool.at(i));
    QCOMPARE(all.mid(62), QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"));
    QVERIFY(!all.contains(QLatin1Char(' ')));
}

void TestPasswordGenerator::noClassGivesEmptyTextForEveryLength() {
    for (std::int64_t length = 3; length <= 64; ++length) {
        const auto password = core::GeneratePassword(PasswordOptions{0, 0, 0, 0, length});
        QVERIFY(password.has_value());
        QVERIFY(password->isEmpty());
    }
}

void TestPasswordGenerator::drawOfZeroIsZero() {
    ScriptedSource scripted{{0xFFFFFFFFu, 7u, 123456789u}};
    core::RandomWords words(scripted.source(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(core::Draw(0, words), std::optional<std::uint32_t>(0));
}

void TestPasswordGenerator::drawRejectsWordsAtTheLimit() {
    // The largest multiple of 94 that fits in 32 bits.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / 94 * 94;
    QVERIFY(limit % 94 == 0 && limit + 94 > (std::uint64_t{1} << 32));
    ScriptedSource scripted{{std::uint32_t(limit - 1), std::uint32_t(limit), 0xFFFFFFFFu, 5u}};
    core::RandomWords words(scripted.source(), 2);
    QCOMPARE(core::Draw(93, words), std::optional<std::uint32_t>((limit - 1) % 94));
    // The limit itself and the word above it are rejected; the next word is used.
    QCOMPARE(core::Draw(93, words), std::optional<std::uint32_t>(5));
    QCOMPARE(scripted.delivered, std::size_t{4});
}

void TestPasswordGenerator::drawIsUniform() {
    // Chi-square over 94 outcomes has 93 degrees of freedom. Its upper 1e-6
    // quantile is about 173 (Wilson-Hilferty: 93 * (1 - 2/837 + 4.753 *
    // sqrt(2/837))^3), so a fair draw fails this test at most once in a
    // million runs. A plain modulo over random bytes favours 0..67 three to
    // two and scores in the tens of thousands.
    const double threshold = 173.0;
    const long draws = 1'000'000;

    std::vector<long> counts(94, 0);
    core::RandomWords words(core::secureWordSource(), std::size_t(draws));
    for (long i = 0; i < draws; ++i) {
        const auto value = core::Draw(93, words);
        QVERIFY(value.has_value());
        ++counts[*value];
    }
    const double fair = chiSquare(counts, draws);
    QVERIFY2(fair < threshold, qPrintable(QString::number(fair)));

    // The same statistic catches a biased draw.
    std::mt19937 bytes(42);
    std::vector<long> biased(94, 0);
    for (long i = 0; i < draws; ++i)
        ++biased[(bytes() & 0xFF) % 94];
    QVERIFY(chiSquare(biased, draws) > threshold);
}

void TestPasswordGenerator::failingSourceGivesNoPassword_data() {
    QTest::addColumn<int>("wordsBeforeFailure");
    QTest::newRow("at once") << 0;
    QTest::newRow("part-way") << 10;
    QTest::newRow("after a rejection") << 16; // one rejected word uses up the supply
}

void TestPasswordGenerator::failingSourceGivesNoPassword() {
    QFETCH(int, wordsBeforeFailure);
    ScriptedSource scripted;
    for (int i = 0; i < wordsBeforeFailure; ++i)
        scripted.words.push_back(i == 0 ? 0xFFFFFFFFu : std::uint32_t(i));
    const auto password =
        core::GeneratePassword(PasswordOptions{1, 1, 1, 1, 16}, scripted.source());
    QVERIFY(!password.has_value());
}

void TestPasswordGenerator::eachWordIsUsedOnce() {
    // Without rejections a password of n characters takes exactly n words,
    // and each character comes from its own word.
    ScriptedSource scripted;
    for (std::uint32_t i = 0; i < 64; ++i)
        scripted.words.push_back(i);
    const auto password =
        core::GeneratePassword(PasswordOptions{1, 0, 0, 0, 30}, scripted.source());
    QVERIFY(password.has_value());
    QCOMPARE(*password, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"));
    QCOMPARE(scripted.delivered, std::size_t{30});
}

QTEST_GUILESS_MAIN(TestPasswordGenerator)
#include "test_password_generator.moc"
