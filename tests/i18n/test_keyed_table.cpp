#include "i18n/KeyedTable.h"
#include "i18n/StringTable.h"

#include <QStringList>
#include <QTest>

#include <algorithm>

using i18n::KeyedTable;

namespace {

QStringList walkOf(const KeyedTable<int>& table) {
    QStringList keys;
    table.walk([&](const QString& key, int) { keys << key; });
    return keys;
}

} // namespace

class TestKeyedTable : public QObject {
    Q_OBJECT

private slots:
    void hashAndChain_data();
    void hashAndChain();
    void menuOrderWhateverTheInsertionOrder();
    void sharedChainWalksNewestFirst_data();
    void sharedChainWalksNewestFirst();
    void keysMatchExactly();
    void lookupOfAbsentKeyAddsIt();
};

void TestKeyedTable::hashAndChain_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<quint32>("hash");
    QTest::addColumn<int>("chain");

    QTest::newRow("English") << QStringLiteral("English") << 1774572656u << 112;
    QTest::newRow("Polski") << QStringLiteral("Polski") << 994555748u << 356;
    QTest::newRow("Deutsch") << QStringLiteral("Deutsch") << 4228631000u << 472;
    QTest::newRow("Français") << QStringLiteral("Français") << 3089748349u << 381;
    QTest::newRow("Español") << QStringLiteral("Español") << 2132563215u << 271;
    QTest::newRow("Italiano") << QStringLiteral("Italiano") << 3750119663u << 239;
    QTest::newRow("Dansk") << QStringLiteral("Dansk") << 3799784137u << 201;
    QTest::newRow("Suomi") << QStringLiteral("Suomi") << 2153121993u << 201;
    QTest::newRow("empty") << QString() << 0u << 0;
    // Two UTF-16 units, not one code point.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80") << 3631420675u << 259;
}

void TestKeyedTable::hashAndChain() {
    QFETCH(QString, key);
    QFETCH(quint32, hash);
    QFETCH(int, chain);

    QCOMPARE(KeyedTable<int>::hash(key), hash);
    QCOMPARE(KeyedTable<int>::chainOf(key), std::size_t(chain));
}

void TestKeyedTable::menuOrderWhateverTheInsertionOrder() {
    const QStringList menuOrder = {"English", "Italiano", "Español",
                                   "Polski",  "Français", "Deutsch"};
    QStringList insertion = menuOrder;
    std::sort(insertion.begin(), insertion.end());
    int orders = 0;
    do {
        KeyedTable<int> table;
        for (const QString& name : insertion)
            table[name] = 1;
        QVERIFY2(walkOf(table) == menuOrder, qPrintable(insertion.join(QLatin1Char(','))));
        ++orders;
    } while (std::next_permutation(insertion.begin(), insertion.end()));
    QCOMPARE(orders, 720);
}

void TestKeyedTable::sharedChainWalksNewestFirst_data() {
    QTest::addColumn<QStringList>("insertion");
    QTest::addColumn<QStringList>("walk");

    QTest::newRow("Dansk then Suomi")
        << QStringList{"Dansk", "Suomi"} << QStringList{"Suomi", "Dansk"};
    QTest::newRow("Suomi then Dansk")
        << QStringList{"Suomi", "Dansk"} << QStringList{"Dansk", "Suomi"};
    // Setting a key that is already there does not move it to the head.
    QTest::newRow("Dansk set again")
        << QStringList{"Dansk", "Suomi", "Dansk"} << QStringList{"Suomi", "Dansk"};
    QTest::newRow("among the others") << QStringList{"Deutsch", "Suomi",  "English", "Français",
                                                     "Dansk",   "Polski", "Español", "Italiano"}
                                      << QStringList{"English", "Dansk",  "Suomi",    "Italiano",
                                                     "Español", "Polski", "Français", "Deutsch"};
}

void TestKeyedTable::sharedChainWalksNewestFirst() {
    QFETCH(QStringList, insertion);
    QFETCH(QStringList, walk);

    KeyedTable<int> table;
    int value = 0;
    for (const QString& key : insertion)
        table[key] = ++value;
    QCOMPARE(walkOf(table), walk);
    QCOMPARE(table.size(), std::size_t(walk.size()));
}

void TestKeyedTable::keysMatchExactly() {
    const QStringList keys = {"English", "english", "English ", " English", "ENGLISH"};
    KeyedTable<int> table;
    for (int i = 0; i < keys.size(); ++i)
        table[keys[i]] = i + 1;

    QCOMPARE(table.size(), std::size_t(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
        const int* value = table.find(keys[i]);
        QVERIFY2(value, qPrintable(keys[i]));
        QCOMPARE(*value, i + 1);
    }
    QVERIFY(!table.find(QStringLiteral("EngLish")));
    QVERIFY(!table.find(QString()));
    QCOMPARE(table.size(), std::size_t(keys.size())); // find adds nothing
}

void TestKeyedTable::lookupOfAbsentKeyAddsIt() {
    i18n::StringTable strings;
    strings[QStringLiteral("tGenYES")] = QStringLiteral("Yes");

    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), QString());
    QCOMPARE(strings.size(), std::size_t(2));
    const QString* added = strings.find(QStringLiteral("tGenOK"));
    QVERIFY(added);
    QVERIFY(added->isEmpty());

    // A present key gives its text and adds nothing; the case of a key counts.
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenYES")), QStringLiteral("Yes"));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tGenOK")), QString());
    QCOMPARE(strings.size(), std::size_t(2));
    QCOMPARE(i18n::LookupText(strings, QStringLiteral("tgenyes")), QString());
    QCOMPARE(strings.size(), std::size_t(3));
}

QTEST_APPLESS_MAIN(TestKeyedTable)
#include "test_keyed_table.moc"
