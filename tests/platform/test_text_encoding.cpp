// UTF-8 and UTF-16 conversions: well-formed text round trips, every kind of
// ill-formed input becomes U+FFFD, and a leading U+FEFF stays.
#include "platform/TextEncoding.h"
#include "tests/TextOutput.h"

#include <doctest/doctest.h>

#include <string>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u16string text;
};

} // namespace

TEST_CASE("UTF-8 bytes decode to UTF-16 text") {
    using namespace std::string_literals;
    const DecodeCase cases[] = {
        {"empty", "", u""},
        {"ASCII with a zero byte", "a\0b"s, u"a\0b"s},
        {"two-byte form", "\xC3\xA9", u"\u00E9"},
        {"three-byte form", "\xE2\x82\xAC", u"\u20AC"},
        {"highest BMP character", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four-byte form", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"leading U+FEFF kept", "\xEF\xBB\xBFx", u"\uFEFFx"},
        {"two U+FEFF kept", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF\uFEFF"},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"bytes that never occur", "\xFE\xFF", u"\uFFFD\uFFFD"},
        {"overlong two-byte form of '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "a\xE2\x82", u"a\uFFFD"},
        {"cut short by ASCII", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"cut short by a new lead byte", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(platform::utf16FromUtf8(c.bytes) == c.text);
    }
}

TEST_CASE("UTF-16 text encodes to UTF-8 bytes") {
    const struct {
        const char* what;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"Torvane", "Torvane"},
        {"two-byte form", u"\u00E9", "\xC3\xA9"},
        {"three-byte form", u"\u20AC", "\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"leading U+FEFF kept", u"\uFEFFx", "\xEF\xBB\xBFx"},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate", std::u16string{char16_t(0xDE00)}, "\xEF\xBF\xBD"},
        {"high surrogate at the end", std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
        {"two high surrogates, then a low one",
         std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(platform::utf8FromUtf16(c.text) == c.bytes);
    }
}

TEST_CASE("Every code point survives UTF-16 to UTF-8 and back") {
    std::u16string text;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        if (codePoint < 0x10000) {
            text.push_back(static_cast<char16_t>(codePoint));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        }
    }
    CHECK(platform::utf16FromUtf8(platform::utf8FromUtf16(text)) == text);
}

TEST_CASE("Latin-1 bytes map one to one onto the first 256 code points") {
    std::string bytes;
    std::u16string text;
    for (int value = 0; value < 256; ++value) {
        bytes.push_back(static_cast<char>(value));
        text.push_back(static_cast<char16_t>(value));
    }
    CHECK(platform::utf16FromLatin1(bytes) == text);
}
