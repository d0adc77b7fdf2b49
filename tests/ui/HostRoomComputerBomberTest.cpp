// One person, one window, three computer bombers: the host's room seats them with Add computer
// (team and level chosen), their lines show their level and a remove button only the host's room
// has, and Start plays the versus match with them steering themselves; Watch only leaves the host
// without a bomber of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
#include "net/LanDiscovery.h"
#include "net/NetworkMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgHostRoom.h"
#include "ui/DlgInputField.h"
#include "ui/DlgLanGame.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// Brings up the game's networking on loopback and clicks through the dialogs to a versus room. The
// tests then work that room's own widgets while server and client run in one process. A click is
// followed by a few world frames before its effect is read from the room's lines, the computer
// bomber manager, the server or the roles. The room pointer is null when the host room did not
// open, so each test asserts it before use.
class HostRoomComputerBombers : public test::GameDialogFixture {
protected:
    // A versus room on stage 1, made as a player makes one, over the device's start-up host.
    HostRoomComputerBombers() {
        NetworkMgr& network = NetworkMgr::Instance();
        // The address and both ports are set before the networking is installed and the host
        // created, so that the start-up host already uses them.
        network.server().SetListenAddress("127.0.0.1");
        network.setServerPort(test::FreePorts(46500, 6));
        LanDiscovery::active()->settings().broadcastPort = test::FreePorts(47500);
        InstallGameNetworking();
        SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        Game::Instance();
        ConnectMgr::Instance().CreateHost();
        world.StepFrames(2);
        DlgLanGame* lan = UIManager::Instance().OpenDialog<DlgLanGame>();
        world.StepFrames(1);
        ClickOn(lan, "BtnCreateHost");
        // Fatal assertions cannot be used in a constructor, so a missing name dialog is passed
        // over here and the tests check room instead.
        if (auto* ask = UIManager::Instance().GetDialog<DlgInputField>()) {
            ask->SetText("Room");
            ask->OnBnOK();
        }
        world.StepFrames(3);
        ClickEntry(UIManager::Instance().GetDialog<DlgGameSelectMap>(), 1);
        world.StepFrames(3);
        room = UIManager::Instance().GetDialog<DlgHostRoom>();
    }
    ~HostRoomComputerBombers() override {
        // The client stops first, while its server is still there. Both belong to singletons that
        // outlast the fixture, so a server left running would reach into the next test.
        NetworkMgr::Instance().StopClient();
        NetworkMgr::Instance().StopServer();
    }

    // The dropdowns are set without firing their change handlers, and the button's click then uses
    // the values. Team is a zero-based option index, so 1 means TEAM2. The level is cast to an
    // index, so the order of BOT_LEVEL has to match the order of the options.
    void AddBot(int team, BOT_LEVEL level) {
        Widget<Dropdown>(room, "BotTeam")->SetValueWithoutNotify(team);
        Widget<Dropdown>(room, "BotLevel")->SetValueWithoutNotify(static_cast<int>(level));
        ClickOn(room, "BtnAddBot");
        world.StepFrames(3);
    }
    void Click(Selectable* widget) {
        ASSERT_NE(widget, nullptr);
        // Sends a pointer click to the middle of the widget: corners (100, 40) and (140, 60) give
        // (120, 50).
        const auto corners = RectTransformUtility::ScreenCorners(*widget->GetComponent<RectTransform>());
        input.Click((corners[0] + corners[2]) * 0.5f);
        world.StepFrames(3);
    }

    DlgHostRoom* room = nullptr;
    ComputerBomberMgr& bots = ComputerBomberMgr::Instance();
};

