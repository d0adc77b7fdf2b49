#pragma once
// Game-wide helpers: the client's send operations, pausing, and the gold economy (prices, rewards,
// items bought or rewarded).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/MessageBase.h"
#include "map/MapEnums.h"
#include "world/GameMode.h"

namespace bg {

class Transform;

class GameFunc {
public:
    static constexpr int32_t COINS_WATCH_VIDEO = 200;  // what a store video pays
    static constexpr int32_t MAX_MINUTES_DAY = 1440;
    static constexpr int32_t CUMULATE_MINUTES_DAY = 120;
    static constexpr float REWARD_FACTOR = 2.5f;  // offline gold per minute
    static constexpr int32_t FIRST_RUN_REWARD = 600;

    // Through this device's client to the host; nothing without a client.
    static void SendMsg(int16_t msgType, const MessageBase& msg);
    // Asks every device to open or close a dialog (CtrlDialog).
    static void SendCtrlDialogMsg(const std::string& dialogName, bool isOpen);
    // Asks the host to pause or resume (Pause).
    static void PauseGame(PAUSE_TYPE pauseType, bool bShowInterstitial);

    // What a reward video pays after a match or for the offline time: 3 x normalGold, at least 200.
    static int32_t CalcRewardGold();
    // The gold for the time since the previous start (600 on the first run).
    static int32_t CalcOfflineReward();
    static int32_t CalcOfflineReward(int32_t offlineMinutes);
    // The price for the player's own role, which counts the pieces it holds; 0 without a role.
    static int32_t GetItemPrice(MAP_ITEM item);
    // Asks the host to give the player's own role the item (recorded as an item used), or the items.
    static void GainItem(MAP_ITEM item);
    static void GainItems(const std::vector<MAP_ITEM>& items);
    // The item's description in the device's language; empty for an item without one.
    static std::string GetItemDesc(MAP_ITEM item);
    // Machines whose fire is credited to whoever lit the fire they pass on.
    static bool IsTransmitMachine(ROLE_TYPE roleType);
    // Adds gold to the purse when it is above 0 (saturating), which stores it and raises UPDATE_GOLD.
    static void AddGold(int32_t nGold);

    // Defined with the dialogs: the confirm tip for a video that is not loaded, and the hint listener
    // on a video button that cannot be pressed (none: ignored).
    static void OnVideoNotReadyClick();
    static void AddVideoButtonNonInteractableHint(Transform* button);
};

}  // namespace bg
