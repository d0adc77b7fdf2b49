#pragma once
// What the player does, kept on the device: one JSON line per event (time, name and, for the
// level events, the level) appended to analytics.jsonl in the data folder. The application
// settings can switch it off. Never fails from the caller's view.
#include <optional>
#include <string_view>

#include "map/MapEnums.h"

namespace bg {

class CustomAnalytics {
public:
    static constexpr std::string_view LEVEL_FORMAT = "level_{0}";
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The stage number, or 0 for a custom map.
    static void LogStartLevel(int nLevel);
    static void LogLevelComplete(int nLevel);
    static void LogLevelFail(int nLevel);
    // Bought items only; other items log nothing.
    static void LogUseItem(MAP_ITEM item);
    static void LogGetOfflineCoin();
    static void LogGetOffline3TimesCoin();
    static void LogGetOverCoin();
    static void LogGetOver3TimesCoin();
    static void LogOpenStoreDialog();
    static void LogGetStoreCoin();
    static void LogClickBtnMapEditor();
    static void LogEnterMapEditor();
    static void LogSaveCustomMap();

private:
    static void Send(std::string_view name, std::optional<int> level = std::nullopt);
};

}  // namespace bg