TEST_F(HostRoomComputerBombers, ThreeComputerBombersSeatedInTheRoomPlayTheMatchAgainstTheHost) {
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->isHost());
    ASSERT_EQ(GlobalData::gameMode, GAME_MODE::VERSUS);
    AddBot(1, BOT_LEVEL::HARD);
    AddBot(2, BOT_LEVEL::EASY);
    AddBot(3, BOT_LEVEL::NORMAL);
    AddBot(3, BOT_LEVEL::NORMAL);  // every seat is taken
    EXPECT_EQ(Widget<Dropdown>(room, "BotTeam")->value(), 0)
        << "each seated one moves the choice to the next team";
    ASSERT_EQ(bots.All().size(), 3u);
    // The host's own line plus three computer bombers.
    EXPECT_EQ(room->lineCount(), 4) << "one line per player, none left of the start-up host's";
    // The list keeps the order of seating, so entry 0 is the HARD one and entry 1 the EASY one.
    const std::string hard = bots.All()[0];
    ListItemPlayerInfo* hardLine = room->FindLine(hard);
    ASSERT_NE(hardLine, nullptr);
    EXPECT_NE(hardLine->info().userName.find("Hard"), std::string::npos) << hardLine->info().userName;
    EXPECT_NE(room->FindLine(bots.All()[1])->info().userName.find("Easy"), std::string::npos);
    EXPECT_EQ(hardLine->teamInfo().team, TEAM::TEAM2);
    EXPECT_TRUE(hardLine->btnRemove()->gameObject().activeInHierarchy());
    EXPECT_FALSE(room->FindLine(GlobalData::HeroId)->btnRemove()->gameObject().activeInHierarchy())
        << "a person is never removed from the room";

    // Removing the third bomber takes the list from 3 to 2 and the lines from 4 to 3. The freed
    // seat must then take a new one.
    Click(room->FindLine(bots.All()[2])->btnRemove());
    EXPECT_EQ(bots.All().size(), 2u);
    EXPECT_EQ(room->lineCount(), 3);
    AddBot(3, BOT_LEVEL::NORMAL);
    ASSERT_EQ(bots.All().size(), 3u);

    ClickOn(room, "BtnStart");
    world.StepFrames(5);
    ASSERT_EQ(GameServer::Instance()->gameState(), GAME_STATE::PLAYING);
    ASSERT_NE(RoleMgr::Instance().GetHero(), nullptr) << "the host plays its own bomber";
    // Filled in the order of bots.All(), so that the loop after the wait can pair both by index.
    std::vector<Vector2> starts;
    for (const std::string& guid : bots.All()) {
        Role* role = RoleMgr::Instance().GetRole(guid);
        ASSERT_NE(role, nullptr);
        starts.push_back(role->posGrid());
    }
    world.Step(6.0);
    int moved = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const Role* role = RoleMgr::Instance().GetRole(bots.All()[i]);
        // Adds 1 when the role still exists and stands in another cell than at the start. A role
        // that is gone, or is back in its first cell, adds 0.
        moved += role && !(role->posGrid() == starts[i]);
    }
    EXPECT_EQ(moved, 3) << "each computer bomber steers itself";
}

TEST_F(HostRoomComputerBombers, WatchOnlyLeavesTheHostWithoutABomberOfItsOwn) {
    ASSERT_NE(room, nullptr);
    AddBot(1, BOT_LEVEL::NORMAL);
    AddBot(2, BOT_LEVEL::NORMAL);
    ClickOn(room, "ToggleWatch");
    world.StepFrames(3);
    CTeamInfo own;
    // A watching host keeps its team entry; what changes is the team in it, which becomes NONE.
    ASSERT_TRUE(CPlayerInfoMgr::Instance().GetTeamInfo(GlobalData::HeroId, own));
    EXPECT_EQ(own.team, TEAM::NONE);
    EXPECT_TRUE(Widget<Toggle>(room, "ToggleWatch")->isOn());

    ClickOn(room, "BtnStart");
    world.StepFrames(5);
    ASSERT_EQ(GameServer::Instance()->gameState(), GAME_STATE::PLAYING);
    // No hero exists for the host although the match is running, while the computer bombers below
    // do have roles.
    EXPECT_EQ(RoleMgr::Instance().GetHero(), nullptr);
    for (const std::string& guid : bots.All())
        EXPECT_NE(RoleMgr::Instance().GetRole(guid), nullptr);
}

}  // namespace
}  // namespace bg
