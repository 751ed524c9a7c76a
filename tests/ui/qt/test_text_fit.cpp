// Every text of every language in the store fits its control on the Qt front
// end, laid out with the real fonts (and the fonts fontconfig falls back to
// for other scripts): the real main window relabelled in each language, its
// requester and its about window. CTest runs this at scale 1 and at 1.5, the
// 144-DPI case. Scratch languages of the test's own show that a text too wide
// is reported with its language, control, text and widths.

#include "tests/ui/qt/UiTestKit.h"
#include "tests/ui/rules/TextFit.h"

#include "i18n/LanguageLoader.h"
#include "platform/TextEncoding.h"
#include "ui/AboutWindow.h"
#include "ui/EventLoop.h"

#include <QGroupBox>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <filesystem>

using fittest::FitReport;
using uitest::Program;
namespace control = fittest::control;

namespace {

// A text wrapped at a label's width: its widest line and the bottom edge of
// its last line with text.
struct Wrapped {
    int widest = 0;
    int bottom = 0;
};

// `text` wrapped at `width` in `font` as a word-wrapping label lays it out
// from its top: each line feed starts a paragraph, lines break between words
// (and between characters where the script allows).
Wrapped wrap(const QString& text, const QFont& font, int width) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    qreal top = 0;
    qreal bottom = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            widest = std::max(widest, line.naturalTextWidth());
            ++lines;
        }
        layout.endLayout();
        top += std::max(lines, 1) * metrics.lineSpacing();
        if (!paragraph.isEmpty())
            bottom = top;
    }
    return {int(std::ceil(widest)), int(std::ceil(bottom))};
}

// The lowest row of `label` with ink in it, in device-independent pixels from
// its top; -1 when nothing is painted.
int lowestInkedRow(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QColor paper = label->palette().color(label->backgroundRole());
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != paper)
                return int(y / image.devicePixelRatio());
        }
    }
    return -1;
}

// A wrapped label's text: its widest line against the label's width, and the
// bottom of its last line, as laid out and as drawn, against its height less
// the room kept free.
void measureLabel(FitReport& report, const std::u16string& code, QLabel* label,
                  const char* widthName, const char* heightName) {
    const Wrapped wrapped = wrap(label->text(), label->font(), label->width());
    const int ink = lowestInkedRow(label);
    QVERIFY(ink > 0);
    const std::u16string text = uitest::u16(label->text());
    report.measure(code, widthName, text, wrapped.widest, label->width());
    report.measure(code, heightName, text, std::max(wrapped.bottom, ink + 1),
                   label->height() - fittest::LabelRoom);
}

// A push button's text as shown (an access key's "&" hidden) with the
// style's margins around it, as the button works out the size it asks for.
void measureButton(FitReport& report, const std::u16string& code, const char* name,
                   QPushButton* button) {
    QVERIFY(button);
    report.measure(code, name, uitest::u16(button->text()), button->sizeHint().width(),
                   button->width());
}

// The main window relabelled in the language: its buttons, the check boxes
// inside the Settings frame, the length field's tip.
void measureMainWindow(Program& program, const std::u16string& code, FitReport& report) {
    measureButton(report, code, control::Generate, program.button(ui::GenerateButton));
    measureButton(report, code, control::Copy, program.button(ui::ClipboardButton));
    auto* frame = program.control<QGroupBox>(ui::SettingsFrame);
    QVERIFY(frame);
    const QRect inside = frame->contentsRect().translated(frame->pos());
    for (std::size_t i = 0; i < std::size(uitest::ClassBoxes); ++i) {
        QCheckBox* box = program.classBox(uitest::ClassBoxes[i]);
        // From the frame's inner left edge to the box's right end.
        report.measure(code, control::ClassBoxes[i], uitest::u16(box->text()),
                       box->geometry().right() + 1 - inside.left(), inside.width());
    }
    report.requireText(code, control::LengthTip, uitest::u16(program.lengthSpin()->toolTip()));
    report.requireText(code, control::LengthTip, uitest::u16(program.lengthSlider()->toolTip()));
}

// The quit question in the language, measured while it is shown.
void measureRequester(Program& program, const std::u16string& code, FitReport& report) {
    const QString yes = uitest::lookup(program.strings, "tGenYES");
    bool measured = false;
    uitest::whenRequesterShown([&](QWidget* requester) {
        auto* message = uitest::partOf<QLabel>(requester, ui::RequesterMessage);
        if (message && message->size() == QSize(361, 80)) {
            measureLabel(report, code, message, control::MessageWidth, control::MessageHeight);
            for (QPushButton* button : uitest::buttonsOf(requester)) {
                QCOMPARE(button->size(), QSize(90, 25));
                measureButton(report, code, button->text() == yes ? control::Yes : control::No,
                              button);
            }
            measured = true;
        }
        QTest::keyClick(requester, Qt::Key_Escape);
    });
    QVERIFY(!ui::ShowRequester(program.frontEnd,
                               i18n::LookupText(program.strings, u"tReqSURETOEXIT"),
                               program.requester, program.requesterButtonOrder, program.images));
    QVERIFY2(measured, "the requester's message is not the 361 x 80 label");
}

