// The host steers the start menu, grants reward items and ends the game on this device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "core/MessageHelper.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "world/Game.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

using test::ServerWorld;

const std::string kWalker = ServerWorld::Kind("Role", R"("m_roleType": 51)");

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

class ClientMenuExitReward : public ::testing::Test {
protected:
    ClientMenuExitReward() {
        NetClient& client = *NetworkMgr::Instance().client();
        ClientMessage::Instance().RegisterMessage(client);
        ClientGameMessage::Instance().RegisterMessage(client);
        w.world.StepFrames(2);
        g_events.clear();
    }
    ~ClientMenuExitReward() override {
        CPlayerInfoMgr::Instance().ClearAll();
        ClientMessage::showStartMenu = nullptr;
    }

    void FromHost(int16_t msgType, const MessageBase& msg) {
        NetworkMgr::Instance().server().SendToAll(msgType, msg);
        w.world.StepFrames(1);
    }

    ServerWorld w;
};

TEST_F(ClientMenuExitReward, OnlyTheStartMenuIsOpenedAndClosedByTheHost) {
    std::vector<bool> shown;
    ClientMessage::showStartMenu = [&](bool isOpen) { shown.push_back(isOpen); };
    MsgCtrlDialog msg;
    msg.dialogName = "DlgStore";
    msg.isOpen = true;
    FromHost(MsgDefine::CtrlDialog, msg);
    msg.dialogName = "DlgStartMenu";
    FromHost(MsgDefine::CtrlDialog, msg);
    msg.isOpen = false;
    FromHost(MsgDefine::CtrlDialog, msg);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(ClientMenuExitReward, RewardItemsGoToTheRoleInOrderAndRefreshTheStore) {
    MessageHelper::AddListener(MessageName::UPDATE_STORE_ITEM_PRICE, MessageHandler<>(&OnPrice));
    MessageHelper::AddListener(MessageName::UPDATE_STORE_BUTTON, MessageHandler<>(&OnButton));
    MessageHelper::AddListener(MessageName::UPDATE_ITEM_AMOUNT, MessageHandler<>(&OnAmount));
    Role* role = w.Spawn(kWalker, {2, 2}, "walker");

    MsgGainRewardItem msg;
    msg.guidRole = "walker";
    FromHost(MsgDefine::GainRewardItem, msg);  // an empty list: nothing at all
    msg.guidRole = "nobody";
    msg.items = {MAP_ITEM::ITEM_PASS_WALL};
    FromHost(MsgDefine::GainRewardItem, msg);
    EXPECT_TRUE(g_events.empty());

    msg.guidRole = "walker";
    msg.items = {MAP_ITEM::ITEM_SHOE, MAP_ITEM::ITEM_PASS_WALL, MAP_ITEM::ITEM_SHOE};
    FromHost(MsgDefine::GainRewardItem, msg);
    EXPECT_EQ(role->CountItem(MAP_ITEM::ITEM_SHOE), 2);
    EXPECT_TRUE(role->HasItem(MAP_ITEM::ITEM_PASS_WALL));
    EXPECT_EQ(g_events, (std::vector<std::string>{"price", "button", "amount"}));
}

TEST_F(ClientMenuExitReward, ExitGameUnloadsTheGame) {
    MsgMapExtraInfo extra;
    extra.mapTime = 90;
    FromHost(MsgDefine::MapExtraInfo, extra);
    FromHost(MsgDefine::StartGame, MsgNone{});
    ASSERT_TRUE(Game::Instance()->isGameLoaded());
    ASSERT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
    w.Spawn(kWalker, {2, 2}, "walker");

    FromHost(MsgDefine::ExitGame, MsgNone{});
    EXPECT_FALSE(Game::Instance()->isGameLoaded());
    EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::NONE);
    EXPECT_EQ(RoleMgr::Instance().GetRole("walker"), nullptr);
    EXPECT_TRUE(RoleMgr::Instance().AllRole().empty());
}

}  // namespace
}  // namespace bg
