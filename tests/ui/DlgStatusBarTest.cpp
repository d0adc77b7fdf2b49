// The status bar: the time display, the numbers it follows while shown, and the reward-video button.
#include "ui/DlgStatusBar.h"

#include <gtest/gtest.h>

#include "GameDialogFixture.h"
#include "core/AppConst.h"
#include "core/MessageHelper.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Tween.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgContinue.h"
#include "ui/DlgMenu.h"
#include "ui/UIManager.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// One row of the time table: the seconds left on the clock and the exact text they must give.
struct TimeCase {
    float timeLeft;
    const char* shown;
};

class DlgStatusBarTimeTest : public ::testing::TestWithParam<TimeCase> {};

// FormatTime is static, so no world or dialog is needed. The fraction of a second is dropped, not
// rounded: 125.7 counts as 125, which is 2 * 60 + 5 and reads "2:05", and 59.99 stays at "0:59"
// instead of becoming "1:00". Seconds are padded to two digits, minutes are not.
TEST_P(DlgStatusBarTimeTest, ShowsWholeMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(DlgStatusBar::FormatTime(GetParam().timeLeft), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, DlgStatusBarTimeTest,
                         ::testing::Values(TimeCase{125.7f, "2:05"}, TimeCase{0, "0:00"},
                                           TimeCase{59.99f, "0:59"}, TimeCase{600, "10:00"},
                                           TimeCase{61, "1:01"}, TimeCase{0.5f, "0:00"}));

class DlgStatusBarTest : public test::GameDialogFixture {
protected:
    // EXPECT_NE records a failure but does not stop the test, so a null bar is still returned.
    // Callers run a frame before they read the texts.
    DlgStatusBar* Open() {
        DlgStatusBar* bar = UIManager::Instance().OpenDialog<DlgStatusBar>();
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    Button* AwardButton(DlgStatusBar* bar) { return Widget<Button>(bar, "BtnAwardItem"); }
    // Member initialisers run after the base fixture is built, so the world already exists when
    // the game is looked up.
    Game* game = Game::Instance();
};

TEST_F(DlgStatusBarTest, ShowsTheGamesNumbersAndFollowsTheirEventsWhileOpen) {
    // The numbers are set before the bar opens, so the first four expectations prove that it reads
    // the present values itself and does not wait for an event.
    game->UpdateLife(3);
    game->UpdateScore(1200, 4);
    game->SetLeftTime(125.7f);
    UserDataMgr::Instance().setGoldAmount(350);
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Life"), "3");
    EXPECT_EQ(TextOf(bar, "Score"), "1200");
    EXPECT_EQ(TextOf(bar, "Gold"), "350");
    EXPECT_EQ(TextOf(bar, "Time"), "2:05");

    // UpdateLife and UpdateScore change the game without telling the bar, so the label still reads
    // 3 until the message is broadcast below.
    game->UpdateLife(2);
    game->UpdateScore(1500, 5);
    EXPECT_EQ(TextOf(bar, "Life"), "3") << "numbers change on their events";
    // No frame runs between the broadcasts and the checks, so listeners must update their labels
    // within the call. Gold needs no broadcast here, because setGoldAmount alone has to reach the
    // bar.
    MessageHelper::Broadcast(MessageName::UPDATE_LIFE);
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
    UserDataMgr::Instance().setGoldAmount(400);
    EXPECT_EQ(TextOf(bar, "Life"), "2");
    EXPECT_EQ(TextOf(bar, "Score"), "1500");
    EXPECT_EQ(TextOf(bar, "Gold"), "400");
    // The time has no event in this test; a single frame must be enough for the bar to pick up the
    // new value.
    game->SetLeftTime(59.99f);
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Time"), "0:59");

    UIManager::Instance().CloseDialog<DlgStatusBar>();
    world.StepFrames(1);
    // A count of zero means that the closed bar has unregistered and that nothing else in this
    // world listens to these three messages. A new permanent listener would break this check.
    for (MessageName m : {MessageName::UPDATE_LIFE, MessageName::UPDATE_SCORE, MessageName::UPDATE_GOLD})
        EXPECT_EQ(MessageHelper::ListenerCount(m), 0u) << EnumName(m);
    UserDataMgr::Instance().setGoldAmount(10);  // nobody is left to hear it
}

TEST_F(DlgStatusBarTest, TheRewardButtonWorksOnlyWhileAVideoIsReady) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ASSERT_NE(AwardButton(bar), nullptr);
    // The fake plugin starts with videoReady false, so the button has to open disabled.
    EXPECT_FALSE(AwardButton(bar)->interactable());
    // Calling the handler directly goes round the disabled button, so the handler must check for a
    // video itself: it may neither open DlgContinue nor show a video.
    bar->OnBnAwardItem();
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgContinue>(), nullptr);
    EXPECT_EQ(ads.videosShown, 0);

    UIManager::Instance().CloseDialog<DlgStatusBar>();
    world.StepFrames(1);
    // The flag changes while no bar is open and no load event is sent, so the new bar must ask for
    // the video's state when it opens.
    ads.videoReady = true;
    bar = Open();
    world.StepFrames(1);
    EXPECT_TRUE(AwardButton(bar)->interactable());
    ClickOn(bar, "BtnAwardItem");
    EXPECT_NE(UIManager::Instance().GetDialog<DlgContinue>(), nullptr);
    EXPECT_EQ(ads.videosShown, 1);
}

