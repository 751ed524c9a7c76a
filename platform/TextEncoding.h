#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 bytes as UTF-16 text. Each ill-formed part (a stray continuation
// byte, an overlong form, an encoded surrogate, a value above U+10FFFF, a
// sequence cut short) becomes one U+FFFD, as the Unicode standard recommends.
// A leading U+FEFF is kept: stripping a byte-order mark is the caller's job.
std::u16string utf16FromUtf8(std::string_view bytes);

// UTF-16 text as UTF-8 bytes; a surrogate without its partner becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// Latin-1 bytes as UTF-16 text, one unit per byte.
std::u16string utf16FromLatin1(std::string_view bytes);

} // namespace platform
