// The client game controller: its requests to the host, the clock it shows, the game-over flow,
// gold from items, video rewards and the game pad's hold on the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "ads/ADManager.h"
#include "ads/IADPlugin.h"
#include "core/AppConst.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "input/DlgJoystick.h"
#include "net/CPlayerInfoMgr.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/UserScoreMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleAnimation.h"
#include "world/WinBurst.h"

namespace bg {
namespace {

using test::ServerWorld;

const std::string kWalker = ServerWorld::Kind("Role", R"("m_roleType": 51)");

// An ad network that always has an interstitial and counts the ones shown.
class CountingAds final : public IADPlugin {
public:
    // An ad is always on offer, so whether one is shown depends only on the rules under test, not
    // on the network.
    bool isInterstitialReady() const override { return true; }
    bool isRewardVideoReady() const override { return false; }
    void StartRequestAD() override {}
    void StopRequestAD() override {}
    void ShowInterstitialAD() override { ++interstitials; }
    void ShowRewardVideo() override {}
    void SetEnable(bool) override {}
    AD_TYPE GetADType() const override { return AD_TYPE::ADMOB; }
    int interstitials = 0;
};

// The device under test is host and client at once. A call on `game` becomes a message to its own
// server, so the tests step a few frames before they look at what arrived. GlobalData is static
// and outlives each test, so tests that change its mode or map kind often put them back.
class GameController : public ::testing::Test {
protected:
    GameController() {
        // Set before the game is fetched and the first frame runs, since scores, gold and steering
        // are all matched against this guid. The destructor clears it for the next test.
        GlobalData::HeroId = "hero";
        game = Game::Instance();
        w.world.StepFrames(1);
    }
    ~GameController() override { GlobalData::HeroId.clear(); }

    // What this device asks its host for, once a frame has pumped the transport.
    template <typename T>
    const std::vector<T>& Asked(int16_t msgType) {
        // Gives a reference to a list that fills as messages come in. It must be taken before the
        // action under test; the tests keep the reference and read its size after stepping.
        return w.inbox.Capture<T>(msgType);
    }

    // The two lists belong together by index but may differ in length, which the damaged-record
    // case uses. The result is LOSE unless a test changes it, so nothing a win sets off happens by
    // accident.
    MsgGameOver Over(std::vector<std::string> guids, std::vector<int32_t> scores) {
        MsgGameOver msg;
        msg.overType = MsgGameOver::OVER_TYPE::LOSE;
        msg.guids = std::move(guids);
        msg.scores = std::move(scores);
        return msg;
    }

    ServerWorld w;
    test::CampaignAssets campaign{AppConst::MAX_STAGE};
    Game* game = nullptr;
};

struct NextLevelCase {
    const char* name;
    bool lastLoadIsStage;
    int selectStage;
    int lastLoadStage;
    int askedStage;  // 0: nothing asked
};

class PlayNextLevel : public GameController, public ::testing::WithParamInterface<NextLevelCase> {};

// Moving on means leaving the current game and starting the next stage, so both messages are
// expected, once each. From stage 34 the request names 35, and both selectStage and lastLoadStage
// become 35.
TEST_P(PlayNextLevel, AsksForTheFollowingStageOnlyWhileOneIsLeft) {
    const NextLevelCase& c = GetParam();
    GlobalData::lastLoadIsStage = c.lastLoadIsStage;
    GlobalData::selectStage = c.selectStage;
    GlobalData::lastLoadStage = c.lastLoadStage;
    const auto& exits = Asked<MsgNone>(MsgDefine::ExitGame);
    const auto& starts = Asked<MsgStartGame>(MsgDefine::StartGameAtOnce);

    game->PlayNextLevel();
    w.world.StepFrames(3);

    // When nothing may follow, the game must not be left either: no ExitGame goes out and the
    // selected stage stays as it was.
    if (c.askedStage == 0) {
        EXPECT_TRUE(exits.empty());
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(GlobalData::selectStage, c.selectStage);
        return;
    }
    EXPECT_EQ(exits.size(), 1u);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].bStageMap);
    EXPECT_EQ(starts[0].nStage, c.askedStage);
    EXPECT_EQ(GlobalData::selectStage, c.askedStage);
    EXPECT_EQ(GlobalData::lastLoadStage, c.askedStage);
}

