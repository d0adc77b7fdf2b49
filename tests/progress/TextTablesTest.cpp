// The texts in two languages, the choice of language, and the layout texts replaced on Chinese devices.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/Template.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "progress/StringDataMgr.h"
#include "ui/ChineseLanguage.h"

namespace bg {
namespace {

using test::TestWorld;

// Checks the lookup of texts by key, the numbers filled into them and the swap of a layout text
// for its Chinese form. UseLanguage restarts the platform with a language name, and lookups made
// after it answer in that language, so it has to run before a text is fetched or a layout is
// built. A test may switch language halfway to see the same key in both. Tests that never call it
// expect English from the world's own start.
class Texts : public ::testing::Test {
protected:
    // As if the game had been started with --lang `language`.
    void UseLanguage(const std::string& language) {
        PlatformOptions options;
        options.dataDir = world.dataDir();
        options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
        options.language = language;
        Platform::Init(options);
    }

    TestWorld world;
};

// "zh" must stand alone or be followed by a separator: "zh_TW" and "zh-Hant" count as Chinese,
// while "zhx" shares the two letters and still gives English.
TEST_F(Texts, ChineseInAnyScriptOrRegionElseEnglish) {
    struct Case {
        const char* language;
        bool chinese;
    };
    const Case cases[] = {{"fr", false},  {"zh_TW", true}, {"zh_CN", true},  {"zh-Hant", true},
                          {"zh", true},   {"en", false},   {"en_US", false}, {"garbage", false},
                          {"zhx", false}, {"C", false}};
    for (const Case& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::HintLackOfGold),
                  c.chinese ? "金币不足，购买失败！" : "Lack of gold coins!")
            << c.language;
    }
}

TEST_F(Texts, EveryKeyHasBothLanguagesAndIsNamedAfterItself) {
    for (const auto& [key, texts] : StringDataMgr::dictString()) {
        // at() throws when a key lacks the language, so a missing entry fails the test as surely
        // as an empty one.
        EXPECT_FALSE(texts.at(TextLanguage::English).empty()) << key;
        EXPECT_FALSE(texts.at(TextLanguage::Chinese).empty()) << key;
    }
    // The count is pinned: adding or dropping a key means changing this number too.
    EXPECT_EQ(StringDataMgr::dictString().size(), 43u);
    EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::ItemDescAddTime),
              "Increase remaining time of the level.");
}

TEST_F(Texts, PlaceholdersAreFilledByPosition) {
    EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, 600), "get 600 coins");
    EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::HintOwnRoleLevel, 20),
              "You can get this role after level 20.");
    UseLanguage("zh_CN");
    EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, 600), "获取600金币");
    EXPECT_EQ(StringDataMgr::GetString(StringDataMgr::DlgGameOverHighScore, 1200), "最高分：1200");
}

TEST_F(Texts, AMissingKeyOrLanguageGivesEmptyText) {
    EXPECT_EQ(StringDataMgr::GetString("NoSuchKey"), "");
    EXPECT_EQ(StringDataMgr::GetString("NoSuchKey", 5), "");

    // A table of one key without a Chinese entry. On a Chinese device the lookup gives empty text
    // and does not fall back to "hello".
    const StringTable table = {{"OnlyEnglish", {{TextLanguage::English, "hello"}}}};
    EXPECT_EQ(StringDataBase::GetString(table, "OnlyEnglish"), "hello");
    UseLanguage("zh_TW");
    EXPECT_EQ(StringDataBase::GetString(table, "OnlyEnglish"), "");
}

// A layout text with its Chinese form, made from a template as the dialogs are.
class LayoutText : public Texts {
protected:
    // The language has to be set before this call, as the tests do. The Chinese text is pasted
    // into the JSON unescaped, so it must hold no quote or backslash.
    Text* Make(const std::string& chinese) {
        const std::string json =
            R"({"name": "Title", "components": [{"type": "Text", "m_text": "Level completed"},
            {"type": "ChineseLanguage", "m_chineseString": ")" +
            chinese + R"("}]})";
        auto tmpl = Template::Parse(json, "inline template");
        // ASSERT_TRUE needs a function returning void, so a failed parse is recorded here and
        // handed on as null.
        EXPECT_TRUE(tmpl);
        return tmpl ? Instantiate(*tmpl)->GetComponent<Text>() : nullptr;
    }
};

TEST_F(LayoutText, BecomesChineseOnAChineseDevice) {
    UseLanguage("zh_TW");
    Text* text = Make("挑战成功");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "挑战成功");
    EXPECT_EQ(text->GetComponent<ChineseLanguage>()->chineseString(), "挑战成功");
}

TEST_F(LayoutText, KeepsItsTextElsewhereOrWithoutAChineseForm) {
    UseLanguage("fr");
    EXPECT_EQ(Make("挑战成功")->text(), "Level completed");
    UseLanguage("zh");
    // An empty Chinese form leaves the layout's English text in place even on a Chinese device.
    EXPECT_EQ(Make("")->text(), "Level completed");
}

}  // namespace
}  // namespace bg
