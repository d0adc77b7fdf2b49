// Text: UTF-8, the font chosen for Latin and Chinese text, line breaking, the size text needs, and
// what happens without fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

TEST(UiText, Utf8DecodesEveryLengthAndReplacesBrokenBytes) {
    // A broken sequence yields one U+FFFD for each bad byte, so the two bytes left of a cut
    // character give two. The last input is split into two literals because a hex escape takes in
    // any hex digit that follows, and "a" is one.
    const struct {
        std::string bytes;
        std::vector<char32_t> codePoints;
    } cases[] = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {U'\u00E9'}},              // é
        {"\xE7\x82\xB8", {U'\u70B8'}},          // 炸
        {"\xF0\x9F\x92\xA3", {U'\U0001F4A3'}},  // four bytes
        {"\xE7\x82", {U'\uFFFD', U'\uFFFD'}},   // cut short
        {"\xFF"
         "a",
         {U'\uFFFD', U'a'}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own: `NextCodePoint` moves `pos` on. It has to consume at
        // least one byte even for broken input, or the loop would not end.
        for (size_t pos = 0; pos < c.bytes.size();)
            got.push_back(Font::NextCodePoint(c.bytes, pos));
        EXPECT_EQ(got, c.codePoints) << c.bytes;
    }
}

TEST(UiText, LinesBreakBeforeWordsAndBetweenChineseCharacters) {
    const int px = 36;
    // The first argument decides which font is used, the second is the part that is measured. The
    // space is measured as it would be set within Latin text.
    const float space = Font::Width("a b", " ", px);
    const float word = Font::Width("bomb", "bomb", px);
    const float han = Font::Width("炸", "炸", px);
    const float a = Font::Width("a", "a", px);
    // The expected widths below are multiples of these measures, so with a missing font the cases
    // would mean nothing and the test stops here.
    ASSERT_GT(word, 0) << "DejaVu Sans is installed";
    ASSERT_GT(han, px * 0.8f) << "WenQuanYi Micro Hei draws Chinese at full width";
    // The extra 1 is slack against rounding, too little for another word or character. Width 0
    // means no limit: the text then breaks at newlines alone. With room for 4.5 letters, ten of
    // them split into 4, 4 and 2.
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"bomb bomb bomb", word * 2 + space + 1, {"bomb bomb", "bomb"}},
        {"bomb\n\nbomb", 0, {"bomb", "", "bomb"}},
        {"炸弹炸弹炸弹", han * 4 + 1, {"炸弹炸弹", "炸弹"}},
        {"aaaaaaaaaa", a * 4.5f, {"aaaa", "aaaa", "aa"}},  // a word longer than the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(Font::Wrap(c.text, px, c.width), c.lines) << c.text;
    // A mixed line is set in one font that has both, Micro Hei.
    const std::vector<std::string> mixed = Font::Wrap("Go 出发 go", px, Font::Width("出", "Go 出发", px) + 1);
    // The space at the break belongs to neither line.
    EXPECT_EQ(mixed, (std::vector<std::string>{"Go 出发", "go"}));
}

class UiTextTest : public ::testing::Test {
protected:
    test::TestWorld world;
    // The rectangle is added and sized before the text component joins it on the same object.
    Text* text = [] {
        SceneObject* go = SceneObject::Create("Text");
        go->AddComponent<RectTransform>()->setSizeDelta({300, 100});
        return go->AddComponent<Text>();
    }();
};

TEST_F(UiTextTest, TheTextMeasuresWhatItNeedsAndFitsItsRectangleToIt) {
    text->setText("Stage clear\n过关");
    text->setFontSize(36);
    const float lineHeight = Font::LineHeight(text->text(), 36);
    // The widest line sets the width, here the Latin one. Both measures are rounded up, so a
    // rectangle fitted to them is never narrower than the text and does not make it wrap.
    EXPECT_FLOAT_EQ(text->preferredWidth(), std::ceil(Font::Width(text->text(), "Stage clear", 36)));
    EXPECT_FLOAT_EQ(text->preferredHeight(), std::ceil(2 * lineHeight));
    text->setFontSize(72);
    // Doubling the font size should about double the width; 1.8 leaves room for glyph widths that
    // do not scale exactly.
    EXPECT_GT(text->preferredWidth(), 1.8f * Font::Width(text->text(), "Stage clear", 36));
    text->FitToContent();
    EXPECT_EQ(text->rectTransform()->size(), Vector2(text->preferredWidth(), text->preferredHeight()));
    EXPECT_EQ(text->lines().size(), 2u) << "fitted, nothing wraps";

    text->setText("one two three four five six seven");
    text->setFontSize(36);
    text->rectTransform()->setSizeDelta({200, 100});
    EXPECT_GT(text->lines().size(), 2u) << "wraps at the rectangle's width";
    // The rectangle keeps its width of 200; without wrapping the text runs past it as one line.
    text->setWrap(false);
    EXPECT_EQ(text->lines().size(), 1u);
}

TEST_F(UiTextTest, AMissingFontIsAnErrorAndTheOtherFontStandsIn) {
    test::LogCapture log;
    // The Latin file is missing while the Chinese one keeps its default, so there is still a font
    // to fall back on.
    Font::SetFiles({"/nonexistent/DejaVuSans.ttf", Font::Files{}.cjk});
    text->setText("Pause");
    EXPECT_GT(text->preferredWidth(), 0) << "set in Micro Hei instead";
    EXPECT_TRUE(
        log.Contains(LogType::Error, "DejaVu Sans does not open from \"/nonexistent/DejaVuSans.ttf\""));
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "said once";
    text->setText("Pause again");
    EXPECT_GT(text->preferredWidth(), 0);
    // The failure is remembered, so measuring a new text does not try and report it again.
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    Font::SetFiles({"/nonexistent/a.ttf", "/nonexistent/b.ttc"});
    // Each character counts as 0.55 of the font size: two at size 20 make 22.
    EXPECT_NEAR(Font::Width("ab", "ab", 20), 2 * 0.55f * 20, 1e-3)
        << "no font: an estimate keeps layouts sane";
    EXPECT_EQ(Font::Render("ab", {"ab"}, 20, 0, 24), nullptr) << "and nothing is drawn";
    // The font files are shared by the whole process, so the defaults go back in for the tests
    // that follow.
    Font::SetFiles({});
}

}  // namespace
}  // namespace bg