// 35 is the last stage and has no successor. The custom map row holds a valid stage number, 3,
// which must be ignored because the last load was not a stage.
INSTANTIATE_TEST_SUITE_P(Bounds, PlayNextLevel,
                         ::testing::Values(NextLevelCase{"LastStage", true, 35, 35, 0},
                                           NextLevelCase{"BeforeLast", true, 34, 34, 35},
                                           NextLevelCase{"First", true, 1, 1, 2},
                                           NextLevelCase{"CustomMap", false, 3, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameController, ContinueIsAskedOnlyInAStageGame) {
    const auto& continues = Asked<MsgNone>(MsgDefine::ContinueGame);
    // STAGE comes last because the captured list only grows: the expected sizes are 0, 0 and then
    // 1.
    for (GAME_MODE mode : {GAME_MODE::ENDLESS, GAME_MODE::VERSUS, GAME_MODE::STAGE}) {
        GlobalData::gameMode = mode;
        game->ContinueGame();
        w.world.StepFrames(2);
        EXPECT_EQ(continues.size(), mode == GAME_MODE::STAGE ? 1u : 0u) << EnumName(mode);
    }
    GlobalData::gameMode = GAME_MODE::STAGE;
}

TEST_F(GameController, NothingIsAskedOnceThisDeviceNoLongerHosts) {
    const auto& continues = Asked<MsgNone>(MsgDefine::ContinueGame);
    const auto& loads = Asked<MsgStartGame>(MsgDefine::LoadGame);
    // The request is only queued here and would leave on the next frame. The host is shut down
    // before that, so the load has to be dropped when its turn comes.
    game->LoadGame(GAME_MODE::STAGE, true, 4, "");
    NetworkMgr::Instance().server().Shutdown();
    w.world.StepFrames(3);
    game->ContinueGame();
    w.world.StepFrames(2);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(continues.empty());
    EXPECT_EQ(GlobalData::lastLoadStage, 0) << "a request that was not sent leaves the last map";
}

TEST_F(GameController, ALoadGoesOutOnTheNextFrameAndBecomesTheLastMap) {
    const auto& loads = Asked<MsgStartGame>(MsgDefine::LoadGame);
    game->LoadGame(GAME_MODE::ENDLESS, false, 0, "castle");
    // Until the message is sent, the last map is still the old one. The lastLoad values change
    // together with the sending, not with the call.
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    w.world.StepFrames(3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].gameMode, GAME_MODE::ENDLESS);
    EXPECT_FALSE(loads[0].bStageMap);
    EXPECT_EQ(loads[0].customMap, "castle");
    EXPECT_FALSE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadCustomMap, "castle");
}

TEST_F(GameController, ReplayDropsTheKeptItemsBeforeStartingTheSameMap) {
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 7;
    // The three handlers write into one list, which shows their order relative to each other.
    // Separate captures would only show that each message arrived.
    std::vector<int16_t> order;
    for (int16_t id : std::initializer_list<int16_t>{MsgDefine::ExitGame, MsgDefine::ClearRoleItem,
                                                     MsgDefine::StartGameAtOnce})
        NetworkMgr::Instance().server().RegisterHandler(id,
                                                        [&order, id](NetMessage&) { order.push_back(id); });
    // The kept items are cleared between leaving and starting, so the replayed map does not begin
    // with what was gathered in the previous attempt.
    game->ReplayGame();
    w.world.StepFrames(3);
    EXPECT_EQ(order, (std::vector<int16_t>{MsgDefine::ExitGame, MsgDefine::ClearRoleItem,
                                           MsgDefine::StartGameAtOnce}));
}

