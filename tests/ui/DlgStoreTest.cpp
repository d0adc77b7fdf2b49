// The store: the item chosen last is chosen again, Buy follows the purse and the price, a purchase
// asks the host for the item, and the video pays the store's gold.
#include <gtest/gtest.h>

#include "EconomyDialogWorld.h"
#include "ads/ADManager.h"
#include "ads/DummyADPlugin.h"
#include "engine/platform/Prefs.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

class DlgStoreTest : public test::EconomyDialogTest {
protected:
    // May return null, which the tests check themselves. The frame lets the layout settle before
    // widgets are clicked.
    DlgStore* Open() {
        DlgStore* store = UIManager::Instance().OpenDialog<DlgStore>();
        w.world.StepFrames(1);  // laid out
        return store;
    }
    Button* Buy(DlgStore* store) { return Widget<Button>(store, "BtnBuy"); }
    // An ASSERT inside a helper leaves only the helper. If the entry is missing, the failure is
    // recorded and the calling test goes on without a selection.
    void Select(DlgStore* store, MAP_ITEM item) {
        ListStoreItem* entry = store->GetListItem(item);
        ASSERT_NE(entry, nullptr) << EnumName(item);
        ClickOn(entry);
    }
};

TEST_F(DlgStoreTest, ListsTheItemsForSaleInOrderWithTheirIcons) {
    SpawnHero();
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    const Transform* content = store->GetTransformByInfo("Content");
    ASSERT_NE(content, nullptr);
    // Fatal on purpose: the loop indexes the children by the item list, so a shorter list would be
    // read past its end.
    ASSERT_EQ(content->children().size(), DlgStore::StoreItems().size());
    for (size_t i = 0; i < DlgStore::StoreItems().size(); ++i) {
        const MAP_ITEM item = DlgStore::StoreItems()[i];
        SCOPED_TRACE(EnumName(item));
        const auto* entry = content->children()[i]->gameObject().GetComponent<ListStoreItem>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->item(), item);
        const Transform* icon = entry->transform().Find("Icon");
        ASSERT_NE(icon, nullptr);
        // Checked before the comparison below, because two missing sprites would be equal and
        // pass.
        EXPECT_NE(icon->gameObject().GetComponent<Image>()->sprite(), nullptr);
        EXPECT_EQ(icon->gameObject().GetComponent<Image>()->sprite(),
                  RoleSprite::Instance().GetMapItemSprite(item));
    }
}

TEST_F(DlgStoreTest, ReopeningSelectsTheItemChosenTheLastTime) {
    SpawnHero();
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    // The last choice is kept in the static DlgStore::s_lastSelectItem, so this expects that no
    // choice is left over from before the test.
    EXPECT_EQ(store->selectItem(), MAP_ITEM::ITEM_BOMB) << "the first time";
    Select(store, MAP_ITEM::ITEM_SHOE);
    EXPECT_EQ(store->selectItem(), MAP_ITEM::ITEM_SHOE);
    EXPECT_EQ(TextOf(store, "Desc"), "Speed up the movement.");
    UIManager::Instance().CloseDialog<DlgStore>();
    w.world.StepFrames(1);

    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->selectItem(), MAP_ITEM::ITEM_SHOE);
    // Checks both sides: the shoe's toggle is on and the toggle of every other item for sale is
    // off.
    for (MAP_ITEM item : DlgStore::StoreItems())
        EXPECT_EQ(store->GetListItem(item)->toggle()->isOn(), item == MAP_ITEM::ITEM_SHOE) << EnumName(item);
    // Nothing has been clicked since reopening, so the price and description must be filled in
    // from the restored choice.
    EXPECT_EQ(TextOf(store, "Price"), "50");
    EXPECT_EQ(TextOf(store, "Desc"), "Speed up the movement.");
}

struct PurseCase {
    int gold;
    bool buyable;
};

// DlgStoreTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DlgStoreBuyTest : public DlgStoreTest, public ::testing::WithParamInterface<PurseCase> {};

TEST_P(DlgStoreBuyTest, BuyFollowsThePurseAgainstThePriceOfTheSelectedItem) {
    SpawnHero();
    // Capture starts before the purchase and gives a reference to a list that fills as messages
    // arrive, so the same variable is read after the click.
    const auto& gained = inbox.Capture<MsgGainRewardItem>(MsgDefine::GainRewardItem);
    UserDataMgr::Instance().setGoldAmount(GetParam().gold);
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    Select(store, MAP_ITEM::ITEM_PASS_WALL);
    EXPECT_EQ(TextOf(store, "Price"), "200");
    EXPECT_EQ(Buy(store)->interactable(), GetParam().buyable);

    // The click is made in every row, also when Buy is disabled, to show that a disabled button
    // spends nothing and sends nothing.
    ClickOn(Buy(store));
    // The purchase asks for the item by message, so frames are run before the inbox is read.
    w.world.StepFrames(2);
    if (!GetParam().buyable) {
        EXPECT_EQ(UserDataMgr::Instance().goldAmount(), GetParam().gold) << "a disabled Buy does nothing";
        EXPECT_TRUE(gained.empty());
        return;
    }
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), GetParam().gold - 200);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].guidRole, GlobalData::HeroId);
    EXPECT_EQ(gained[0].items, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_PASS_WALL});
    EXPECT_EQ(TextOf(store, "Price"), "200") << "prices stay the same";
    EXPECT_EQ(TextOf(store, "Gold"), std::to_string(GetParam().gold - 200));
    // Holds because every buyable row has less than 400 gold: 200 leaves 0 and 399 leaves 199,
    // both under the price of 200. A richer row would need another expectation.
    EXPECT_FALSE(Buy(store)->interactable()) << "the rest of the purse is below the price";
    EXPECT_NE(Analytics().find("BuyItemPassWall"), std::string::npos);
}

