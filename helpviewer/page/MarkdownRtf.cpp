#include "helpviewer/page/MarkdownRtf.h"

#include "helpviewer/page/MarkdownBlocks.h"
#include "helpviewer/page/MarkdownInline.h"
#include "i18n/TextDirection.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace helpviewer {

using namespace markdown;

namespace {

// Twips (1/1440 inch). The body is 10 points; a table spans 6.25 inches,
// which fits the viewer's window beside its scroll bar.
constexpr int tableWidth = 9000;
constexpr int listIndent = 480;
constexpr int listStep = 400;
constexpr int markerWidth = 320;

// The face of the text by the language of the help file: the language part of
// its id, or language and region where one language is written in two
// scripts. The first row that names the id counts. Each face ships with every
// Windows 10 and 11 and has the script's glyphs; the character set tells the
// control which script the text is in. Languages not named here are written
// in Latin letters of the Western set and keep Arial.
struct BodyFont {
    std::u16string_view languages; // "ja", or "zh_TW" to match the region too, blank-separated
    std::string_view face;
    int charset;
};
constexpr BodyFont westernFont{u"", "Arial", 0};
constexpr std::array bodyFonts = {
    BodyFont{u"ja", "Yu Gothic UI", 128},
    BodyFont{u"ko", "Malgun Gothic", 129},
    BodyFont{u"zh_TW zh_HK zh_MO", "Microsoft JhengHei UI", 136},
    BodyFont{u"zh", "Microsoft YaHei UI", 134},
    BodyFont{u"el", "Arial", 161},
    BodyFont{u"tr", "Arial", 162},
    BodyFont{u"vi", "Arial", 163},
    BodyFont{u"ru uk be bg mk sr", "Arial", 204},
    BodyFont{u"cs sk pl hu ro hr sl", "Arial", 238},
    BodyFont{u"lt lv et", "Arial", 186},
    BodyFont{u"ar fa ur", "Arial", 178},
    BodyFont{u"he iw yi", "Arial", 177},
    BodyFont{u"th", "Leelawadee UI", 222},
    // Devanagari has no character set of its own; the text is Unicode anyway.
    BodyFont{u"hi", "Nirmala UI", 0},
};

// How each paragraph starts: a right-to-left language's paragraphs run from
// the right margin, and its tables' first column is on the right.
struct Direction {
    bool rightToLeft = false;
    // A paragraph with its direction; lines flush with the side they start at.
    std::string cell() const { return rightToLeft ? "\\pard\\rtlpar" : "\\pard"; }
    std::string paragraph() const { return rightToLeft ? cell() + "\\qr" : cell(); }
    std::string row() const { return rightToLeft ? "\\trowd\\taprtl" : "\\trowd"; }
    // A cell's alignment, where left means the side a line starts at.
    std::string_view align(Alignment alignment) const {
        if (alignment == Alignment::Centre)
            return "\\qc";
        return (alignment == Alignment::Right) != rightToLeft ? "\\qr" : "\\ql";
    }
};

// Whether the language id `language` ("zh_TW", "ja-JP", "ja") starts with
// `entry` up to the end of a part. Case does not count.
bool languageMatches(std::u16string_view language, std::u16string_view entry) {
    if (language.size() < entry.size())
        return false;
    auto folded = [](char16_t c) {
        return c == u'-' ? u'_' : c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    };
    for (std::size_t at = 0; at < entry.size(); ++at)
        if (folded(language[at]) != folded(entry[at]))
            return false;
    return language.size() == entry.size() || folded(language[entry.size()]) == u'_';
}

const BodyFont& bodyFontFor(std::u16string_view language) {
    for (const BodyFont& font : bodyFonts) {
        for (std::size_t at = 0; at < font.languages.size();) {
            const std::size_t end = std::min(font.languages.find(u' ', at), font.languages.size());
            if (languageMatches(language, font.languages.substr(at, end - at)))
                return font;
            at = end + 1;
        }
    }
    return westernFont;
}

bool isListItem(const Block& block) {
    return block.kind == BlockKind::BulletItem || block.kind == BlockKind::NumberedItem;
}

void appendHeading(std::string& rtf, const Block& block, bool first, const Direction& direction) {
    static constexpr std::array<int, 6> halfPoints = {36, 28, 24, 20, 20, 20};
    const int spaceBefore = first ? 0 : block.level <= 2 ? 280 : 200;
    rtf += direction.paragraph() + "\\sb" + std::to_string(spaceBefore) +
           "\\sa100\\keepn\\plain\\b\\fs" +
           std::to_string(halfPoints[static_cast<std::size_t>(block.level - 1)]) + " ";
    appendInlineRtf(rtf, block.text);
    rtf += "\\par\n";
}

void appendListItem(std::string& rtf, const Block& block, long number, bool lastOfList,
                    const Direction& direction) {
    const int indent = listIndent + listStep * block.level;
    rtf += direction.paragraph() + "\\fi-" + std::to_string(markerWidth) + "\\li" +
           std::to_string(indent) + "\\tx" + std::to_string(indent) + "\\sa" +
           (lastOfList ? "120" : "60") + "\\plain\\fs20 ";
    if (block.kind == BlockKind::NumberedItem)
        rtf += std::to_string(number) + ".";
    else
        appendRtfCharacter(rtf, block.level == 0 ? u'\u2022' : u'\u2013');
    rtf += "\\tab ";
    appendInlineRtf(rtf, block.text);
    rtf += "\\par\n";
}

// Columns share the table's width by the length of their longest cell, each
// between a narrow and a wide share, so that no column is squeezed to nothing.
std::vector<int> columnEdges(const Block& table) {
    std::vector<std::size_t> weights(table.alignments.size(), 1);
    for (const auto& row : table.rows)
        for (std::size_t column = 0; column < weights.size(); ++column)
            weights[column] = std::max(weights[column], inlinePlainText(row[column]).size());
    std::size_t total = 0;
    for (std::size_t& weight : weights) {
        weight = std::clamp<std::size_t>(weight, 6, 40);
        total += weight;
    }
    std::vector<int> edges;
    std::size_t sum = 0;
    for (const std::size_t weight : weights) {
        sum += weight;
        edges.push_back(static_cast<int>(tableWidth * sum / total));
    }
    return edges;
}

void appendTable(std::string& rtf, const Block& table, const Direction& direction) {
    const std::vector<int> edges = columnEdges(table);
    bool header = true;
    for (const auto& row : table.rows) {
        rtf += direction.row() + "\\trgaph100\\trleft0";
        for (const int edge : edges)
            rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                   "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                   std::to_string(edge);
        rtf += "\n";
        for (std::size_t column = 0; column < row.size(); ++column) {
            const Alignment alignment = table.alignments[column];
            rtf += direction.cell() + "\\intbl\\sb40\\sa40";
            rtf += direction.align(alignment);
            rtf += header ? "\\plain\\fs20\\b " : "\\plain\\fs20 ";
            appendInlineRtf(rtf, row[column]);
            rtf += "\\cell\n";
        }
        rtf += "\\row\n";
        header = false;
    }
}

} // namespace

