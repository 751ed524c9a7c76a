#pragma once

// Lets doctest show UTF-16 text in failure messages, as UTF-8.

#include "platform/TextEncoding.h"

#include <doctest/doctest.h>

#include <string>

namespace doctest {

template <> struct StringMaker<std::u16string> {
    static String convert(const std::u16string& text) {
        const std::string utf8 = platform::utf8FromUtf16(text);
        return String("u\"") + String(utf8.c_str()) + String("\"");
    }
};

} // namespace doctest