struct ClockCase {
    const char* name;
    GAME_MODE mode;
    float timeScale;
    // Seconds left after a step of 3 s from a clock set to 2, so a running clock has to stop at 0
    // and not go on to -1.
    float expectedAfter3s;
};

class TimeLeft : public GameController, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TimeLeft, RunsDownOnlyInTimedModesWhileTheClockRuns) {
    const ClockCase& c = GetParam();
    GlobalData::gameMode = c.mode;
    game->OnStartGame();
    // Set after OnStartGame, so that the run begins from a known 2 s whatever the start itself
    // does to the clock.
    game->SetLeftTime(2);
    Time::setTimeScale(c.timeScale);
    w.world.Step(3);
    EXPECT_FLOAT_EQ(game->GetLeftTime(), c.expectedAfter3s);
    GlobalData::gameMode = GAME_MODE::STAGE;
    // The time scale is global; left at 0 after the paused row it would freeze the tests that
    // follow.
    Time::setTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimeLeft,
                         ::testing::Values(ClockCase{"StageStopsAtZero", GAME_MODE::STAGE, 1, 0},
                                           ClockCase{"VersusStopsAtZero", GAME_MODE::VERSUS, 1, 0},
                                           ClockCase{"EndlessStays", GAME_MODE::ENDLESS, 1, 2},
                                           ClockCase{"PausedStays", GAME_MODE::STAGE, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers both sides of the PLAYING state. A clock that also ran before the start or after the end
// would read 49 after the one-second step.
TEST_F(GameController, TheClockStandsBeforeTheStartAndAfterTheEnd) {
    game->SetLeftTime(50);
    w.world.Step(1);
    EXPECT_FLOAT_EQ(game->GetLeftTime(), 50);
    game->OnStartGame();
    // Set again after the start, with no frame before the game over, so a change in the last check
    // can only come from the time after the end.
    game->SetLeftTime(50);
    game->OnGameOver(Over({}, {}));
    w.world.Step(1);
    EXPECT_FLOAT_EQ(game->GetLeftTime(), 50);
}

struct ScoreCase {
    const char* name;
    std::vector<std::string> guids;
    std::vector<int32_t> scores;
    int32_t recorded;
};

class GameOverScore : public GameController, public ::testing::WithParamInterface<ScoreCase> {};

// The hero's place in `guids` picks the entry in `scores`. With {"other", "hero"} and {90, 70}
// that is index 1, so 70 is recorded; without a usable entry the stored score stays 0.
TEST_P(GameOverScore, TheHerosOwnScoreIsRecordedForTheSelectedStage) {
    const ScoreCase& c = GetParam();
    GlobalData::lastLoadIsStage = true;
    GlobalData::selectStage = 3;
    game->OnGameOver(Over(c.guids, c.scores));
    EXPECT_EQ(game->gameState(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore(3, GAME_MODE::STAGE), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GameOverScore,
    ::testing::Values(ScoreCase{"HeroListed", {"other", "hero"}, {90, 70}, 70},
                      ScoreCase{"HeroMissing", {"other"}, {90}, 0}, ScoreCase{"NoArrays", {}, {}, 0},
                      // A damaged record with fewer scores than players must not read past them.
                      ScoreCase{"ScoresShort", {"other", "hero"}, {90}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With no stage loaded the score is filed under the custom map's name, so it cannot overwrite the
// score of a numbered stage.
TEST_F(GameController, ACustomMapsScoreGoesUnderItsName) {
    GlobalData::lastLoadIsStage = false;
    GlobalData::selectCustomMap = "castle";
    game->OnGameOver(Over({"hero"}, {40}));
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore("castle", GAME_MODE::STAGE), 40);
    GlobalData::lastLoadIsStage = true;
}

struct UnlockCase {
    const char* name;
    GAME_MODE mode;
    bool isStage;
    MsgGameOver::OVER_TYPE over;
    int maxReached;
};

class StageUnlock : public GameController, public ::testing::WithParamInterface<UnlockCase> {};

// Won, stage 4 opens stage 5 in the map list at once, not only once stage 5 starts.
TEST_P(StageUnlock, OnlyAStageWonInTheCampaignOpensTheNext) {
    const UnlockCase& c = GetParam();
    // Makes 4 the highest stage reached before each row. A row that opens nothing must therefore
    // stay at 4, and only the campaign win may give 5.
    UserDataMgr::Instance().UnlockStage(4);
    GlobalData::gameMode = c.mode;
    GlobalData::lastLoadIsStage = c.isStage;
    GlobalData::lastLoadStage = GlobalData::selectStage = 4;
    MsgGameOver over = Over({"hero"}, {30});
    over.overType = c.over;
    game->OnGameOver(over);
    EXPECT_EQ(UserDataMgr::Instance().maxStageReached(), c.maxReached);
    // The kind of ending and the hero's score are kept in every row, whether or not a stage is
    // opened.
    EXPECT_EQ(game->overType(), c.over);
    EXPECT_EQ(game->overScore(), 30);
    GlobalData::gameMode = GAME_MODE::STAGE;
    GlobalData::lastLoadIsStage = true;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StageUnlock,
    ::testing::Values(UnlockCase{"StageWon", GAME_MODE::STAGE, true, MsgGameOver::OVER_TYPE::WIN, 5},
                      UnlockCase{"StageLost", GAME_MODE::STAGE, true, MsgGameOver::OVER_TYPE::LOSE, 4},
                      UnlockCase{"CustomMapWon", GAME_MODE::STAGE, false, MsgGameOver::OVER_TYPE::WIN, 4},
                      UnlockCase{"EndlessScore", GAME_MODE::ENDLESS, true, MsgGameOver::OVER_TYPE::SHOW_SCORE,
                                 4},
                      UnlockCase{"VersusWon", GAME_MODE::VERSUS, true, MsgGameOver::OVER_TYPE::WIN, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The gold is settled inside OnGameOver, before a frame has run, while the dialog waits. The steps
// then show that the wait follows scaled time: 3 s at scale 0 count for nothing, 1.9 s are too
// few, and 2.1 s open it.
TEST_F(GameController, KillsBecomePlainGoldAndTheDialogOpensTwoSecondsOfGameTimeLater) {
    Canvas::Create("MainCanvas");
    game->OnStartGame();
    game->UpdateScore(100, 11);
    game->OnGameOver(Over({"hero"}, {100}));
    EXPECT_EQ(GlobalData::normalGold, 210);
    Time::setTimeScale(0);
    w.world.Step(3);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>()) << "game time stood still";
    Time::setTimeScale(1);
    w.world.Step(1.9);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>());
    w.world.Step(0.2);
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgGameOver>());

    // Continuing takes back the game over: the state returns to PLAYING, the clock takes the 45 s
    // passed in, and the open dialog is closed.
    game->OnContinueGame(45);
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_FLOAT_EQ(game->GetLeftTime(), 45);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>());
}

// A win keeps the dialog's two seconds; in them the hero cheers under confetti, all gone when the
// dialog opens. A loss has neither.
TEST_F(GameController, AWinLetsTheHeroCheerUnderConfettiBeforeTheDialog) {
    Canvas::Create("MainCanvas");
    // The real prefab is needed here instead of the plain walker, because the cheer is read from
    // its "Model" child and the RoleAnimation on it.
    Role* hero = w.SpawnAsset("Prefab/BomberNormal", {3, 3}, "hero", TEAM::TEAM1);
    ASSERT_TRUE(hero);
    hero->MakePlayer();
    game->OnStartGame();
    Transform* model = hero->transform().Find("Model");
    ASSERT_TRUE(model);
    const auto* animation = model->gameObject().GetComponent<RoleAnimation>();
    MsgGameOver win = Over({"hero"}, {10});
    win.overType = MsgGameOver::OVER_TYPE::WIN;
    game->OnGameOver(win);

    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        w.world.StepFrames(1);
        // The model moves up and down, so the highest point over all 30 frames is kept; a single
        // frame could catch it on the ground.
        highest = std::max(highest, model->localPosition().y);
    }
    EXPECT_TRUE(animation->isCelebrating());
    EXPECT_GT(highest, 0.4f) << "it hops";
    // Held as a Ref so that it turns false when the confetti is destroyed, which is checked after
    // the next step.
    Ref<WinBurst> burst = game->gameObject().GetComponentInChildren<WinBurst>();
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->pieceCount(), static_cast<size_t>(WinBurst::kPieces));
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>());

    w.world.Step(1.45);  // 1.95 s after the end
    EXPECT_FALSE(animation->isCelebrating());
    EXPECT_FALSE(burst) << "the confetti is gone";
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>());
    // Brings the time since the end to about 2.05 s, just past the two seconds at which the dialog
    // opens.
    w.world.Step(0.1);
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgGameOver>());

    // The same game object is used again, so this also shows that nothing of the earlier win
    // starts another burst.
    game->OnGameOver(Over({"hero"}, {10}));
    w.world.StepFrames(2);
    EXPECT_FALSE(game->gameObject().GetComponentInChildren<WinBurst>()) << "no cheer for a loss";
}

// Plays many match ends in a row within one test and counts the ads that follow. The draw is
// random, so each test seeds it first to get the same run every time.
class Interstitial : public GameController {
protected:
    Interstitial() {
        ADManager::Instance()->AddADPlugin(&ads);
        // The counter is static and carries over from one test to the next, so it starts again at
        // zero here.
        ads.interstitials = 0;
        // Without this the manager's minimum interval could hold back an ad after one match end
        // because the previous one was too recent.
        ADManager::Instance()->setMinInterstitialInterval(0);
    }
    // One match end with that many videos skipped before it; whether an interstitial followed.
    bool AfterGameOver(int notWatched) {
        GlobalData::notWatchADTimes = notWatched;
        const int before = ads.interstitials;
        game->OnGameOver(Over({}, {}));
        // Runs well past the two seconds between the end and the dialog, so an ad due after this
        // match has been shown by the time of the comparison.
        w.world.Step(2.7, 0.1);
        return ads.interstitials > before;
    }
    // Outlives the scene, whose ad manager keeps a pointer to it.
    static inline CountingAds ads;
};

TEST_F(Interstitial, NeverWithoutSkippedVideos) {
    Random::Seed(1);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(AfterGameOver(0));
    EXPECT_EQ(GlobalData::notWatchADTimes, 0);
}

TEST_F(Interstitial, AlwaysAfterFourSkippedVideosAndTheCountStartsAgain) {
    Random::Seed(2);
    // Checks the limit itself and a value above it, so the rule has to be "four or more" and not
    // "exactly four".
    for (int notWatched : {4, 6}) {
        EXPECT_TRUE(AfterGameOver(notWatched));
        EXPECT_EQ(GlobalData::notWatchADTimes, 0);
    }
}

TEST_F(Interstitial, AboutHalfTheTimeAfterTwoSkippedVideos) {
    Random::Seed(3);
    int shown = 0;
    for (int i = 0; i < 60; ++i) {
        const bool ad = AfterGameOver(2);
        // Each round sets the count back to 2 through AfterGameOver, so an ad in one round does
        // not change the odds of the next.
        shown += ad;
        EXPECT_EQ(GlobalData::notWatchADTimes, ad ? 0 : 2);
    }
    // Half of 60 rounds is about 30. The limits of 15 and 45 leave room for chance but would catch
    // a rule that shows an ad nearly always or hardly ever.
    EXPECT_GT(shown, 15);
    EXPECT_LT(shown, 45);
}

// A gold item is worth 50. From 100, the hero's list with two of them gives 200, the shoe adding
// nothing, and one picked up from the map makes 250.
TEST_F(GameController, GoldItemsPayOnlyForTheHero) {
    UserDataMgr::Instance().setGoldAmount(100);
    w.Spawn(kWalker, {1, 1}, "hero");
    w.Spawn(kWalker, {3, 3}, "other");
    game->OnGainRewardItem("other", {MAP_ITEM::ITEM_GOLD});
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 100);
    game->OnGainRewardItem("hero", {MAP_ITEM::ITEM_GOLD, MAP_ITEM::ITEM_SHOE, MAP_ITEM::ITEM_GOLD});
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 200);

    w.map->CreateMapItem({3, 3}, MAP_ITEM::ITEM_GOLD);
    w.map->CreateMapItem({1, 1}, MAP_ITEM::ITEM_GOLD);
    // Taking an item and being paid for it are separate: another role's pickup removes the item
    // from the map but leaves this player's gold alone.
    game->OnRoleGainMapItem("other", {3, 3});
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 200);
    EXPECT_FALSE(w.map->GetHideItem({3, 3})) << "the item is still taken";
    game->OnRoleGainMapItem("hero", {1, 1});
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 250);
}

