// The LAN dialog and the room: the port field, the list of rooms heard with its silence time-out, a
// line's Join, creating a room on a host of this device on a stage chosen in the map list, and the
// room's lines, editable only on the
// local player's own.
#include <gtest/gtest.h>

#include <string>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "core/MessageHelper.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
#include "net/LanDiscovery.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "progress/UserDataMgr.h"
#include "server/NetworkSetup.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgHostRoom.h"
#include "ui/DlgInputField.h"
#include "ui/DlgLanGame.h"
#include "ui/DlgStartMenu.h"
#include "ui/ListItemLocalServer.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// Drives the LAN dialog through its widgets and through the singletons behind it, such as
// NetworkMgr, LanDiscovery and CPlayerInfoMgr, together with the GlobalData fields. The
// constructor sets address and ports before it opens the dialog; the tests then click, feed in
// announcements or messages by hand, step the world and read back both widgets and shared state.
// That state lives beyond one test, so the destructor unloads the game, stops the connection and
// clears the player records. Tests that create a room share AskNameThenOpenList, which walks from
// the create button through the name to the map list.
class DlgLanGameTest : public test::GameDialogFixture {
protected:
    DlgLanGameTest() {
        NetworkMgr& network = NetworkMgr::Instance();
        // The loopback address keeps the hosts these tests start reachable from this device only.
        network.server().SetListenAddress("127.0.0.1");
        // The port comes from a helper and may differ between runs, so the port test reads the
        // current one back instead of expecting a literal.
        network.setServerPort(test::FreePorts(46000, 6));
        LanDiscovery::active()->settings().broadcastPort = test::FreePorts(47000);
        Game::Instance();
        dlg = UIManager::Instance().OpenDialog<DlgLanGame>();
        world.StepFrames(1);
    }
    ~DlgLanGameTest() override { ConnectMgrStop(); }
    static void ConnectMgrStop() {
        // As the game leaves a match and stops its host: no role or player record outlives the test.
        Game::Instance()->UnloadGame();
        ConnectMgr::Instance().StopConnect();
        CPlayerInfoMgr::Instance().ClearAll();
    }
    // Create room, the name given, leads to the map list on its stage tab; no room opens yet.
    DlgGameSelectMap* AskNameThenOpenList(const std::string& name) {
        ClickOn(dlg, "BtnCreateHost");
        auto* ask = UIManager::Instance().GetDialog<DlgInputField>();
        EXPECT_NE(ask, nullptr) << "the room's name is asked first";
        // A function that returns a value cannot use ASSERT, and EXPECT does not leave it, so null
        // is handed back and the callers ASSERT on the result.
        if (!ask) return nullptr;
        ask->SetText(name);
        // The handler is called directly rather than through a click; the map list is looked up
        // only after a few frames, so it need not be open the moment this returns.
        ask->OnBnOK();
        world.StepFrames(3);
        auto* list = UIManager::Instance().GetDialog<DlgGameSelectMap>();
        EXPECT_NE(list, nullptr) << "then its map";
        if (!list) return nullptr;
        EXPECT_TRUE(list->isStageTab());
        EXPECT_FALSE(GlobalData::isSinglePlayer);
        EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHostRoom>());
        EXPECT_FALSE(LanDiscovery::active()->isServer());
        return list;
    }
    int ShownRooms() {
        int n = 0;
        // Adds each activeSelf as 0 or 1, so a child of ServerList that is present but switched
        // off is not counted as a room.
        for (Transform* child : Widget<RectTransform>(dlg, "ServerList")->transform().children())
            n += child->gameObject().activeSelf();
        return n;
    }

    DlgLanGame* dlg = nullptr;
};

