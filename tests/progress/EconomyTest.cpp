// Gold amounts, prices, item requests to the host and the role kinds the player owns.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "../world/RoleWorld.h"
#include "TestWorld.h"
#include "app/GameSetup.h"
#include "core/AppConst.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/CommonFunction.h"
#include "progress/GameFuncEconomy.h"
#include "progress/ItemPriceLadder.h"
#include "progress/OwnRoleInfoMgr.h"
#include "progress/UserDataMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::HostInbox;
using test::RoleWorld;
using test::TestWorld;

// The overload with an argument depends on the minutes alone, so this test needs no world.
TEST(OfflineGold, GrowsForTwoHoursThenRestsUntilADayHasPassed) {
    struct Case {
        int minutes;
        int gold;
    };
    // The rate is 2.5 gold a minute for the first 120 minutes, then 300 flat until minute 1440,
    // then 2.5 a minute again up to 600. Minute 1500 gives 300 + 60 * 2.5 = 450. Fractions are cut
    // off, not rounded: 1 minute is 2.5 and pays 2, and 1559 minutes is 597.5 and pays 597.
    // Negative minutes give negative gold, which AddGold has to ignore.
    const Case cases[] = {{0, 0},      {60, 150},   {120, 300},  {121, 300},    {1439, 300}, {1440, 300},
                          {1500, 450}, {1559, 597}, {1560, 600}, {100000, 600}, {1, 2},      {-10, -25}};
    for (const Case& c : cases)
        EXPECT_EQ(GameFunc::CalcOfflineReward(c.minutes), c.gold) << c.minutes << " minutes";
}

TEST(OfflineGold, TheFirstRunPays600AndALaterRunItsMinutes) {
    TestWorld world;
    // Without an argument the minutes come from CommonFunction, and a first run has no time away,
    // so the 600 is a separate case and not the result for 0 minutes.
    EXPECT_EQ(GameFunc::CalcOfflineReward(), 600);
    // Ends the first run. The next request then starts a new CommonFunction, which finds the
    // stored start time and no longer counts as a first run.
    world.engine().Destroy(&CommonFunction::Instance()->gameObject());
    world.StepFrames(1);
    // Advance takes seconds, so this is 60 minutes away and 60 * 2.5 = 150 gold.
    world.clock().Advance(60 * 60);
    EXPECT_EQ(GameFunc::CalcOfflineReward(), 150);
}

TEST(RewardGold, IsThreeTimesThePlainGoldButAtLeast200) {
    InstallGameHooks();  // the plain gold is the world's, as the game's start-up joins them
    // 50 gives 150 and is lifted to 200, while 67 gives 201 and is the smallest whole amount to
    // pass the minimum.
    for (const auto& [normal, reward] : {std::pair{50, 200}, {100, 300}, {0, 200}, {67, 201}}) {
        // normalGold is global, so each round sets it before asking for the reward.
        GlobalData::normalGold = normal;
        EXPECT_EQ(GameFunc::CalcRewardGold(), reward) << normal;
    }
}