TEST_F(GameController, ARewardTenSecondsAgoCallsBackTwentySecondsLater) {
    // Puts the reward well after the start of the clock. Counted from the start instead of from
    // the reward, the wait would already be over and the callback would come at once.
    w.world.Step(40);
    game->GainRewardItem();
    EXPECT_TRUE(game->hasReward());
    w.world.Step(10);
    int calls = 0;
    // The interval is 30 s from the last reward. 10 s have gone by, so 20 are left: nothing yet
    // after 19.8, and one call after 20.2.
    game->WaitForRewardCDInterval([&calls] { ++calls; });
    w.world.Step(19.8);
    EXPECT_EQ(calls, 0);
    w.world.Step(0.4);
    EXPECT_EQ(calls, 1);

    // Now 30.2 s after the reward, so the callback runs inside the call itself, without a frame.
    game->WaitForRewardCDInterval([&calls] { ++calls; });
    EXPECT_EQ(calls, 2) << "long enough ago: at once";
    game->ConsumeRewardItem();
    EXPECT_FALSE(game->hasReward());
}

TEST_F(GameController, AVideoRewardFromTheAdManagerCounts) {
    // Nothing is called on the game here; the reward reaches it only through the callback it has
    // hooked up at the ad manager.
    ADManager::Instance()->cbGainRewardItem.Invoke();
    ADManager::Instance()->cbGainRewardItem.Invoke();
    EXPECT_TRUE(game->hasReward());
}