std::string markdownToRtf(std::string_view markdown, std::u16string_view language) {
    const std::vector<Block> blocks = markdownBlocks(markdown);

    const BodyFont& body = bodyFontFor(language);
    const Direction direction{i18n::writesRightToLeft(language)};
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset";
    rtf += std::to_string(body.charset) + " ";
    rtf += body.face;
    rtf += ";}{\\f1\\fmodern\\fcharset0 Courier New;}}\n\\viewkind4\n";
    std::array<long, 4> nextNumber{}; // per list level; 0 while no numbered item is open
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        const Block& block = blocks[at];
        const bool afterTable = at > 0 && blocks[at - 1].kind == BlockKind::Table;
        if (!isListItem(block))
            nextNumber.fill(0);
        switch (block.kind) {
        case BlockKind::Heading:
            appendHeading(rtf, block, at == 0, direction);
            break;
        case BlockKind::Paragraph:
            rtf += direction.paragraph() +
                   (afterTable ? "\\sb120\\sa120\\plain\\fs20 " : "\\sa120\\plain\\fs20 ");
            appendInlineRtf(rtf, block.text);
            rtf += "\\par\n";
            break;
        case BlockKind::BulletItem:
        case BlockKind::NumberedItem: {
            const auto level = static_cast<std::size_t>(block.level);
            std::fill(nextNumber.begin() + static_cast<std::ptrdiff_t>(level) + 1, nextNumber.end(),
                      0);
            long number = 0;
            if (block.kind == BlockKind::NumberedItem) {
                number = nextNumber[level] != 0 ? nextNumber[level] : block.number;
                nextNumber[level] = number + 1;
            } else {
                nextNumber[level] = 0;
            }
            const bool last = at + 1 == blocks.size() || !isListItem(blocks[at + 1]);
            appendListItem(rtf, block, number, last, direction);
            break;
        }
        case BlockKind::Table:
            appendTable(rtf, block, direction);
            break;
        }
    }
    rtf += "}";
    return rtf;
}

std::u16string markdownTitle(std::string_view markdown) {
    for (const Block& block : markdownBlocks(markdown)) {
        if (block.kind == BlockKind::Heading && block.level == 1)
            return inlinePlainText(block.text);
    }
    return {};
}

} // namespace helpviewer