TEST_F(DlgLanGameTest, ThePortFieldTakesANumberAndRestoresThePortForAnythingElse) {
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(GlobalData::isSinglePlayer);
    EXPECT_EQ(NetworkMgr::Instance().maxConnections(), DlgLanGame::MAX_GUESTS);
    auto* port = Widget<InputField>(dlg, "InputPort");
    const std::string current = std::to_string(NetworkMgr::Instance().serverPort());
    EXPECT_EQ(port->text(), current);
    // "77x" begins with a number, so a parser that stops at the first other character would take
    // it as 77; "0", "70000" and "-5" are whole numbers outside the usable ports 1 to 65535.
    for (const std::string bad : {"abc", "", "77x", "0", "70000", "-5"}) {
        // The bad text is put in silently and the handler then called by hand, so the restored
        // text seen below can only be the handler's work.
        port->SetTextWithoutNotify(bad);
        dlg->OnEditServerPort(bad);
        EXPECT_EQ(port->text(), current) << bad;
        EXPECT_EQ(std::to_string(NetworkMgr::Instance().serverPort()), current) << bad;
    }
    dlg->OnEditServerPort("7790");
    EXPECT_EQ(NetworkMgr::Instance().serverPort(), 7790);
}

// Rooms are told apart by sender address, and the silence is measured in stepped world time, so
// announcements are passed in directly and no real broadcast is awaited.
TEST_F(DlgLanGameTest, RoomsHeardAreListedUntilSilentForFiveIntervalsAndJoinStopsTheSearch) {
    EXPECT_FLOAT_EQ(dlg->broadcastTimeout(), 5.0f);
    EXPECT_TRUE(Shown(dlg, "NoServer"));
    LanDiscovery* discovery = LanDiscovery::active();
    ClickOn(dlg, "BtnSearch");
    EXPECT_TRUE(discovery->isClient());

    // An announcement carries the port and the name, each closed by #END; the address is not in
    // the text but comes with it as the sender.
    discovery->OnReceivedBroadcast("127.0.0.2", "ServerPort:7778#ENDServerName:Room#END");
    discovery->OnReceivedBroadcast("127.0.0.3", "ServerPort:7781#ENDServerName:Other#END");
    // Without a sender address there is nothing to join, so this one must add no line.
    discovery->OnReceivedBroadcast("", "ServerPort:7779#ENDServerName:Nowhere#END");
    // The same address as the first announcement with another port and name: it must neither add a
    // line nor rewrite the existing one. Four announcements thus leave two lines.
    discovery->OnReceivedBroadcast("127.0.0.2", "ServerPort:7790#ENDServerName:Renamed#END");
    world.StepFrames(1);
    EXPECT_EQ(ShownRooms(), 2);
    EXPECT_FALSE(Shown(dlg, "NoServer"));
    EXPECT_EQ(TextOf(dlg, "Name"), "Room") << "the first line keeps the first announcement";

    // 127.0.0.3 keeps announcing; 127.0.0.2 falls silent and goes after five seconds.
    for (int second = 1; second <= 6; ++second) {
        world.Step(1.0);
        discovery->OnReceivedBroadcast("127.0.0.3", "ServerPort:7781#ENDServerName:Other#END");
    }
    world.StepFrames(2);
    ASSERT_EQ(ShownRooms(), 1);
    // The remaining room is now the first one found by name, where "Room" stood before.
    EXPECT_EQ(TextOf(dlg, "Name"), "Other");
    EXPECT_EQ(TextOf(dlg, "Port"), "7781");

    LanServerInfo joined;
    // Records what the Join button hands over, so the address, port and name can be compared as
    // one value.
    dlg->cbBtnJoinServer +=
        Delegate<void(const LanServerInfo&)>::Lambda([&](const LanServerInfo& i) { joined = i; });
    // The dialog's own handler is taken off, so the click does not go on to a real connection. An
    // equal delegate built from the same object and method is enough to remove it.
    dlg->cbBtnJoinServer -= Delegate<void(const LanServerInfo&)>(dlg, &DlgLanGame::JoinServer);
    ClickOn(dlg, "BtnJoin");
    EXPECT_EQ(joined, (LanServerInfo{"127.0.0.3", 7781, "Other"}));
    // The search has ended although JoinServer was detached, so stopping it does not depend on
    // that handler.
    EXPECT_FALSE(discovery->isClient());
}