TEST_F(GameController, TheCameraFollowsTheHeroAtTheStoredAngleAndDistance) {
    SceneObject* go = SceneObject::Create("Main Camera");
    // The object starts with just a Camera and this tag. BindCameraToHero has to find it and
    // provide the CameraFollow that is fetched below.
    go->setTag("MainCamera");
    go->AddComponent<Camera>();
    UserDataMgr::Instance().SetCameraAngle(45);
    UserDataMgr::Instance().SetCameraDstn(7);
    Role* hero = w.Spawn(kWalker, {2, 2}, "hero");
    game->BindCameraToHero();
    auto* follow = go->GetComponent<CameraFollow>();
    ASSERT_TRUE(follow);
    EXPECT_EQ(game->hero(), hero);
    EXPECT_FALSE(follow->flickerMove());
    EXPECT_FLOAT_EQ(follow->lookDownAngle(), 45);
    EXPECT_FLOAT_EQ(follow->targetDstn(), 7);
    // Gives the camera time to travel to its place before the position is measured.
    w.world.Step(2);
    // Up from the hero at 45 degrees and 7 units away, looking down at 45 degrees; back so far that
    // the hero shows between the controls, and over the small map.
    const Vector3 offset = go->transform().position() - hero->transform().position();
    // The height is the plain 7 * sin 45°, about 4.95. The distance back must be more than 7 * cos
    // 45°, also about 4.95, because the camera is moved further back to bring the hero into the
    // free band.
    EXPECT_NEAR(offset.y, 7 * std::sin(45 * Mathf::Deg2Rad), 0.01f);
    EXPECT_LT(offset.z, -7 * std::cos(45 * Mathf::Deg2Rad));
    EXPECT_NEAR(go->transform().forward().y, -std::sin(45 * Mathf::Deg2Rad), 1e-5);
    const Vector3 seen = go->GetComponent<Camera>()->WorldToScreenPoint(hero->transform().position());
    // The band holds a lower and an upper screen height in x and y; the hero's projected height
    // has to lie between them.
    const Vector2 band = follow->FreeBand();
    EXPECT_GT(seen.y, band.x);
    EXPECT_LT(seen.y, band.y);
}

