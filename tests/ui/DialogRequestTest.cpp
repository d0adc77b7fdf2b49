// What the match dialogs ask of the host: pause kinds from the status bar, resuming from the menu
// and the continue panel, and the way back to the start menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "map/GameMode.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "ui/DlgContinue.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

// Runs a listening server and a local client in one process, so that a click in a dialog becomes a
// message whose handler here writes it down as text. The constructor wires up the handlers; the
// tests then open dialogs, click, step frames and compare the logs. Whole vectors are compared, so
// an extra, repeated or misplaced message fails a test just as a lacking one does.
class DialogRequestTest : public test::GameDialogFixture {
protected:
    DialogRequestTest() {
        NetworkMgr& network = NetworkMgr::Instance();
        network.server().SetListenAddress("127.0.0.1");
        // EXPECT instead of ASSERT, because the fatal macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(network.server().Listen(test::FreePorts(27900)));
        EXPECT_TRUE(network.StartupLocalClient());
        // A pause of kind OPEN_MENU with the interstitial flag is logged as "OPEN_MENU+ad",
        // without the flag as "OPEN_MENU".
        Record<MsgPause>(MsgDefine::Pause, [this](const MsgPause& m) {
            pauses.push_back(EnumName(m.pauseType) + (m.bShowInterstitial ? "+ad" : ""));
        });
        Record<MsgCtrlDialog>(MsgDefine::CtrlDialog, [this](const MsgCtrlDialog& m) {
            requests.push_back("CtrlDialog " + m.dialogName + (m.isOpen ? " open" : " close"));
        });
        for (int16_t type : std::initializer_list<int16_t>{MsgDefine::ExitGame, MsgDefine::LoadGame})
            NetworkMgr::Instance().server().RegisterHandler(
                type, [this, type](NetMessage&) { requests.push_back(std::string(MsgDefine::Name(type))); });
        world.StepFrames(2);
    }
    // The manager is a singleton and its handlers hold this, so both ends are stopped while the
    // logs still exist.
    ~DialogRequestTest() override {
        NetworkMgr::Instance().StopClient();
        NetworkMgr::Instance().StopServer();
    }
    // Nothing ties T to the message number: the caller must pass the record that this type
    // carries. The callback is copied into the handler, which outlives this call.
    template <typename T, typename F>
    void Record(int16_t type, F onMessage) {
        NetworkMgr::Instance().server().RegisterHandler(
            type, [onMessage](NetMessage& netMsg) { onMessage(netMsg.ReadMessage<T>()); });
    }

    std::vector<std::string> pauses;
    std::vector<std::string> requests;
};

TEST_F(DialogRequestTest, TheStatusBarPausesForTheMenuAndTheVideoAndTheyResumeWithoutAnAd) {
    ads.videoReady = true;
    DlgStatusBar* bar = UIManager::Instance().OpenDialog<DlgStatusBar>();
    ASSERT_NE(bar, nullptr);
    world.StepFrames(1);
    ClickOn(bar, "BtnMenu");
    ClickOn(UIManager::Instance().GetDialog<DlgMenu>(), "BtnContinue");
    ClickOn(bar, "BtnAwardItem");
    ClickOn(UIManager::Instance().GetDialog<DlgContinue>(), "BtnContinue");
    world.StepFrames(2);
    EXPECT_EQ(pauses, (std::vector<std::string>{"OPEN_MENU+ad", "PLAY", "WATCH_AD+ad", "PLAY"}));
}

TEST_F(DialogRequestTest, MainMenuOutsideAMatchOpensTheStartMenuEverywhereAndLoadsTheLastMap) {
    DlgMenu* menu = UIManager::Instance().OpenDialog<DlgMenu>();
    ASSERT_NE(menu, nullptr);
    world.StepFrames(1);
    ClickOn(menu, "BtnMainMenu");
    world.StepFrames(3);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgMenu>(), nullptr);
    // The order counts too: the dialog request goes out before the load. ExitGame is also
    // recorded, so its absence is really checked.
    EXPECT_EQ(requests, (std::vector<std::string>{"CtrlDialog DlgStartMenu open", "LoadGame"}))
        << "no match runs, so there is none to leave";
}

}  // namespace
}  // namespace bg