TEST(Prices, AreFixedPerItemAndFiftyForTheRest) {
    struct Case {
        MAP_ITEM item;
        int held;
        int price;
    };
    using I = MAP_ITEM;
    // The bomb and the wall pass appear with different held counts to show that the count does not
    // change the price. The last two rows, gold and a plain wall, take the fallback of 50.
    const Case cases[] = {{I::ITEM_BOMB, 0, 50},       {I::ITEM_BOMB, 3, 50},
                          {I::ITEM_PASS_WALL, 0, 200}, {I::ITEM_PASS_WALL, 1, 200},
                          {I::ITEM_ADD_TIME, 0, 100},  {I::ITEM_INVINCIBLE_SHORT_TIME, 0, 200},
                          {I::ITEM_GOLD, 0, 50},       {I::WALL, 0, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemPriceLadder::GetItemPrice(c.item, c.held), c.price)
            << EnumName(c.item) << " x" << c.held;
}

TEST(ItemDesc, IsTheDescriptionTextAndNoneForGold) {
    TestWorld world;
    EXPECT_EQ(GameFunc::GetItemDesc(MAP_ITEM::ITEM_PASS_WALL), "Through the wall.");
    EXPECT_EQ(GameFunc::GetItemDesc(MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE), "Prevent being hurt by teammates.");
    // An item without a description gives an empty text, not an error.
    EXPECT_EQ(GameFunc::GetItemDesc(MAP_ITEM::ITEM_GOLD), "");
}

TEST(TransmitMachine, IsTheExtendAndTurnFireMachines) {
    EXPECT_TRUE(GameFunc::IsTransmitMachine(ROLE_TYPE::Machine_Extend_Fire));
    EXPECT_TRUE(GameFunc::IsTransmitMachine(ROLE_TYPE::Machine_Turn_Fire));
    // The rebound machine is the near miss: it is a fire machine too, but does not count.
    EXPECT_FALSE(GameFunc::IsTransmitMachine(ROLE_TYPE::Machine_Rebound_Fire));
    EXPECT_FALSE(GameFunc::IsTransmitMachine(ROLE_TYPE::Bomb));
}

TEST(Gold, OnlyPositiveAmountsAreAddedAndThePurseSaturates) {
    TestWorld world;
    UserDataMgr& user = UserDataMgr::Instance();
    // Starts from a known amount, so that the sums below do not depend on what a new user owns.
    user.setGoldAmount(100);
    GameFunc::AddGold(0);
    GameFunc::AddGold(-25);  // a clock set back gives negative offline gold
    EXPECT_EQ(user.goldAmount(), 100);
    GameFunc::AddGold(50);
    EXPECT_EQ(user.goldAmount(), 150);
    // 150 plus the largest 32-bit value would overflow; the purse must stop at that largest value
    // instead of wrapping to a negative amount.
    GameFunc::AddGold(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(user.goldAmount(), std::numeric_limits<int32_t>::max());
}

// Gives the tests a role world and a hero id. The id is set before a hero exists, so a test can
// also look at the time before the hero is spawned.
class HeroItems : public ::testing::Test {
protected:
    HeroItems() { GlobalData::HeroId = "hero"; }
    // HeroId is global and outlives the fixture, so it is cleared to keep later tests from seeing
    // this hero.
    ~HeroItems() override { GlobalData::HeroId.clear(); }
    // The last argument must equal HeroId, because that id is how the item functions find the
    // hero.
    Role* SpawnHero() { return w.Spawn(RoleWorld::Kind("BomberMan", R"("m_roleType": 60)"), {2, 2}, "hero"); }

    RoleWorld w;
};

TEST_F(HeroItems, PricesCountWhatTheHeroHoldsAndAreZeroWithoutAHero) {
    // Zero stands for "no hero to sell to"; the same item costs 200 as soon as the hero is there.
    EXPECT_EQ(GameFunc::GetItemPrice(MAP_ITEM::ITEM_PASS_WALL), 0);
    Role* hero = SpawnHero();
    // A fatal check, since the pointer is used below.
    ASSERT_TRUE(hero);
    EXPECT_EQ(GameFunc::GetItemPrice(MAP_ITEM::ITEM_PASS_WALL), 200);
    hero->OnGainItem(MAP_ITEM::ITEM_PASS_WALL);
    EXPECT_EQ(GameFunc::GetItemPrice(MAP_ITEM::ITEM_PASS_WALL), 200);
    EXPECT_EQ(GameFunc::GetItemPrice(MAP_ITEM::ITEM_GOLD), 50);
}

TEST_F(HeroItems, GainedItemsAreAskedOfTheHostForTheHero) {
    HostInbox host;
    // Both captures are references to lists that fill up while frames run. A copy taken here would
    // stay empty, and the capture has to be in place before the requests are made.
    const auto& gained = host.Capture<MsgGainRewardItem>(MsgDefine::GainRewardItem);
    const auto& pauses = host.Capture<MsgPause>(MsgDefine::Pause);
    GameFunc::GainItem(MAP_ITEM::ITEM_SHOE);
    // A group of items travels as one message, so the two calls give two messages holding one and
    // two items.
    GameFunc::GainItems({MAP_ITEM::ITEM_BOMB, MAP_ITEM::ITEM_ADD_TIME});
    GameFunc::PauseGame(PAUSE_TYPE::OPEN_MENU, true);
    // The requests reach the host only as frames are stepped, so the lists are read after this.
    w.world.StepFrames(2);
    // Fatal, because the entries are indexed next.
    ASSERT_EQ(gained.size(), 2u);
    EXPECT_EQ(gained[0].guidRole, "hero");
    EXPECT_EQ(gained[0].items, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_SHOE});
    EXPECT_EQ(gained[1].items, (std::vector<MAP_ITEM>{MAP_ITEM::ITEM_BOMB, MAP_ITEM::ITEM_ADD_TIME}));
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].pauseType, PAUSE_TYPE::OPEN_MENU);
    EXPECT_TRUE(pauses[0].bShowInterstitial);
}

TEST(OwnedRoles, UnlockByTheHighestStageReached) {
    TestWorld world;
    // Provides stage assets up to the last stage, in place before any stage is set.
    test::CampaignAssets campaign{AppConst::MAX_STAGE};
    UserDataMgr::Instance().SetCurrentStage(true, 10, "");
    // Going back to stage 3 must not take away what stage 10 unlocked.
    UserDataMgr::Instance().SetCurrentStage(true, 3, "");
    const std::vector<OwnRoleInfo> infos = OwnRoleInfoMgr::Instance().GetOwnRoleInfo();
    using R = ROLE_TYPE;
    // The order counts as well, since the result is compared position by position. Stage 10 is
    // short of the 20 that Bomber_Throw1 needs, so the two throwers stay locked.
    const std::vector<std::pair<R, bool>> expected = {{R::Bomber_Normal, true},
                                                      {R::Bomber_Normal2, true},
                                                      {R::Bomber_Normal3, true},
                                                      {R::Bomber_Throw1, false},
                                                      {R::Bomber_Throw1B, false}};
    // Equal sizes keep the index into the expected list valid in the loop.
    ASSERT_EQ(infos.size(), expected.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].roleType, expected[i].first) << i;
        EXPECT_EQ(infos[i].bOwn, expected[i].second) << EnumName(infos[i].roleType);
    }
    EXPECT_EQ(OwnRoleInfoMgr::Instance().GetOwnRoleLevel(R::Bomber_Throw1), 20);
    // Level 0 means owned from the start.
    EXPECT_EQ(OwnRoleInfoMgr::Instance().GetOwnRoleLevel(R::Bomber_Normal), 0);
}

}  // namespace
}  // namespace bg