TEST_F(GameController, PlayersWearTheirTeamColourOnlyInMultiPlayer) {
    CPlayerInfoMgr::Instance().UpdateTeamInfo(
        {"p1", TEAM::TEAM1, ROLE_TYPE::Bomber_Normal, COLOR_TYPE::COLOR_3});
    CPlayerInfoMgr::Instance().UpdateTeamInfo(
        {"p2", TEAM::TEAM2, ROLE_TYPE::Bomber_Normal, COLOR_TYPE::COLOR_3});
    // Reads the colour the first mesh renderer actually draws with, which is where a team colour
    // would show.
    auto helmet = [](Role* role) {
        return role->gameObject().GetComponentInChildren<MeshRenderer>()->drawMaterial()->GetColor(
            AppConst::MAT_COLOR_PROP_NAME);
    };
    Role* single = game->CreatePlayer("p1", {1, 1}, ROLE_TYPE::Bomber_Normal, {});
    ASSERT_TRUE(single);
    EXPECT_NE(helmet(single), AppConst::COLOR_3);
    // Switched off only around the one call and restored before the next ASSERT, which would leave
    // the test early and keep the flag changed for others.
    GlobalData::isSinglePlayer = false;
    Role* versus = game->CreatePlayer("p2", {3, 1}, ROLE_TYPE::Bomber_Normal, {MAP_ITEM::ITEM_SHOE});
    GlobalData::isSinglePlayer = true;
    ASSERT_TRUE(versus);
    EXPECT_EQ(helmet(versus), AppConst::COLOR_3);
    EXPECT_TRUE(versus->isPlayer());
    EXPECT_TRUE(versus->HasItem(MAP_ITEM::ITEM_SHOE));
    CPlayerInfoMgr::Instance().ClearAll();
}