TEST_F(DlgStatusBarTest, ALoadedVideoEnablesTheButtonOnceTheLastRewardIsThirtySecondsOld) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ads.videoReady = true;
    // The fake's StartRequestAD does nothing, so the test sets the flag and fires the load
    // callback by hand, in that order, so that a listener asking for the video finds it ready.
    ads.cbLoadRewardVideoSucess.Invoke(&ads);
    // One frame plus 29 s is still short of 30 s, and the further 1.5 s brings the total past 30.5
    // s. The two steps bracket the limit.
    world.Step(29);
    EXPECT_FALSE(AwardButton(bar)->interactable()) << "the game has just begun: no reward before 30 s";
    world.Step(1.5);
    EXPECT_TRUE(AwardButton(bar)->interactable());
    EXPECT_GT(Tween::ActiveCount(*AwardButton(bar)->GetComponent<RectTransform>()), 0) << "it shakes";
}

TEST_F(DlgStatusBarTest, AVideoLoadedAfterTheBarClosedTouchesNothing) {
    Open();
    world.StepFrames(1);
    ads.videoReady = true;
    ads.cbLoadRewardVideoSucess.Invoke(&ads);
    UIManager::Instance().CloseDialog<DlgStatusBar>();
    // The load event came before the close, so its 30 s wait may still be pending. Stepping 31 s
    // passes the moment it would end, when the button it would enable is gone.
    world.Step(31);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStatusBar>(), nullptr);
}

TEST_F(DlgStatusBarTest, TheMenuButtonOpensTheMenu) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ClickOn(bar, "BtnMenu");
    EXPECT_NE(UIManager::Instance().GetDialog<DlgMenu>(), nullptr);
}

// When isStage is true the title takes the stage number, otherwise the customMap name; the rows
// leave the unused one at 0 or empty.
struct TitleCase {
    const char* language;
    GAME_MODE mode;
    bool isStage;
    int stage;
    const char* customMap;
    const char* shown;
};

class DlgStatusBarTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DlgStatusBarTitleTest, NamesTheModeAndTheMapInTheDevicesLanguage) {
    const TitleCase& c = GetParam();
    test::TempDir data;
    PlatformOptions options;
    options.dataDir = data.path();
    options.language = c.language;
    // MapTitle takes no language argument, so the platform must be set up in the row's language
    // before the call.
    Platform::Init(options);
    EXPECT_EQ(DlgStatusBar::MapTitle(c.mode, c.isStage, c.stage, c.customMap), c.shown);
}

// Endless appears with both a stage and a custom map, since the mode and the kind of map are named
// independently.
INSTANTIATE_TEST_SUITE_P(
    Titles, DlgStatusBarTitleTest,
    ::testing::Values(TitleCase{"en", GAME_MODE::STAGE, true, 3, "", "Campaign · Stage 3"},
                      TitleCase{"en", GAME_MODE::ENDLESS, true, 12, "", "Endless · Stage 12"},
                      TitleCase{"en", GAME_MODE::VERSUS, false, 0, "castle", "Versus · castle"},
                      TitleCase{"zh", GAME_MODE::STAGE, true, 35, "", "闯关 · 第35关"},
                      TitleCase{"zh", GAME_MODE::ENDLESS, false, 0, "castle", "无尽 · castle"}));

