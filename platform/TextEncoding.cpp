#include "platform/TextEncoding.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// What a lead byte promises: how many continuation bytes follow, the bits it
// contributes, and the range the first continuation byte must lie in (the
// narrower ranges rule out overlong forms, surrogates and values above
// U+10FFFF). `continuations` is -1 for a byte that cannot start a sequence.
struct LeadByte {
    int continuations;
    char32_t bits;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

LeadByte classify(std::uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, char32_t(byte & 0x1F), 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, char32_t(byte & 0x0F), 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, char32_t(byte & 0x0F), 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, char32_t(byte & 0x0F), 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, char32_t(byte & 0x07), 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, char32_t(byte & 0x07), 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, char32_t(byte & 0x07), 0x80, 0x8F};
    return {-1, 0, 0, 0};
}

} // namespace

std::u16string utf16FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[at++]);
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        const LeadByte shape = classify(lead);
        if (shape.continuations < 0) {
            appendUtf16(out, replacementCharacter);
            continue;
        }
        char32_t codePoint = shape.bits;
        int taken = 0;
        while (taken < shape.continuations && at < bytes.size()) {
            const auto next = static_cast<std::uint8_t>(bytes[at]);
            const std::uint8_t low = taken == 0 ? shape.secondLow : 0x80;
            const std::uint8_t high = taken == 0 ? shape.secondHigh : 0xBF;
            if (next < low || next > high)
                break;
            codePoint = (codePoint << 6) | char32_t(next & 0x3F);
            ++at;
            ++taken;
        }
        // An incomplete sequence is replaced as a whole; the byte that broke
        // it off starts afresh.
        appendUtf16(out, taken == shape.continuations ? codePoint : replacementCharacter);
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            const char32_t high = unit - 0xD800u;
            const char32_t low = text[at + 1] - 0xDC00u;
            appendUtf8(out, 0x10000 + (high << 10) + low);
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf16FromLatin1(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        out.push_back(static_cast<std::uint8_t>(byte));
    return out;
}

} // namespace platform
