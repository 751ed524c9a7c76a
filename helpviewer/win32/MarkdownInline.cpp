#include "helpviewer/win32/MarkdownInline.h"

#include "helpviewer/win32/MarkdownText.h"

#include <cstdint>

namespace helpviewer::markdown {

namespace {

bool isAsciiPunctuation(char16_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Letters and digits of any script: an underscore between them is part of a
// word (snake_case), not emphasis.
bool isWordCharacter(char16_t c) {
    return c >= 0x80 || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
           (c >= u'A' && c <= u'Z');
}

enum class Style { Italic, Bold, BoldItalic, Code };

// Receives the inline content of a block: text and styled spans.
struct InlineSink {
    virtual ~InlineSink() = default;
    virtual void character(char16_t c) = 0;
    virtual void begin(Style style) = 0;
    virtual void end() = 0;
};

// Where the backtick run of exactly `length` that closes a code span starts.
std::size_t codeSpanEnd(TextView text, std::size_t from, std::size_t length) {
    for (std::size_t at = from; at < text.size();) {
        if (text[at] != u'`') {
            ++at;
            continue;
        }
        const std::size_t run = runLength(text, at);
        if (run == length)
            return at;
        at += run;
    }
    return none;
}

// A code span's text loses one blank at each end when it has one at both, so
// that `` `x` `` can show a backtick next to its edge.
TextView codeSpanText(TextView text) {
    const bool onlyBlanks = text.find_first_not_of(u' ') == none;
    if (text.size() >= 2 && text.front() == u' ' && text.back() == u' ' && !onlyBlanks)
        return text.substr(1, text.size() - 2);
    return text;
}

bool canOpenEmphasis(TextView text, std::size_t at, std::size_t run) {
    const std::size_t after = at + run;
    if (after >= text.size() || isBlank(text[after]))
        return false;
    return text[at] != u'_' || at == 0 || !isWordCharacter(text[at - 1]);
}

bool canCloseEmphasis(TextView text, std::size_t at, std::size_t run) {
    if (at == 0 || isBlank(text[at - 1]))
        return false;
    const std::size_t after = at + run;
    return text[at] != u'_' || after >= text.size() || !isWordCharacter(text[after]);
}

// Where the run of `length` marks that closes an emphasis starts; code spans
// and escaped characters on the way are skipped whole.
std::size_t emphasisEnd(TextView text, std::size_t from, char16_t mark, std::size_t length) {
    for (std::size_t at = from; at < text.size();) {
        const char16_t c = text[at];
        if (c == u'\\' && at + 1 < text.size()) {
            at += 2;
        } else if (c == u'`') {
            const std::size_t run = runLength(text, at);
            const std::size_t close = codeSpanEnd(text, at + run, run);
            at = close == none ? at + run : close + run;
        } else if (c == mark) {
            const std::size_t run = runLength(text, at);
            if (run == length && canCloseEmphasis(text, at, run))
                return at;
            at += run;
        } else {
            ++at;
        }
    }
    return none;
}

void characters(InlineSink& sink, TextView text) {
    for (const char16_t c : text)
        sink.character(c);
}

void walkInline(InlineSink& sink, TextView text) {
    for (std::size_t at = 0; at < text.size();) {
        const char16_t c = text[at];
        if (c == u'\\' && at + 1 < text.size() && isAsciiPunctuation(text[at + 1])) {
            sink.character(text[at + 1]);
            at += 2;
            continue;
        }
        if (c == u'`') {
            const std::size_t run = runLength(text, at);
            const std::size_t close = codeSpanEnd(text, at + run, run);
            if (close == none) {
                characters(sink, text.substr(at, run));
                at += run;
                continue;
            }
            sink.begin(Style::Code);
            characters(sink, codeSpanText(text.substr(at + run, close - at - run)));
            sink.end();
            at = close + run;
            continue;
        }
        if (c == u'*' || c == u'_') {
            const std::size_t run = runLength(text, at);
            const std::size_t close = run <= 3 && canOpenEmphasis(text, at, run)
                                          ? emphasisEnd(text, at + run, c, run)
                                          : none;
            if (close == none) {
                characters(sink, text.substr(at, run));
                at += run;
                continue;
            }
            sink.begin(run == 1 ? Style::Italic : run == 2 ? Style::Bold : Style::BoldItalic);
            walkInline(sink, text.substr(at + run, close - at - run));
            sink.end();
            at = close + run;
            continue;
        }
        sink.character(c);
        ++at;
    }
}

struct RtfSink final : InlineSink {
    std::string& rtf;
    explicit RtfSink(std::string& out) : rtf(out) {}
    void character(char16_t c) override { appendRtfCharacter(rtf, c); }
    void begin(Style style) override {
        switch (style) {
        case Style::Italic:
            rtf += "{\\i ";
            break;
        case Style::Bold:
            rtf += "{\\b ";
            break;
        case Style::BoldItalic:
            rtf += "{\\b\\i ";
            break;
        case Style::Code:
            rtf += "{\\f1 ";
            break;
        }
    }
    void end() override { rtf += '}'; }
};

struct PlainSink final : InlineSink {
    Text text;
    void character(char16_t c) override { text += c; }
    void begin(Style) override {}
    void end() override {}
};

} // namespace

void appendRtfCharacter(std::string& rtf, char16_t c) {
    if (c == u'\\' || c == u'{' || c == u'}') {
        rtf += '\\';
        rtf += static_cast<char>(c);
    } else if (c == u'\t') {
        rtf += "\\tab ";
    } else if (c < 0x20) {
        return; // no other control character belongs in the text
    } else if (c < 0x80) {
        rtf += static_cast<char>(c);
    } else {
        // RTF takes UTF-16 units as signed 16-bit numbers; "?" is the
        // stand-in for readers without Unicode (one character, as \uc1 says).
        rtf += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
    }
}

void appendInlineRtf(std::string& rtf, TextView text) {
    RtfSink sink(rtf);
    walkInline(sink, text);
}

Text inlinePlainText(TextView text) {
    PlainSink sink;
    walkInline(sink, text);
    return sink.text;
}

} // namespace helpviewer::markdown