TEST_F(DlgLanGameTest, CreatingARoomHostsItOnTheStageChosenOpenAnnouncesItAndLeavingClosesItForTheOwnHost) {
    InstallGameNetworking();
    UserDataMgr::Instance().UnlockStage(2);
    // Starts from a stage other than the one picked below, so the 2 expected later can only come
    // from the choice.
    GlobalData::selectStage = 1;
    DlgGameSelectMap* list = AskNameThenOpenList("Room");
    ASSERT_NE(list, nullptr);
    // Stage 3 is still locked, as only stage 2 was unlocked. The handler is called directly, so
    // the refusal is tested in the handler itself and not just in the state of the list entry.
    list->OnSelectMap(3);
    world.StepFrames(3);
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgGameSelectMap>()) << "a locked stage is no choice";
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHostRoom>());
    ClickEntry(list, 2);
    world.StepFrames(3);

    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameSelectMap>());
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgLanGame>());
    EXPECT_TRUE(GlobalData::isSelectStage);
    EXPECT_EQ(GlobalData::selectStage, 2);
    DlgHostRoom* room = UIManager::Instance().GetDialog<DlgHostRoom>();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isHost());
    EXPECT_TRUE(Shown(room, "BtnStart"));
    // Hosting, being open to remote players and announcing are three separate states; an open room
    // needs all of them, and after leaving only the first may remain.
    EXPECT_TRUE(NetworkFunc::IsHost());
    EXPECT_TRUE(NetworkMgr::Instance().isOpenToRemotePlayers());
    EXPECT_TRUE(LanDiscovery::active()->isServer());
    EXPECT_EQ(NetworkMgr::Instance().serverName(), "Room");
    // The host's line is looked up by this id, so an empty one would make the lookup below
    // meaningless.
    ASSERT_FALSE(GlobalData::HeroId.empty());
    ListItemPlayerInfo* own = room->FindLine(GlobalData::HeroId);
    ASSERT_NE(own, nullptr) << "the host's own line";
    EXPECT_EQ(room->lineCount(), 1);

    ClickOn(room, "BtnBack");
    world.StepFrames(3);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHostRoom>());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgLanGame>());
    EXPECT_FALSE(LanDiscovery::active()->isServer());
    EXPECT_TRUE(NetworkFunc::IsHost()) << "this device hosts its own game again";
    EXPECT_FALSE(NetworkMgr::Instance().isOpenToRemotePlayers());

    // The dialog is fetched again because the one held in dlg was closed when the room opened.
    ClickOn(UIManager::Instance().GetDialog<DlgLanGame>(), "BtnBack");
    EXPECT_TRUE(GlobalData::isSinglePlayer);
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>());
}

TEST_F(DlgLanGameTest, BackFromTheMapListOpensNoRoomAndAnotherTryPlaysTheStageChosen) {
    InstallGameNetworking();
    UserDataMgr::Instance().UnlockStage(2);
    DlgGameSelectMap* list = AskNameThenOpenList("Room");
    ASSERT_NE(list, nullptr);
    ClickOn(list, "BtnBack");
    world.StepFrames(3);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameSelectMap>());
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHostRoom>());
    // The same object as before: giving up in the map list leaves the LAN dialog in place, which
    // is why dlg can be clicked again below.
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgLanGame>(), dlg) << "back in the LAN dialog";
    EXPECT_FALSE(LanDiscovery::active()->isServer());

    // Another name than the first time, so the server name checked below tells the second try from
    // the abandoned one.
    list = AskNameThenOpenList("Again");
    ASSERT_NE(list, nullptr);
    ClickEntry(list, 2);
    world.StepFrames(10);
    DlgHostRoom* room = UIManager::Instance().GetDialog<DlgHostRoom>();
    ASSERT_NE(room, nullptr);
    // If the abandoned try had left its own reaction to a chosen map behind, this choice would be
    // handled twice.
    EXPECT_EQ(room->lineCount(), 1) << "one room, opened once";
    EXPECT_EQ(NetworkMgr::Instance().serverName(), "Again");
    ClickOn(room, "BtnStart");
    world.StepFrames(10);
    EXPECT_TRUE(Game::Instance()->isGameLoaded());
    // The map is a campaign stage, yet the mode is VERSUS: a room takes its map from the stages
    // without taking over their mode.
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadStage, 2);
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::VERSUS);
}

