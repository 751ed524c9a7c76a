// The keyed table behind the string table and the catalogue: its fixed hash
// and chains, the walking order the Languages menu shows, exact keys.
#include "TextKit.h"

#include "i18n/KeyedTable.h"
#include "i18n/StringTable.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using i18n::KeyedTable;
using i18ntest::u16;
using i18ntest::u8;

namespace {

// Collects the keys in the order walk visits them and converts each to UTF-8, so a walk can be
// compared with plain string lists. The int values are ignored.
std::vector<std::string> walkOf(const KeyedTable<int>& table) {
    std::vector<std::string> keys;
    table.walk([&](const std::u16string& key, int) { keys.push_back(u8(key)); });
    return keys;
}

} // namespace

TEST_CASE("Hash and chain of a key") {
    // Each case pins the hash and chain of one key. Dansk and Suomi share chain 201, which the
    // newest-first test depends on, and the empty key has hash 0 and chain 0.
    const struct {
        std::u16string key;
        std::uint32_t hash;
        std::size_t chain;
    } cases[] = {
        {u"English", 1774572656u, 112},
        {u"Polski", 994555748u, 356},
        {u"Deutsch", 4228631000u, 472},
        {u"Fran\u00E7ais", 3089748349u, 381},
        {u"Espa\u00F1ol", 2132563215u, 271},
        {u"Italiano", 3750119663u, 239},
        {u"Dansk", 3799784137u, 201},
        {u"Suomi", 2153121993u, 201},
        {u"", 0u, 0},
        // Two UTF-16 units, not one code point.
        {u"\U0001F600", 3631420675u, 259},
    };
    for (const auto& c : cases) {
        CAPTURE(c.key);
        CHECK(KeyedTable<int>::hash(c.key) == c.hash);
        CHECK(KeyedTable<int>::chainOf(c.key) == c.chain);
    }
}

TEST_CASE("The menu order does not depend on the order of insertion") {
    // The expected order follows the chains pinned above, case by case: English 112, Italiano 239,
    // Español 271, Polski 356, Français 381, Deutsch 472. The walk therefore goes from the lowest
    // chain up.
    const std::vector<std::string> menuOrder = {"English", "Italiano", "Español",
                                                "Polski",  "Français", "Deutsch"};
    std::vector<std::string> insertion = menuOrder;
    // next_permutation reaches every arrangement only when it starts from sorted order, so the
    // names are sorted before the loop.
    std::sort(insertion.begin(), insertion.end());
    int orders = 0;
    do {
        KeyedTable<int> table;
        for (const std::string& name : insertion)
            table[u16(name)] = 1;
        CAPTURE(insertion);
        CHECK(walkOf(table) == menuOrder);
        ++orders;
    } while (std::next_permutation(insertion.begin(), insertion.end()));
    // Six names give 6! = 720 insertion orders, which proves the loop tried each one.
    CHECK(orders == 720);
}

TEST_CASE("Keys that share a chain walk newest first") {
    // Dansk and Suomi share chain 201, so only insertion decides their order: the one set later
    // walks first. In the last case the pair sits between English (112) and Italiano (239).
    const struct {
        const char* what;
        std::vector<std::string> insertion;
        std::vector<std::string> walk;
    } cases[] = {
        {"Dansk then Suomi", {"Dansk", "Suomi"}, {"Suomi", "Dansk"}},
        {"Suomi then Dansk", {"Suomi", "Dansk"}, {"Dansk", "Suomi"}},
        // Setting a key that is already there does not move it to the head.
        {"Dansk set again", {"Dansk", "Suomi", "Dansk"}, {"Suomi", "Dansk"}},
        {"among the others",
         {"Deutsch", "Suomi", "English", "Français", "Dansk", "Polski", "Español", "Italiano"},
         {"English", "Dansk", "Suomi", "Italiano", "Español", "Polski", "Français", "Deutsch"}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        KeyedTable<int> table;
        int value = 0;
        for (const std::string& key : c.insertion)
            table[u16(key)] = ++value;
        CHECK(walkOf(table) == c.walk);
        // A key that is set again counts once, so the third case holds two keys.
        CHECK(table.size() == c.walk.size());
    }
}

TEST_CASE("Keys match exactly") {
    // The five keys differ only in letter case or a blank, so each must get its own slot. They are
    // given the values 1 to 5 in order and read back in the same order.
    const std::u16string keys[] = {u"English", u"english", u"English ", u" English", u"ENGLISH"};
    KeyedTable<int> table;
    int value = 0;
    for (const std::u16string& key : keys)
        table[key] = ++value;

    REQUIRE(table.size() == std::size(keys));
    value = 0;
    for (const std::u16string& key : keys) {
        CAPTURE(key);
        const int* found = table.find(key);
        REQUIRE(found);
        CHECK(*found == ++value);
    }
    // Neither key was ever set, so find returns null for both.
    CHECK_FALSE(table.find(u"EngLish"));
    CHECK_FALSE(table.find(u""));
    CHECK(table.size() == std::size(keys)); // find adds nothing
}

TEST_CASE("A lookup of an absent key adds it with the empty text") {
    i18n::StringTable strings;
    strings[u"tGenYES"] = u"Yes";

    // Unlike find, LookupText of an absent key both returns the empty text and stores it, so the
    // size grows from 1 to 2.
    CHECK(i18n::LookupText(strings, u"tGenOK") == u"");
    CHECK(strings.size() == 2);
    const std::u16string* added = strings.find(u"tGenOK");
    REQUIRE(added);
    CHECK(added->empty());

    // A present key gives its text and adds nothing; the case of a key counts.
    CHECK(i18n::LookupText(strings, u"tGenYES") == u"Yes");
    CHECK(i18n::LookupText(strings, u"tGenOK") == u"");
    CHECK(strings.size() == 2);
    // "tgenyes" differs from "tGenYES" only in letter case, so it is a new key. It is added, and
    // the size grows to 3.
    CHECK(i18n::LookupText(strings, u"tgenyes") == u"");
    CHECK(strings.size() == 3);
}
