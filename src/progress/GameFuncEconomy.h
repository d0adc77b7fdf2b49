#pragma once
// Game-wide helpers, the economy's part: prices, rewards and items bought or rewarded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "map/MapEnums.h"

namespace bg::GameFunc {

inline constexpr int32_t COINS_WATCH_VIDEO = 200;  // what a store video pays
inline constexpr int32_t MAX_MINUTES_DAY = 1440;
inline constexpr int32_t CUMULATE_MINUTES_DAY = 120;
inline constexpr float REWARD_FACTOR = 2.5f;  // offline gold per minute
inline constexpr int32_t FIRST_RUN_REWARD = 600;

// What the economy needs of the game world and of analytics, which stand above it; the start-up
// installs them (app/GameSetup). Uninstalled: no hero, no pending gold, nothing logged.
struct EconomyHooks {
    std::function<std::string()> heroId;
    // How many of the item the hero holds; none without a hero.
    std::function<std::optional<int>(MAP_ITEM)> heroItemCount;
    // Gold earned and not yet credited.
    std::function<int32_t()> pendingGold;
    std::function<void(MAP_ITEM)> itemUsed;
};
inline EconomyHooks economyHooks;

// What a reward video pays after a match or for the offline time: 3 x normalGold, at least 200.
int32_t CalcRewardGold();
// The gold for the time since the previous start (600 on the first run).
int32_t CalcOfflineReward();
int32_t CalcOfflineReward(int32_t offlineMinutes);
// The price for the player's own role, which counts the pieces it holds; 0 without a role.
int32_t GetItemPrice(MAP_ITEM item);
// Asks the host to give the player's own role the item (recorded as an item used), or the items.
void GainItem(MAP_ITEM item);
void GainItems(const std::vector<MAP_ITEM>& items);
// The item's description in the device's language; empty for an item without one.
std::string GetItemDesc(MAP_ITEM item);
// Machines whose fire is credited to whoever lit the fire they pass on.
bool IsTransmitMachine(ROLE_TYPE roleType);
// Adds gold to the purse when it is above 0 (saturating), which stores it and raises UPDATE_GOLD.
void AddGold(int32_t nGold);

}  // namespace bg::GameFunc