// The rows sit on the edges: one coin short, exactly the price, and the largest purse that pays
// for one item but not for two.
INSTANTIATE_TEST_SUITE_P(Purses, DlgStoreBuyTest,
                         ::testing::Values(PurseCase{199, false}, PurseCase{200, true},
                                           PurseCase{399, true}));

TEST_F(DlgStoreTest, TheHostsGrantRefreshesPriceAndButtons) {
    Role* hero = SpawnHero();
    UserDataMgr::Instance().setGoldAmount(60);
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    Select(store, MAP_ITEM::ITEM_SHOE);
    // 60 gold covers the shoe's price of 50, so Buy starts enabled and the later change to
    // disabled means something.
    ASSERT_TRUE(Buy(store)->interactable());
    // The purse changed behind the store's back (no gold event), then the host grants a shoe.
    Prefs::SetInt(UserDataMgr::KeyGoldAmount, 10);
    // The store gets no gold event, so it must read the purse again when the grant arrives: 10 is
    // below 50 and Buy turns off. The same call must also give the item to the hero's role.
    Game::Instance()->OnGainRewardItem(GlobalData::HeroId, {MAP_ITEM::ITEM_SHOE});
    EXPECT_TRUE(hero->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_EQ(TextOf(store, "Price"), "50") << "one more shoe costs the same";
    EXPECT_FALSE(Buy(store)->interactable());
}

TEST_F(DlgStoreTest, WithoutTheHeroRoleNothingIsSoldAndThePlainPriceShows) {
    // 1000 gold is far above the price of 100, so only the absent hero can be the reason that Buy
    // is disabled.
    UserDataMgr::Instance().setGoldAmount(1000);
    const auto& gained = inbox.Capture<MsgGainRewardItem>(MsgDefine::GainRewardItem);
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    Select(store, MAP_ITEM::ITEM_ADD_TIME);
    EXPECT_EQ(TextOf(store, "Price"), "100");
    EXPECT_FALSE(Buy(store)->interactable());
    // Calls the handler past the disabled button: it must refuse on its own, without taking gold
    // or sending a request.
    store->OnBnBuy();
    w.world.StepFrames(2);
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 1000);
    EXPECT_TRUE(gained.empty());
}

TEST_F(DlgStoreTest, TheVideoButtonWaitsForAVideoAndThenPaysTheStoreGold) {
    SpawnHero();
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    Button* video = Widget<Button>(store, "BtnVideo");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(TextOf(store, "Panel/BtnVideo/Label"), "get 200 coins");
    EXPECT_FALSE(video->interactable()) << "no video is loaded";
    // This button answers a click even while disabled: it opens the loading tip and pays nothing.
    ClickOn(video);
    EXPECT_NE(UIManager::Instance().GetMultiDialog<DlgConfirm>("RewardVideoLoadingTip"), nullptr)
        << "the disabled button says why";
    EXPECT_EQ(GlobalData::rewardGold, 0);
    // The tip is closed so that it cannot stand in the way of the second click on the same button.
    UIManager::Instance().CloseMultiDialog("RewardVideoLoadingTip");

    // The ad plugin is added only now, so the first half of the test runs without any source of
    // videos. The open store must then enable its button without being reopened.
    ADManager::Instance()->AddADPlugin(&DummyADPlugin::Instance());
    ADManager::Instance()->StartRequestAD();
    w.world.Step(1.2);  // the stand-in reports its video loaded
    EXPECT_TRUE(video->interactable());
    ClickOn(video);
    // The reward is checked in GlobalData::rewardGold, not in the purse.
    EXPECT_EQ(GlobalData::rewardGold, DlgStore::COINS_WATCH_VIDEO);
    EXPECT_NE(Analytics().find("GetStoreCoin"), std::string::npos);
}

TEST_F(DlgStoreTest, CloseResumesTheMatch) {
    SpawnHero();
    // Capturing begins before the store opens, so the count of one below also shows that opening
    // it this way sends no pause message of its own.
    const auto& pauses = inbox.Capture<MsgPause>(MsgDefine::Pause);
    DlgStore* store = Open();
    ASSERT_NE(store, nullptr);
    ClickOn(Widget<Button>(store, "BtnClose"));
    w.world.StepFrames(2);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStore>(), nullptr);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].pauseType, PAUSE_TYPE::PLAY);
    EXPECT_FALSE(pauses[0].bShowInterstitial);
}

}  // namespace
}  // namespace bg
