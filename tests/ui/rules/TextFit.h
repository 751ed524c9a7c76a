#pragma once

// What the fit tests of both front ends share: the names of the controls whose texts are
// measured, a report of every measurement with the texts that do not fit,
// and scratch languages in other scripts for the tests' own fixtures.

#include "tests/ui/rules/LanguageStore.h"

#include "app/BuildSettings.h"
#include "platform/TextEncoding.h"
#include "ui/AboutWindow.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fittest {

using windowtest::languageCodes;

// The about window's credit lines as this build shows them.
inline const ui::AboutCredits& programCredits() {
    static const ui::AboutCredits credits{platform::utf16FromUtf8(app::build::CreditAuthor),
                                          platform::utf16FromUtf8(app::build::CreditRights),
                                          platform::utf16FromUtf8(app::build::Maker),
                                          platform::utf16FromUtf8(app::build::WebAddress)};
    return credits;
}

// Layout units a wrapped label keeps free below its last line, so that a
// font a little taller, or a pixel of rounding, does not reach its edge.
inline constexpr int LabelRoom = 4;

// The controls whose texts are measured, as the report names them.
namespace control {
inline constexpr const char* Generate = "Generate button";
inline constexpr const char* Copy = "Copy button";
inline constexpr const char* ClassBoxes[] = {"capital letters box", "small letters box",
                                             "digits box", "special characters box"};
inline constexpr const char* LengthTip = "length field's tip";
inline constexpr const char* MessageWidth = "requester's message, widest line";
inline constexpr const char* MessageHeight = "requester's message, last line";
inline constexpr const char* Yes = "requester's Yes";
inline constexpr const char* No = "requester's No";
inline constexpr const char* AboutWidth = "about text, widest line";
inline constexpr const char* AboutHeight = "about text, last line";
inline constexpr const char* AboutOk = "about OK";
// Every control above.
inline constexpr const char* Every[] = {Generate,
                                        Copy,
                                        ClassBoxes[0],
                                        ClassBoxes[1],
                                        ClassBoxes[2],
                                        ClassBoxes[3],
                                        LengthTip,
                                        MessageWidth,
                                        MessageHeight,
                                        Yes,
                                        No,
                                        AboutWidth,
                                        AboutHeight,
                                        AboutOk};
} // namespace control

// One text laid out for its control: what it needs and what the control
// offers, in layout units (widths, or heights for the last lines).
struct Measure {
    std::u16string language;
    std::string control;
    std::u16string text;
    int needed = 0;
    int available = 0;
    bool fits() const { return needed <= available; }
};

inline std::string describe(const Measure& m) {
    std::string text = platform::utf8FromUtf16(m.text);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return platform::utf8FromUtf16(m.language) + ", " + m.control + ": \"" + text + "\" needs " +
           std::to_string(m.needed) + " of " + std::to_string(m.available);
}

// Every measurement of a run, and the texts that were missing.
class FitReport {
public:
    void measure(std::u16string_view language, const char* control, std::u16string_view text,
                 int needed, int available) {
        measures_.push_back(
            {std::u16string(language), control, std::u16string(text), needed, available});
    }
    // A text that must not be empty, such as a tool tip.
    void requireText(std::u16string_view language, const char* control, std::u16string_view text) {
        if (text.empty())
            missing_.push_back({std::u16string(language), control, {}, 1, 0});
    }

    std::vector<Measure> misfits() const {
        std::vector<Measure> found = missing_;
        for (const Measure& m : measures_) {
            if (!m.fits())
                found.push_back(m);
        }
        return found;
    }
    // Whether the control in the language was found too small (or its text
    // missing).
    bool reports(std::u16string_view language, std::string_view control) const {
        const std::vector<Measure> found = misfits();
        return std::any_of(found.begin(), found.end(), [&](const Measure& m) {
            return m.language == language && m.control == control;
        });
    }
    std::size_t count() const { return measures_.size(); }

    // One line per text that does not fit.
    std::string misfitLines() const {
        std::string lines;
        for (const Measure& m : misfits())
            lines += describe(m) + "\n";
        return lines;
    }
    // Per control, the language that leaves it the least room.
    std::string tightestLines() const {
        std::map<std::string, Measure> tightest;
        for (const Measure& m : measures_) {
            const auto found = tightest.find(m.control);
            if (found == tightest.end() ||
                m.available - m.needed < found->second.available - found->second.needed)
                tightest[m.control] = m;
        }
        std::string lines;
        for (const auto& [name, m] : tightest)
            lines += describe(m) + "\n";
        return lines;
    }

private:
    std::vector<Measure> measures_;
    std::vector<Measure> missing_;
};

// Two different letters of each script the interface is translated into:
// drawn in a font of the windows they must look different, as they do when
// the font or one the system falls back to has them, and not as the same
// box for a missing glyph.
struct ScriptSample {
    const char* script;
    const char16_t* first;
    const char16_t* second;
};
inline constexpr ScriptSample ScriptSamples[] = {
    {"Chinese and Japanese ideographs", u"生", u"成"},
    {"Japanese kana", u"パ", u"ス"},
    {"Korean", u"한", u"글"},
    {"Cyrillic", u"Ж", u"Щ"},
    {"Greek", u"Ω", u"Ψ"},
    {"Vietnamese", u"ạ", u"ơ"},
    {"Arabic", u"ع", u"ق"},
    {"Hebrew", u"ש", u"ק"},
    {"Devanagari", u"क", u"ष"},
    {"Thai", u"ก", u"ษ"},
};

