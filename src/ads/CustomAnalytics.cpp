/*
 * Turns each player event into a single JSON object and appends it as one line to a file in the
 * data folder. The public methods only choose the event name and, for level events, the number;
 * Send does the checking, formatting and writing. No state is kept between calls.
 */
#include "ads/CustomAnalytics.h"

#include <ctime>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "core/AppSettings.h"
#include "engine/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {

namespace {

// UTC, to the millisecond: "2026-01-01T00:00:00.000Z".
std::string IsoTime(int64_t unixMillis) {
    // Splits the count into whole seconds and a remainder: 1767225600123 gives 1767225600 s and
    // 123 ms, hence "2026-01-01T00:00:00.123Z". A remainder of 7 is padded to "007".
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", utc, unixMillis % 1000);
}

}  // namespace

void CustomAnalytics::Send(std::string_view name, std::optional<int> level) {
    // Tested on each call, so a changed setting takes effect with the next event; without a data
    // folder there is nowhere to write.
    if (!AppSettings::Instance().analyticsEnabled() || Platform::PersistentDataPath().empty()) return;
    // The ordered kind keeps the keys as inserted: time, name, level.
    nlohmann::ordered_json line;
    line["time"] = IsoTime(Time::unixMillis());
    line["name"] = name;
    // Tests whether a level was given, not its value, so the 0 of a custom map is still written.
    if (level) line["level"] = *level;
    // dump() without an indent puts no line breaks in the text, which keeps one event to a line.
    Files::AppendText(Platform::PersistentDataPath() + "/" + std::string(kFileName), line.dump() + "\n");
}

void CustomAnalytics::LogStartLevel(int nLevel) {
    Send("LevelStart", nLevel);
}

void CustomAnalytics::LogLevelComplete(int nLevel) {
    Send("LevelComplete", nLevel);
}

void CustomAnalytics::LogLevelFail(int nLevel) {
    Send("LevelFail", nLevel);
}

// The logged names are fixed strings independent of the enumerator names: ITEM_SHOE is logged as
// "BuyItemSpeed". Renaming one does not change the other.
void CustomAnalytics::LogUseItem(MAP_ITEM item) {
    switch (item) {
        case MAP_ITEM::ITEM_BOMB:
            return Send("BuyItemBomb");
        case MAP_ITEM::ITEM_BOMB_LEN:
            return Send("BuyItemBombLen");
        case MAP_ITEM::ITEM_SHOE:
            return Send("BuyItemSpeed");
        case MAP_ITEM::ITEM_PASS_WALL:
            return Send("BuyItemPassWall");
        case MAP_ITEM::ITEM_PASS_BOMB:
            return Send("BuyItemPassBomb");
        case MAP_ITEM::ITEM_PASS_STONE:
            return Send("BuyItemPassStone");
        case MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME:
            return Send("BuyItemInvincible");
        case MAP_ITEM::ITEM_ADD_TIME:
            return Send("BuyItemAddTime");
        default:
            return;
    }
}

void CustomAnalytics::LogGetOfflineCoin() {
    Send("GetOfflineCoin");
}

void CustomAnalytics::LogGetOffline3TimesCoin() {
    Send("GetOffline3TimesCoin");
}

void CustomAnalytics::LogGetOverCoin() {
    Send("GetOverCoin");
}

void CustomAnalytics::LogGetOver3TimesCoin() {
    Send("GetOver3TimesCoin");
}

void CustomAnalytics::LogOpenStoreDialog() {
    Send("OpenStoreDialog");
}

void CustomAnalytics::LogGetStoreCoin() {
    Send("GetStoreCoin");
}

void CustomAnalytics::LogClickBtnMapEditor() {
    Send("ClickBtnMapEditor");
}

void CustomAnalytics::LogEnterMapEditor() {
    Send("EnterMapEditor");
}

void CustomAnalytics::LogSaveCustomMap() {
    Send("SaveCustomMap");
}

}  // namespace bg
