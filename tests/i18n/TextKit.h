#pragma once

// Text helpers for the localisation tests: the tests write their texts as
// UTF-8 literals, the layer under test speaks UTF-16, and doctest shows
// either as UTF-8 when a check fails.

#include "platform/TextEncoding.h"

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

namespace i18ntest {

inline std::u16string u16(std::string_view utf8) {
    return platform::utf16FromUtf8(utf8);
}

inline std::string u8(std::u16string_view text) {
    return platform::utf8FromUtf16(text);
}

} // namespace i18ntest

namespace doctest {

template <> struct StringMaker<std::u16string> {
    static String convert(const std::u16string& text) {
        return ('"' + i18ntest::u8(text) + '"').c_str();
    }
};

template <> struct StringMaker<std::vector<std::string>> {
    static String convert(const std::vector<std::string>& items) {
        std::string out = "{";
        for (const std::string& item : items)
            out += (out.size() > 1 ? ", \"" : "\"") + item + '"';
        return (out + '}').c_str();
    }
};

} // namespace doctest