class GamePad : public GameController {
protected:
    GamePad() { Canvas::Create("MainCanvas"); }
    // Adds up the six events the game listens to. onDirectionPress is left out on purpose: the
    // game adds nothing to it, which the test checks separately.
    static size_t Handlers(const DlgJoystick& pad) {
        return pad.onDirectionDown.size() + pad.onDirectionUp.size() + pad.onFire1Down.size() +
               pad.onFire1Up.size() + pad.onFire2Down.size() + pad.onFire2Up.size();
    }
};

TEST_F(GamePad, UnregisteringLeavesNoHandlerOnAnyOfTheSixEvents) {
    game->RegisterGamePad();
    DlgJoystick* pad = UIManager::Instance().GetDialog<DlgJoystick>();
    ASSERT_TRUE(pad);
    EXPECT_EQ(Handlers(*pad), 6u);
    EXPECT_EQ(pad->onDirectionPress.size(), 0u);
    game->UnregisterGamePad();
    EXPECT_EQ(Handlers(*pad), 0u);
}

TEST_F(GamePad, DirectionsSteerTheHeroThroughTheHost) {
    const auto& moves = Asked<MsgPlayerMove>(MsgDefine::PlayerMove);
    const auto& stops = Asked<MsgRoleMove>(MsgDefine::RoleMove);
    // The hero has to exist before OnStartGame, which ties the game to it and also sets up the
    // pad. The ASSERT on game->hero() makes sure of that before any direction is sent.
    w.Spawn(kWalker, {2, 2}, "hero");
    game->OnStartGame();
    DlgJoystick* pad = UIManager::Instance().GetDialog<DlgJoystick>();
    ASSERT_TRUE(pad);
    ASSERT_EQ(game->hero(), RoleMgr::Instance().GetRole("hero"));
    pad->NotifyDirection({30, 0});
    w.world.StepFrames(2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].dierction, Vector2(30, 0));
    // Letting go is sent as a different message: a RoleMove with NONE, not a PlayerMove with a
    // zero vector.
    pad->NotifyDirection({0, 0});
    w.world.StepFrames(2);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].dierction, DIR::NONE);
}

