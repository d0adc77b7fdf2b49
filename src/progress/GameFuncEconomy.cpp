/*
 * Works out rewards and prices and passes item gains on to the host. What it needs of the game
 * world comes through economyHooks, each tested before use because it may not be installed; the
 * start times come from CommonFunction and the purse is in UserDataMgr. Items are not handed out
 * here: GainItems only sends the request.
 */
#include "progress/GameFuncEconomy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <tsl/ordered_map.h>

#include "core/AppConst.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/CommonFunction.h"
#include "progress/ItemPriceLadder.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"

namespace bg {

namespace {

const tsl::ordered_map<MAP_ITEM, std::string_view>& ItemDescKey() {
    using I = MAP_ITEM;
    using S = StringDataMgr;
    static const tsl::ordered_map<MAP_ITEM, std::string_view> keys = {
        {I::ITEM_BOMB, S::ItemDescBomb},
        {I::ITEM_BOMB_LEN, S::ItemDescBombLen},
        {I::ITEM_SHOE, S::ItemDescShoe},
        {I::ITEM_PASS_BOMB, S::ItemDescPassBomb},
        {I::ITEM_PASS_WALL, S::ItemDescPassWall},
        {I::ITEM_PASS_STONE, S::ItemDescPassStone},
        {I::ITEM_IGNORE_FRIEND_DAMAGE, S::ItemDescIgnore},
        {I::ITEM_INVINCIBLE_SHORT_TIME, S::ItemDescInvincible},
        {I::ITEM_ADD_TIME, S::ItemDescAddTime},
    };
    return keys;
}

}  // namespace

// Without the hook, or with nothing pending, the minimum is paid.
int32_t GameFunc::CalcRewardGold() {
    const int32_t pending = economyHooks.pendingGold ? economyHooks.pendingGold() : 0;
    return std::max(3 * pending, AppConst::MIN_GOLD_WATCH_VIDEO);
}

int32_t GameFunc::CalcOfflineReward() {
    const CommonFunction* common = CommonFunction::Instance();
    // Asked first, because GetOfflineMinutes gives 0 on a first run and the reward would be 0 too.
    if (common->IsFirstTimeRun()) return FIRST_RUN_REWARD;
    return CalcOfflineReward(common->GetOfflineMinutes());
}

// 2.5 gold a minute for the first two hours away (up to 300), nothing more until a whole day has
// passed, then 2.5 a minute for two more hours, up to 600.
int32_t GameFunc::CalcOfflineReward(int32_t offlineMinutes) {
    // The cast drops the fraction: 3 minutes make 7.5 and pay 7.
    const auto gold = [](int32_t minutes) {
        return static_cast<int32_t>(static_cast<float>(minutes) * REWARD_FACTOR);
    };
    if (offlineMinutes <= CUMULATE_MINUTES_DAY) return gold(offlineMinutes);
    if (offlineMinutes < MAX_MINUTES_DAY) return gold(CUMULATE_MINUTES_DAY);
    // Takes out the 1320 minutes that earn nothing, so the sum goes on where it stopped: 1440
    // minutes count as 120 and pay 300, 1500 count as 180 and pay 450.
    const int32_t beyondDay = offlineMinutes - (MAX_MINUTES_DAY - CUMULATE_MINUTES_DAY);
    // From 1560 minutes on. The cap equals 240 minutes at 2.5 gold, so a change to the rate, the
    // two hours or FIRST_RUN_REWARD has to keep them in step.
    if (beyondDay >= 2 * CUMULATE_MINUTES_DAY) return FIRST_RUN_REWARD;
    return gold(beyondDay);
}

int32_t GameFunc::GetItemPrice(MAP_ITEM item) {
    const std::optional<int> held =
        economyHooks.heroItemCount ? economyHooks.heroItemCount(item) : std::nullopt;
    // Empty both without the hook and without a hero.
    if (!held) return 0;
    return ItemPriceLadder::GetItemPrice(item, *held);
}

void GameFunc::GainItem(MAP_ITEM item) {
    GainItems({item});
    // Recorded right after the request goes out, without looking at an answer. GainItems on its
    // own records nothing.
    if (economyHooks.itemUsed) economyHooks.itemUsed(item);
}

void GameFunc::GainItems(const std::vector<MAP_ITEM>& items) {
    MsgGainRewardItem msg;
    if (economyHooks.heroId) msg.guidRole = economyHooks.heroId();
    msg.items = items;
    SendMsg(MsgDefine::GainRewardItem, msg);
}

std::string GameFunc::GetItemDesc(MAP_ITEM item) {
    auto it = ItemDescKey().find(item);
    return it == ItemDescKey().end() ? std::string() : StringDataMgr::GetString(it->second);
}

bool GameFunc::IsTransmitMachine(ROLE_TYPE roleType) {
    return roleType == ROLE_TYPE::Machine_Extend_Fire || roleType == ROLE_TYPE::Machine_Turn_Fire;
}

void GameFunc::AddGold(int32_t nGold) {
    if (nGold <= 0) return;
    UserDataMgr& user = UserDataMgr::Instance();
    // Added in 64 bits, since two large 32-bit amounts could overflow: 2147483600 + 100 ends at
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(user.goldAmount()) + nGold;
    user.setGoldAmount(static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

}  // namespace bg