// The about window in the language, down to the web address on the last line.
void measureAbout(Program& program, const std::u16string& code, FitReport& report) {
    QVERIFY(ui::ShowAbout(program.frontEnd, program.strings, fittest::programCredits()));
    QWidget* about = program.frontEnd.window(ui::AboutWindowNumber);
    auto* body = uitest::partOf<QLabel>(about, ui::AboutBodyText);
    QVERIFY(body);
    QCOMPARE(body->size(), QSize(445, 160));
    QVERIFY(body->text().endsWith(uitest::qs(fittest::programCredits().webAddress) +
                                  QLatin1Char('\n')));
    measureLabel(report, code, body, control::AboutWidth, control::AboutHeight);
    measureButton(report, code, control::AboutOk,
                  uitest::partOf<QPushButton>(about, ui::AboutOkButton));
    ui::CloseAbout(program.frontEnd);
}

// Relabels one main window in each language of the store in turn, as a
// switch from the menu does, and measures every text in every window.
void measureStore(const std::filesystem::path& store, const std::vector<std::u16string>& codes,
                  FitReport& report) {
    Program program;
    QVERIFY(program.build());
    QVERIFY(program.showActive());
    for (const std::u16string& code : codes) {
        program.strings = i18n::StringTable();
        QVERIFY2(i18n::LoadLanguage(store, code, program.strings), qPrintable(uitest::qs(code)));
        ui::RelabelMainWindow(program.frontEnd, program.strings, program.requester);
        measureMainWindow(program, code, report);
        measureRequester(program, code, report);
        measureAbout(program, code, report);
        if (QTest::currentTestFailed())
            return;
    }
}

// One letter drawn black on white in `font`.
QImage drawnLetter(const QFont& font, const char16_t* letter, int width = 40) {
    QImage image(width, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 30), QString::fromUtf16(letter));
    painter.end();
    return image;
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void everyFontShowsEveryScript();
    void everyTextFitsInEveryLanguage();
    void scratchLanguagesInOtherScripts();
    void everyControlReportsATextTooLarge();
};

void TestTextFit::everyFontShowsEveryScript() {
    // The fonts of the windows fall back, through fontconfig, to fonts that
    // have the letters they lack.
    const ui::ImageBank images;
    const ui::qt::QtFrontEnd frontEnd(images);
    QList<QFont> fonts{QApplication::font()};
    for (int number = 0; number < ui::FontBank::Count; ++number)
        fonts.append(frontEnd.font(number));
    for (const QFont& font : fonts) {
        for (const fittest::ScriptSample& sample : fittest::ScriptSamples) {
            QVERIFY2(drawnLetter(font, sample.first) != drawnLetter(font, sample.second),
                     qPrintable(font.family() + QStringLiteral(": ") +
                                QString::fromLatin1(sample.script)));
        }
        for (const fittest::ScriptSample& sample : fittest::ShapingSamples) {
            QVERIFY2(drawnLetter(font, sample.first, 120) != drawnLetter(font, sample.second, 120),
                     qPrintable(font.family() + QStringLiteral(": ") +
                                QString::fromLatin1(sample.script)));
        }
    }
}

void TestTextFit::everyTextFitsInEveryLanguage() {
    const std::filesystem::path store = TORVANE_SOURCE_DIR "/resources/languages";
    const std::vector<std::u16string> codes = fittest::languageCodes(store);
    QVERIFY(codes.size() >= 25);
    FitReport report;
    measureStore(store, codes, report);
    if (QTest::currentTestFailed())
        return;
    // Two buttons, four boxes, the message's width and height, Yes and No,
    // the about text's width and height and its OK: in every language.
    QCOMPARE(report.count(), codes.size() * 13);
    qInfo("Tightest fits at scale %.2f:\n%s", qApp->devicePixelRatio(),
          report.tightestLines().c_str());
    if (!report.misfits().empty())
        QFAIL(("Texts that do not fit:\n" + report.misfitLines()).c_str());
}

void TestTextFit::scratchLanguagesInOtherScripts() {
    uitest::LanguageStore store;
    std::vector<std::u16string> codes;
    for (const fittest::ScratchLanguage& language : fittest::scratchLanguages()) {
        QVERIFY(store.add(language.displayName, language.code, language.texts));
        codes.push_back(language.code);
    }
    FitReport report;
    measureStore(store.path(), codes, report);
    if (QTest::currentTestFailed())
        return;
    // "Сгенерировать" in the Generate font is wider than its 130-unit
    // button; everything else fits, the Japanese message wrapped between
    // its characters.
    const std::vector<fittest::Measure> misfits = report.misfits();
    QVERIFY2(misfits.size() == 1, report.misfitLines().c_str());
    QCOMPARE(misfits[0].language, std::u16string(u"ru_RU"));
    QCOMPARE(misfits[0].control, std::string(control::Generate));
    QCOMPARE(misfits[0].text, std::u16string(u"Сгенерировать"));
    QCOMPARE(misfits[0].available, 130);
    QVERIFY(misfits[0].needed > 140);
    QVERIFY2(fittest::describe(misfits[0])
                 .starts_with("ru_RU, Generate button: \"Сгенерировать\" needs "),
             fittest::describe(misfits[0]).c_str());
}

void TestTextFit::everyControlReportsATextTooLarge() {
    const fittest::ScratchLanguage overlong = fittest::overlongLanguage();
    uitest::LanguageStore store;
    QVERIFY(store.add(overlong.displayName, overlong.code, overlong.texts));
    FitReport report;
    measureStore(store.path(), {overlong.code}, report);
    if (QTest::currentTestFailed())
        return;
    for (const char* name : control::Every)
        QVERIFY2(report.reports(overlong.code, name), name);
}

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
