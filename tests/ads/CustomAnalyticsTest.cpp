// Analytics lines in the data folder: one JSON object per event, appended, and none when off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/CustomAnalytics.h"
#include "core/AppSettings.h"
#include "engine/platform/Files.h"

namespace bg::test {
namespace {

class CustomAnalyticsTest : public ::testing::Test {
protected:
    std::string path() const { return world.dataDir() + "/analytics.jsonl"; }
    // A missing file gives no lines. parse() throws on a blank or broken line, so every test that
    // reads through here also checks that each line is one complete JSON object.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Files::ReadAllText(path()).value_or(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TestWorld world;
};

TEST_F(CustomAnalyticsTest, LevelEventsCarryTimeNameAndLevel) {
    CustomAnalytics::LogStartLevel(3);
    // Moves the world's clock, from which the events take their time: the second line reads 01.500
    // seconds where the first reads 00.000.
    world.Step(1.5);
    CustomAnalytics::LogLevelComplete(3);
    CustomAnalytics::LogLevelFail(0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The first line is compared as raw text because parsing would hide the order of the keys and
    // the spacing.
    const std::string text = Files::ReadAllText(path()).value_or("");
    EXPECT_EQ(text.substr(0, text.find('\n')),
              R"({"time":"2026-01-01T00:00:00.000Z","name":"LevelStart","level":3})");
    EXPECT_EQ(lines[1]["time"], "2026-01-01T00:00:01.500Z");
    EXPECT_EQ(lines[1]["name"], "LevelComplete");
    EXPECT_EQ(lines[2]["name"], "LevelFail");
    EXPECT_EQ(lines[2]["level"], 0) << "a custom map";
}

TEST_F(CustomAnalyticsTest, EveryPlainEventHasItsNameAndNoLevel) {
    // Plain function pointers beside the expected names. The order matters: the events are logged
    // in table order and line i is compared with entry i.
    const std::pair<void (*)(), const char*> events[] = {
        {CustomAnalytics::LogGetOfflineCoin, "GetOfflineCoin"},
        {CustomAnalytics::LogGetOffline3TimesCoin, "GetOffline3TimesCoin"},
        {CustomAnalytics::LogGetOverCoin, "GetOverCoin"},
        {CustomAnalytics::LogGetOver3TimesCoin, "GetOver3TimesCoin"},
        {CustomAnalytics::LogOpenStoreDialog, "OpenStoreDialog"},
        {CustomAnalytics::LogGetStoreCoin, "GetStoreCoin"},
        {CustomAnalytics::LogClickBtnMapEditor, "ClickBtnMapEditor"},
        {CustomAnalytics::LogEnterMapEditor, "EnterMapEditor"},
        {CustomAnalytics::LogSaveCustomMap, "SaveCustomMap"},
    };
    for (const auto& [log, name] : events)
        log();
    const auto lines = Lines();
    // Ends the test on a wrong count, since the loop below indexes the table by line number.
    ASSERT_EQ(lines.size(), std::size(events));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], events[i].second);
        EXPECT_FALSE(lines[i].contains("level"));
    }
}

TEST_F(CustomAnalyticsTest, OnlyBoughtItemsAreLogged) {
    // The logged name does not always follow the enumerator: ITEM_SHOE is written as BuyItemSpeed.
    // A change of name here changes what readers of the file will find.
    const std::pair<MAP_ITEM, const char*> bought[] = {
        {MAP_ITEM::ITEM_BOMB, "BuyItemBomb"},
        {MAP_ITEM::ITEM_BOMB_LEN, "BuyItemBombLen"},
        {MAP_ITEM::ITEM_SHOE, "BuyItemSpeed"},
        {MAP_ITEM::ITEM_PASS_WALL, "BuyItemPassWall"},
        {MAP_ITEM::ITEM_PASS_BOMB, "BuyItemPassBomb"},
        {MAP_ITEM::ITEM_PASS_STONE, "BuyItemPassStone"},
        {MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME, "BuyItemInvincible"},
        {MAP_ITEM::ITEM_ADD_TIME, "BuyItemAddTime"},
    };
    // These go first, while there is no file yet: its absence afterwards proves that they write
    // nothing, not even an empty file.
    for (MAP_ITEM silent : {MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE, MAP_ITEM::ITEM_GOLD, MAP_ITEM::WALL})
        CustomAnalytics::LogUseItem(silent);
    EXPECT_FALSE(Files::Exists(path()));
    for (const auto& [item, name] : bought)
        CustomAnalytics::LogUseItem(item);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size(bought));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["name"], bought[i].second);
}

TEST_F(CustomAnalyticsTest, AppendsToWhatIsThere) {
    // The earlier line ends with a newline, as Lines() could not parse two objects on one line.
    // Its made-up time shows that old lines are kept as they are.
    ASSERT_TRUE(Files::WriteAllText(path(), R"({"time":"earlier","name":"SaveCustomMap"})"
                                            "\n"));
    CustomAnalytics::LogSaveCustomMap();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "earlier");
    EXPECT_EQ(lines[1]["name"], "SaveCustomMap");
}

TEST_F(CustomAnalyticsTest, SwitchedOffWritesNothing) {
    // Set on the live settings object with no file or reload; the events logged after it obey it
    // at once, and the analytics file is not even created.
    AppSettings::Instance().setAnalyticsEnabled(false);
    CustomAnalytics::LogStartLevel(1);
    CustomAnalytics::LogOpenStoreDialog();
    EXPECT_FALSE(Files::Exists(path()));
}

}  // namespace
}  // namespace bg::test