TEST_F(DlgLanGameTest, OnlyTheLocalPlayersLineIsEditableAndItsTeamOnlyInVersus) {
    // Both modes run through the same steps, so the clean-up at the end of the body must leave no
    // dialog or player record for the second round.
    for (const GAME_MODE mode : {GAME_MODE::VERSUS, GAME_MODE::STAGE}) {
        SCOPED_TRACE(EnumName(mode));
        GlobalData::gameMode = mode;
        // This id decides which line counts as the local player's, so it is set before the room
        // opens and before anyone enters.
        GlobalData::HeroId = "me";
        DlgHostRoom* room = UIManager::Instance().OpenDialog<DlgHostRoom>();
        ASSERT_NE(room, nullptr);
        room->SetHostMode(false);
        EXPECT_FALSE(Shown(room, "BtnStart")) << "a guest cannot start";
        for (const char* guid : {"host", "me"}) {
            MsgPlayerInfo enter;
            enter.guid = guid;
            enter.userName = std::string("name of ") + guid;
            // The record is stored before the message goes out, so a listener that looks the
            // player up while handling it finds the entry. The team change below keeps the same
            // order.
            CPlayerInfoMgr::Instance().AddPlayerInfo({enter.guid, enter.userName});
            MessageHelper::Broadcast(MessageName::PLAYER_ENTER, enter);
        }
        CPlayerInfoMgr::Instance().UpdateTeamInfo(
            {"host", TEAM::TEAM2, ROLE_TYPE::Bomber_Normal, COLOR_TYPE::COLOR_3});
        MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, std::string("host"));
        ListItemPlayerInfo* host = room->FindLine("host");
        ListItemPlayerInfo* me = room->FindLine("me");
        ASSERT_TRUE(host && me);
        EXPECT_EQ(room->lineCount(), 2);
        // The three are joined with "or" under EXPECT_FALSE, so a single editable dropdown on the
        // other player's line fails the check.
        EXPECT_FALSE(host->selectTeam()->interactable() || host->selectColor()->interactable() ||
                     host->selectRole()->interactable());
        // Dropdown values count from 0: TEAM2 is entry 1, and COLOR_3 further down is entry 2.
        EXPECT_EQ(host->selectTeam()->value(), 1);
        const SceneObject* caption = FindWidget(host->selectTeam()->gameObject(), "Label");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetComponent<Text>()->text(), "\u25A0 Team 2")
            << "the team's shape, not only its name";
        EXPECT_EQ(host->selectColor()->value(), 2);
        // The only difference between the two rounds: the own team can be changed in VERSUS and is
        // locked in STAGE, while colour and role stay open in both.
        EXPECT_EQ(me->selectTeam()->interactable(), mode == GAME_MODE::VERSUS);
        EXPECT_TRUE(me->selectColor()->interactable() && me->selectRole()->interactable());

        MsgRoleGuid leave;
        leave.guid = "host";
        // The test removes only the line's player by message and does not touch the record itself,
        // so the room has to react to the message.
        MessageHelper::Broadcast(MessageName::PLAYER_LEAVE, leave);
        EXPECT_EQ(room->FindLine("host"), nullptr);
        // The room is closed and a frame is run before the records are cleared, so the next round
        // opens it afresh with no players listed.
        UIManager::Instance().CloseDialog<DlgHostRoom>();
        world.StepFrames(1);
        CPlayerInfoMgr::Instance().ClearAll();
    }
}

}  // namespace
}  // namespace bg