// The hero as the host makes it: a bomber from its template, standing on a small map.
class DlgStatusBarHeroTest : public DlgStatusBarTest {
protected:
    // The map has to exist before MakeHero puts a bomber on cell {1, 1}. HeroId is set here
    // because MakeHero creates the player under it.
    DlgStatusBarHeroTest() {
        SceneObject::Create("MapLayer")
            ->AddComponent<MapLayer>()
            ->OnInitCustomMap({9, 7}, GROUND_TYPE::TYPE1);
        GlobalData::HeroId = "hero";
    }
    // The cast gives null if the created role is not a BomberMan. That is recorded as a failure,
    // but the null is still returned.
    BomberMan* MakeHero(const std::vector<MAP_ITEM>& items = {}) {
        auto* hero = dynamic_cast<BomberMan*>(
            game->CreatePlayer(GlobalData::HeroId, {1, 1}, ROLE_TYPE::Bomber_Normal, items));
        EXPECT_NE(hero, nullptr);
        return hero;
    }
};

TEST_F(DlgStatusBarHeroTest, TheRowShowsTheMapAndWhatTheHeroHasAtEveryFrame) {
    GlobalData::gameMode = GAME_MODE::STAGE;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 3;
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Hero/Stage/Text"), "Campaign · Stage 3");
    for (const char* badge : {"Bombs", "BombLen", "Speed", "PassWall", "Invincible"})
        EXPECT_FALSE(Shown(bar, std::string("Hero/") + badge)) << badge << ": no hero yet";

    // The hero appears after the bar was opened, so the bar must look for it again on later frames
    // instead of once at the start.
    BomberMan* hero = MakeHero({MAP_ITEM::ITEM_BOMB, MAP_ITEM::ITEM_SHOE});
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Hero/Bombs/Num"), std::to_string(hero->GetBombNum()));
    EXPECT_EQ(TextOf(bar, "Hero/BombLen/Num"), std::to_string(hero->GetBombLen()));
    // The {:g} format drops trailing zeros, so a speed of 4.0 would read "4" and 4.5 would read
    // "4.5".
    EXPECT_EQ(TextOf(bar, "Hero/Speed/Num"), fmt::format("{:g}", hero->moveSpeed()));
    const std::string bombsBefore = TextOf(bar, "Hero/Bombs/Num");

    // Each held item shows its badge from the next frame on; more bombs and blast count up.
    const struct {
        MAP_ITEM item;
        const char* badge;
    } held[] = {{MAP_ITEM::ITEM_PASS_WALL, "PassWall"},
                {MAP_ITEM::ITEM_PASS_BOMB, "PassBomb"},
                {MAP_ITEM::ITEM_PASS_STONE, "PassStone"},
                {MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE, "Shield"}};
    // Each badge must still be hidden just before its own item is given, so no earlier item in the
    // table may switch on a later one's badge.
    for (const auto& h : held) {
        EXPECT_FALSE(Shown(bar, std::string("Hero/") + h.badge)) << h.badge;
        hero->OnGainItem(h.item);
        world.StepFrames(1);
        EXPECT_TRUE(Shown(bar, std::string("Hero/") + h.badge)) << h.badge;
    }
    hero->OnGainItem(MAP_ITEM::ITEM_BOMB);
    hero->OnGainItem(MAP_ITEM::ITEM_BOMB_LEN);
    hero->OnGainItem(MAP_ITEM::ITEM_SHOE);
    world.StepFrames(1);
    // The bomb count is compared with the text saved earlier, so one ITEM_BOMB must add exactly
    // one. Blast length and speed are only compared with what the hero reports.
    EXPECT_EQ(TextOf(bar, "Hero/Bombs/Num"), std::to_string(std::stoi(bombsBefore) + 1));
    EXPECT_EQ(TextOf(bar, "Hero/BombLen/Num"), std::to_string(hero->GetBombLen()));
    EXPECT_EQ(TextOf(bar, "Hero/Speed/Num"), fmt::format("{:g}", hero->moveSpeed()));

    // Invincibility counts its seconds down, then its badge goes.
    hero->OnGainItem(MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME);
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Hero/Invincible/Num"),
              std::to_string(static_cast<int>(AppConst::INVINCIBLE_TIME)));
    // With the frame already run, this is a little over 10.2 s after the item was gained, and 5 s
    // later the badge must be gone.
    world.Step(10.2);
    EXPECT_EQ(TextOf(bar, "Hero/Invincible/Num"), "5");
    world.Step(5);
    EXPECT_FALSE(Shown(bar, "Hero/Invincible"));
}

}  // namespace
}  // namespace bg
