// The host steers the start menu, grants reward items and ends the game on this device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "core/MessageHelper.h"
#include "engine/Time.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgContinue.h"
#include "ui/DlgStartMenu.h"
#include "ui/DlgStore.h"
#include "ui/DlgWaiting.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

using test::ServerWorld;

// Both tests that need a role spawn it from this kind under the guid "walker", the name their
// messages or lookups use.
const std::string kWalker = ServerWorld::Kind("Role", R"("m_roleType": 51)");

// Listeners append here in the order they are called, so one comparison checks both the order and
// the number of refreshes. It lives outside the fixture because the listeners are plain functions
// with no object to write to.
std::vector<std::string> g_events;
void OnPrice() {
    g_events.push_back("price");
}
void OnButton() {
    g_events.push_back("button");
}
void OnAmount() {
    g_events.push_back("amount");
}

// Messages travel the real route: the server on this device sends them, and the local client
// receives them through the same handlers the game registers.
class ClientMenuExitReward : public ::testing::Test {
protected:
    // The member w is built before this body runs, which matters because client() is dereferenced
    // straight away. Events are cleared last, so nothing recorded during the two frames counts in
    // a test.
    ClientMenuExitReward() {
        NetClient& client = *NetworkMgr::Instance().client();
        ClientMessage::Instance().RegisterMessage(client);
        ClientGameMessage::Instance().RegisterMessage(client);
        w.world.StepFrames(2);
        g_events.clear();
    }
    // The player info manager is a singleton that outlives the fixture, so its entries would reach
    // the next test. This body runs before w is destroyed.
    ~ClientMenuExitReward() override { CPlayerInfoMgr::Instance().ClearAll(); }

    // Sends to the connected clients and then runs one frame, in which the local client handles
    // the message. Expectations can therefore follow the call directly. Messages without content
    // pass MsgNone.
    void FromHost(int16_t msgType, const MessageBase& msg) {
        NetworkMgr::Instance().server().SendToAll(msgType, msg);
        w.world.StepFrames(1);
    }

    ServerWorld w;
};

// The same message with isOpen true is sent for two dialogs. The store stays closed and the start
// menu opens, so it is the name that decides.
TEST_F(ClientMenuExitReward, OnlyTheStartMenuIsOpenedAndClosedByTheHost) {
    Canvas::Create("MainCanvas");
    UIManager& ui = UIManager::Instance();
    MsgCtrlDialog msg;
    msg.dialogName = "DlgStore";
    msg.isOpen = true;
    FromHost(MsgDefine::CtrlDialog, msg);
    EXPECT_FALSE(ui.GetDialog<DlgStore>());
    EXPECT_FALSE(ui.GetDialog<DlgStartMenu>());
    msg.dialogName = "DlgStartMenu";
    FromHost(MsgDefine::CtrlDialog, msg);
    EXPECT_TRUE(ui.GetDialog<DlgStartMenu>());
    msg.isOpen = false;
    FromHost(MsgDefine::CtrlDialog, msg);
    EXPECT_FALSE(ui.GetDialog<DlgStartMenu>());
}

// A reward for an unknown role must change nothing, and a reward for a known one must refresh the
// store once, however many items it carries.
TEST_F(ClientMenuExitReward, RewardItemsGoToTheRoleInOrderAndRefreshTheStore) {
    MessageHelper::AddListener(MessageName::UPDATE_STORE_ITEM_PRICE, MessageHandler<>(&OnPrice));
    MessageHelper::AddListener(MessageName::UPDATE_STORE_BUTTON, MessageHandler<>(&OnButton));
    MessageHelper::AddListener(MessageName::UPDATE_ITEM_AMOUNT, MessageHandler<>(&OnAmount));
    Role* role = w.Spawn(kWalker, {2, 2}, "walker");

    MsgGainRewardItem msg;
    msg.guidRole = "walker";
    FromHost(MsgDefine::GainRewardItem, msg);  // an empty list: nothing at all
    // This list is not empty, so the missing events can come only from the guid matching no role.
    msg.guidRole = "nobody";
    msg.items = {MAP_ITEM::ITEM_PASS_WALL};
    FromHost(MsgDefine::GainRewardItem, msg);
    EXPECT_TRUE(g_events.empty());

    msg.guidRole = "walker";
    // The shoe appears twice on purpose: duplicates add up, giving a count of 2, and are not
    // merged into one.
    msg.items = {MAP_ITEM::ITEM_SHOE, MAP_ITEM::ITEM_PASS_WALL, MAP_ITEM::ITEM_SHOE};
    FromHost(MsgDefine::GainRewardItem, msg);
    EXPECT_EQ(role->CountItem(MAP_ITEM::ITEM_SHOE), 2);
    EXPECT_TRUE(role->HasItem(MAP_ITEM::ITEM_PASS_WALL));
    // Three items produce three events, one of each kind and not three of each, so the refresh
    // runs per message and not per item.
    EXPECT_EQ(g_events, (std::vector<std::string>{"price", "button", "amount"}));
}