TEST_F(GamePad, AnUnloadedGameNoLongerSteers) {
    w.Spawn(kWalker, {2, 2}, "hero");
    MsgMapExtraInfo extra;
    extra.mapTime = 60;
    game->OnMapExtraInfo(extra);
    game->OnStartGame();
    DlgJoystick* pad = UIManager::Instance().GetDialog<DlgJoystick>();
    ASSERT_TRUE(pad);
    // The pad dialog itself stays, as it is still read afterwards; unloading only takes the game's
    // six handlers off it.
    game->UnloadGame();
    EXPECT_EQ(Handlers(*pad), 0u);
}

class Disconnect : public GameController {
protected:
    Disconnect() { Canvas::Create("MainCanvas"); }
};

// Without map info or a start there is no game to lose, so no question appears and the client is
// left in place.
TEST_F(Disconnect, WithoutAGameNothingIsAsked) {
    game->OnDisconnect();
    w.world.StepFrames(1);
    EXPECT_FALSE(UIManager::Instance().GetMultiDialog<DlgConfirm>("DisconnectConfirm"));
    EXPECT_TRUE(NetworkMgr::Instance().client());
}

TEST_F(Disconnect, ConfirmingLeavesTheGameAndReturnsToTheStartMenu) {
    // The map info and the start together give a running game, so the disconnect has something to
    // ask about.
    MsgMapExtraInfo extra;
    extra.mapTime = 60;
    game->OnMapExtraInfo(extra);
    game->OnStartGame();
    w.Spawn(kWalker, {2, 2}, "walker");
    game->OnDisconnect();
    w.world.StepFrames(1);
    auto* box = UIManager::Instance().GetMultiDialog<DlgConfirm>("DisconnectConfirm");
    ASSERT_TRUE(box);
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING) << "nothing happens before the answer";

    NetworkMgr& network = NetworkMgr::Instance();
    network.server().SetListenAddress("127.0.0.1");
    // Must be set before the box is answered, because the answer starts hosting again; free ports
    // keep it from clashing with others in use on the machine.
    network.setServerPort(test::FreePorts(43000));
    InstallGameNetworking();  // as the game's start-up does
    // Stands for pressing OK. The checks up to the host state run without a frame in between, so
    // the game, its roles and the old state must be gone when the call returns.
    box->OnBnOK();
    EXPECT_EQ(game->gameState(), GAME_STATE::NONE);
    EXPECT_FALSE(game->isGameLoaded());
    EXPECT_TRUE(RoleMgr::Instance().AllRole().empty());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>());
    // The start menu works: this device hosts again, closed to others, with a new player of its own,
    // and the last map loads behind the menu.
    EXPECT_TRUE(NetworkFunc::IsHost());
    EXPECT_FALSE(network.isOpenToRemotePlayers());
    // Connecting the client to the new host takes some frames, and only then can its new player be
    // expected.
    w.world.StepFrames(3);
    ASSERT_TRUE(network.client() && network.client()->isConnected());
    EXPECT_FALSE(GlobalData::HeroId.empty());
    // The id given by the fixture must not survive: the fresh connection brings a player of its
    // own.
    EXPECT_NE(GlobalData::HeroId, "hero");
}

}  // namespace
}  // namespace bg