// A word whose letters join or combine into one shape, and the same letters
// as they look without shaping: Arabic letters in their isolated forms,
// Devanagari ones kept apart by a zero-width non-joiner (which only a
// shaping engine honours). Drawn, the two must look different.
inline constexpr ScriptSample ShapingSamples[] = {
    {"Arabic joining", u"سلام", u"\uFEB1\uFEDD\uFE8D\uFEE1"},
    {"Persian joining", u"پیش", u"\uFB56\uFBFC\uFEB5"},
    {"Devanagari conjunct", u"क्ष", u"क्\u200Cष"},
};

// A language of the tests' own, in a script other than Latin.
struct ScratchLanguage {
    std::u16string code;
    std::u16string displayName;
    windowtest::Texts texts;
};

// Russian and Japanese texts for every control that is measured. Everything
// fits but the Russian Generate, which is too wide for its button; the
// Japanese message has no spaces, so it wraps only between characters.
inline std::vector<ScratchLanguage> scratchLanguages() {
    return {
        {u"ru_RU",
         u"Русский",
         {{u"tGenMESSAGE", u"Torvane"},
          {u"tGenNO", u"&Нет"},
          {u"tGenYES", u"&Да"},
          {u"tGenOK", u"ОК"},
          {u"tReqSURETOEXIT", u"Вы действительно хотите выйти из Torvane?"},
          {u"tMainYOURPASSWORD", u"Ваш пароль"},
          {u"tMainSETTINGS", u"Параметры"},
          {u"tMainCAPITALLETTERS", u"Заглавные буквы (A-Z)"},
          {u"tMainLETTERS", u"Строчные буквы (a-z)"},
          {u"tMainNUMBERS", u"Цифры (0-9)"},
          {u"tMainSPECIALCHARS", u"Специальные символы (!#$%...)"},
          {u"tMainLENGTHTIP", u"Длина пароля: от 3 до 64 символов"},
          {u"tMainCLIPBOARD", u"Копировать"},
          {u"tMainGENERATE", u"Сгенерировать"},
          {u"tAboutTITLE", u"О программе Torvane"},
          {u"tAboutCODE", u"Небольшой генератор надёжных паролей без смещения."}}},
        {u"ja_JP",
         u"日本語",
         {{u"tGenMESSAGE", u"Torvane"},
          {u"tGenNO", u"いいえ(&N)"},
          {u"tGenYES", u"はい(&Y)"},
          {u"tGenOK", u"OK"},
          {u"tReqSURETOEXIT", u"Torvaneを終了してもよろしいですか？終了すると、表示中のパスワード"
                              u"は消えます。"},
          {u"tMainYOURPASSWORD", u"パスワード"},
          {u"tMainSETTINGS", u"設定"},
          {u"tMainCAPITALLETTERS", u"英大文字 (A-Z)"},
          {u"tMainLETTERS", u"英小文字 (a-z)"},
          {u"tMainNUMBERS", u"数字 (0-9)"},
          {u"tMainSPECIALCHARS", u"記号 (!#$%...)"},
          {u"tMainLENGTHTIP", u"パスワードの長さ: 3～64 文字"},
          {u"tMainCLIPBOARD", u"コピー"},
          {u"tMainGENERATE", u"生成"},
          {u"tAboutTITLE", u"Torvaneについて"},
          {u"tAboutCODE", u"偏りのない強力なパスワードを作る小さなジェネレーター。"}}},
    };
}

// A language whose every measured text is too large for its control, and
// whose length tip is missing: each control must be reported.
inline ScratchLanguage overlongLanguage() {
    const std::u16string word = u"Unbreakablewordthatrunsfarpastthelabelsrightedge";
    std::u16string manyLines;
    for (int i = 0; i < 12; ++i)
        manyLines += u"line\\n";
    std::u16string manyWords;
    for (int i = 0; i < 40; ++i)
        manyWords += u" more words";
    return {u"qq_QQ",
            u"Overlong",
            {{u"tGenNO", u"&Never ever, not at all"},
             {u"tGenYES", u"&Yes, certainly and at once"},
             {u"tGenOK", u"Understood and acknowledged"},
             {u"tReqSURETOEXIT", word + u" " + manyLines},
             {u"tMainCAPITALLETTERS", u"Capital letters " + word + word},
             {u"tMainLETTERS", u"Small letters " + word + word},
             {u"tMainNUMBERS", u"Digits " + word + word},
             {u"tMainSPECIALCHARS", u"Special characters " + word + word},
             {u"tMainLENGTHTIP", u""},
             {u"tMainCLIPBOARD", u"Copy to the clipboard"},
             {u"tMainGENERATE", u"Generate another one"},
             {u"tAboutCODE", word + word + manyWords}}};
}

} // namespace fittest