TEST_F(ClientMenuExitReward, ExitGameUnloadsTheGame) {
    MsgMapExtraInfo extra;
    extra.mapTime = 90;
    FromHost(MsgDefine::MapExtraInfo, extra);
    FromHost(MsgDefine::StartGame, MsgNone{});
    // Both states are asserted before leaving, otherwise the expectations after ExitGame could
    // pass on a game that had not started.
    ASSERT_TRUE(Game::Instance()->isGameLoaded());
    ASSERT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
    // A live role gives the unloading something to remove, so the empty role list at the end means
    // something.
    w.Spawn(kWalker, {2, 2}, "walker");

    FromHost(MsgDefine::ExitGame, MsgNone{});
    EXPECT_FALSE(Game::Instance()->isGameLoaded());
    EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::NONE);
    EXPECT_EQ(RoleMgr::Instance().GetRole("walker"), nullptr);
    EXPECT_TRUE(RoleMgr::Instance().AllRole().empty());
}

TEST_F(ClientMenuExitReward, AHeroMadeAgainIsTheOneThePadSteers) {
    // A created player becomes this device's hero when its guid equals this id. The id is global,
    // so the test clears it again at its end.
    GlobalData::HeroId = "hero";
    MsgCreatePlayer msg;
    msg.guid = "hero";
    msg.posGrid = {2, 2};
    msg.roleType = ROLE_TYPE::Bomber_Normal;
    FromHost(MsgDefine::CreatePlayer, msg);
    Role* first = RoleMgr::Instance().GetRole("hero");
    ASSERT_TRUE(first);
    EXPECT_EQ(Game::Instance()->hero(), first);

    MsgRoleGuid del;
    del.guid = "hero";
    FromHost(MsgDefine::DeleteRole, del);
    // The second hero starts in another column so that its position tells it from the first.
    // Comparing addresses would prove little, since memory can be reused.
    msg.posGrid = {4, 2};
    FromHost(MsgDefine::CreatePlayer, msg);
    Role* reborn = RoleMgr::Instance().GetRole("hero");
    ASSERT_TRUE(reborn);
    EXPECT_EQ(Game::Instance()->hero(), reborn);
    // A role stands in the middle of its cell, so column 4 gives x = 4 + 0.5 = 4.5, while the
    // first hero was made in column 2.
    EXPECT_FLOAT_EQ(Game::Instance()->hero()->transform().position().x, 4.5f) << "the new one, not the old";
    GlobalData::HeroId.clear();
}

// Both kinds of pause come from the host, yet they differ on screen: OPEN_MENU stops time without
// a panel, and WAIT_PLAYER adds the waiting panel.
TEST_F(ClientMenuExitReward, AnotherPlayersPauseShowsTheWaitingPanelUntilPlay) {
    Canvas::Create("MainCanvas");
    UIManager& ui = UIManager::Instance();
    MsgPause pause;
    pause.pauseType = PAUSE_TYPE::OPEN_MENU;
    FromHost(MsgDefine::Pause, pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(ui.GetDialog<DlgWaiting>()) << "the sender's own pause";

    pause.pauseType = PAUSE_TYPE::WAIT_PLAYER;
    FromHost(MsgDefine::Pause, pause);
    EXPECT_TRUE(ui.GetDialog<DlgWaiting>());
    // Opened by hand so that PLAY has a second dialog to close besides the waiting panel.
    ui.OpenDialog<DlgContinue>();

    pause.pauseType = PAUSE_TYPE::PLAY;
    FromHost(MsgDefine::Pause, pause);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ui.GetDialog<DlgWaiting>());
    EXPECT_FALSE(ui.GetDialog<DlgContinue>());
}

TEST_F(ClientMenuExitReward, ALostConnectionDuringPlayAsksBeforeLeaving) {
    Canvas::Create("MainCanvas");
    FromHost(MsgDefine::StartGame, MsgNone{});
    ASSERT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
    // The server goes away while the client is still playing, and the next frames let the client
    // notice the loss.
    NetworkMgr::Instance().server().Shutdown();
    w.world.StepFrames(3);
    EXPECT_TRUE(UIManager::Instance().GetMultiDialog<DlgConfirm>("DisconnectConfirm"));
}

}  // namespace
}  // namespace bg
