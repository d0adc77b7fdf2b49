// The player's settings and progress in the preferences: defaults, ranges, stage progress and gold.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/AppConst.h"
#include "core/MessageHelper.h"
#include "engine/platform/Prefs.h"
#include "progress/UserDataMgr.h"

namespace bg {
namespace {

using test::TestWorld;

// Checks that the player's settings and progress pass through the preferences unharmed. The tests
// write either through the UserDataMgr setters or straight into Prefs under the manager's keys,
// which brings in values that the setters would have changed. Restart then reads the saved file
// back, so what a getter answers afterwards has survived being stored. Defaults, clamped ranges,
// stage limits and the gold message are covered this way, and the campaign's stage count sets the
// upper limit for stages.
class UserData : public ::testing::Test {
protected:
    // What a later run would find: the preferences as saved, read back from the file.
    void Restart() { Prefs::Load(world.dataDir()); }

    TestWorld world;
    // Provides MAX_STAGE stages, so the limit on stored stages equals that constant in these
    // tests. Being declared after the world, it is built after it and destroyed before it.
    test::CampaignAssets campaign{AppConst::MAX_STAGE};
    // Restart does not replace this object. It is the same instance before and after, with freshly
    // loaded preferences beneath it.
    UserDataMgr& user = UserDataMgr::Instance();
};

TEST_F(UserData, FirstStartHasTheDefaults) {
    EXPECT_FLOAT_EQ(user.GetGamePadScale(), 1.2f);
    EXPECT_FLOAT_EQ(user.GetCameraAngle(), 60);
    EXPECT_FLOAT_EQ(user.GetCameraDstn(), 10);
    EXPECT_TRUE(user.IsSoundEnable());
    EXPECT_EQ(user.goldAmount(), 0);
    EXPECT_EQ(user.lastUserRole(), ROLE_TYPE::Bomber_Normal);
    EXPECT_EQ(user.GetUserName(), "UnNamed");
    EXPECT_TRUE(user.isStage());
    EXPECT_EQ(user.currentStage(), 1);
    EXPECT_EQ(user.maxStageReached(), 1);
    EXPECT_EQ(user.curtCustomMap(), "");
}

TEST_F(UserData, RangedSettingsAreClampedWhenReadAndWhenSet) {
    // Written past the setters, so the getters have to clamp by themselves: scale 3 reads as 2,
    // angle 5 as 20 and distance 25 as 20.
    Prefs::SetFloat(UserDataMgr::KeyGamePadScale, 3);
    Prefs::SetFloat(UserDataMgr::KeyCameraAngle, 5);
    Prefs::SetFloat(UserDataMgr::KeyCameraDstn, 25);
    EXPECT_FLOAT_EQ(user.GetGamePadScale(), 2);
    EXPECT_FLOAT_EQ(user.GetCameraAngle(), 20);
    EXPECT_FLOAT_EQ(user.GetCameraDstn(), 20);

    // Now the setters clamp: angle 90 becomes 80, scale 0.5 becomes 1 and distance 1 becomes 2.
    // The values are read with Prefs::GetFloat because the getters would clamp them again and hide
    // what was stored.
    user.SetCameraAngle(90);
    user.SetGamePadScale(0.5f);
    user.SetCameraDstn(1);
    Restart();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UserDataMgr::KeyCameraAngle), 80) << "the clamped value is stored";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UserDataMgr::KeyGamePadScale), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UserDataMgr::KeyCameraDstn), 2);

    user.SetCameraAngle(45.5f);
    Restart();
    EXPECT_FLOAT_EQ(user.GetCameraAngle(), 45.5f);
}

TEST_F(UserData, OnlyAStoredOneMeansAStage) {
    // The stored number is compared with 1 and not tested for being non-zero, so 2 and -1 mean a
    // custom map just as 0 does.
    for (const int stored : {1, 0, 2, -1}) {
        Prefs::SetInt(UserDataMgr::KeyIsStage, stored);
        EXPECT_EQ(user.isStage(), stored == 1) << stored;
    }
}

TEST_F(UserData, StartingAMapRecordsItAndTheHighestStageNeverFalls) {
    // Stage 8 raises both values. Going back to 5 moves the current stage alone, and the highest
    // stays at 8.
    user.SetCurrentStage(true, 8, "");
    user.SetCurrentStage(true, 5, "");
    EXPECT_EQ(user.currentStage(), 5);
    EXPECT_EQ(user.maxStageReached(), 8);

    // A custom map keeps the stage values it is given; the highest stage still only grows.
    user.SetCurrentStage(false, 12, "castle");
    Restart();
    EXPECT_FALSE(user.isStage());
    EXPECT_EQ(user.curtCustomMap(), "castle");
    EXPECT_EQ(user.currentStage(), 12);
    EXPECT_EQ(user.maxStageReached(), 12);
}

TEST_F(UserData, AWonStageUnlocksTheNextUpToTheLastOne) {
    // The argument is the stage to open, not the one just won. Opening 2 gives 2, and opening 1
    // afterwards changes nothing.
    user.UnlockStage(2);
    EXPECT_EQ(user.maxStageReached(), 2);
    user.UnlockStage(1);
    EXPECT_EQ(user.maxStageReached(), 2) << "never falls";
    // One past the end is cut to the last stage, so winning the final stage stores no stage that
    // does not exist.
    user.UnlockStage(AppConst::MAX_STAGE + 1);
    Restart();
    EXPECT_EQ(user.maxStageReached(), AppConst::MAX_STAGE);
}

TEST_F(UserData, TheSinglePlayerModeIsStageOrEndlessAndSurvivesARestart) {
    EXPECT_EQ(user.singlePlayerMode(), GAME_MODE::STAGE);
    user.setSinglePlayerMode(GAME_MODE::ENDLESS);
    Restart();
    EXPECT_EQ(user.singlePlayerMode(), GAME_MODE::ENDLESS);
    // ENDLESS was stored just before, so reading STAGE shows that the versus call replaced the old
    // choice and was not simply ignored.
    user.setSinglePlayerMode(GAME_MODE::VERSUS);
    EXPECT_EQ(user.singlePlayerMode(), GAME_MODE::STAGE) << "versus is never a single-player choice";
    for (const int stored : {2, -1, 7}) {
        Prefs::SetInt(UserDataMgr::KeyGameMode, stored);
        EXPECT_EQ(user.singlePlayerMode(), GAME_MODE::STAGE) << stored;
    }
}

TEST_F(UserData, GoldIsSavedAtOnceAndAnnounced) {
    int announced = 0;
    // Starts at -1, a value that differs from both the default gold of 0 and the new amount, so a
    // listener that was never called shows up.
    int goldSeen = -1;
    // Kept in a variable because the same handler must be given to RemoveListener. It captures
    // locals by reference and so has to be removed before the test returns.
    const auto onGold = MessageHandler<>::Lambda([&] {
        ++announced;
        goldSeen = user.goldAmount();
    });
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, onGold);
    user.setGoldAmount(350);
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, onGold);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(goldSeen, 350) << "listeners see the new amount";
    Restart();
    EXPECT_EQ(user.goldAmount(), 350);
}

TEST_F(UserData, OtherSettingsSurviveARestart) {
    user.SetSoundEnable(false);
    user.setLastUserRole(ROLE_TYPE::Bomber_Throw1);
    user.SetUserName("Ann");
    Restart();
    EXPECT_FALSE(user.IsSoundEnable());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(UserDataMgr::KeyEnableSound, -1), 0);
    EXPECT_EQ(user.lastUserRole(), ROLE_TYPE::Bomber_Throw1);
    EXPECT_EQ(user.GetUserName(), "Ann");
}

}  // namespace
// A save from a build with more stages, or from one that let a missing stage be stored.
TEST(UserDataStages, AStoredStageBeyondTheShippedOnesReadsAsTheLastOne) {
    // Outside the fixture because it needs a campaign of 3 stages, and the fixture always provides
    // MAX_STAGE.
    TestWorld world;
    test::CampaignAssets campaign{3};
    UserDataMgr& user = UserDataMgr::Instance();
    EXPECT_EQ(UserDataMgr::lastStage(), 3);
    Prefs::SetInt(UserDataMgr::KeyMaxStageReached, 99);
    Prefs::SetInt(UserDataMgr::KeyCurrentStage, 99);
    EXPECT_EQ(user.maxStageReached(), 3);
    EXPECT_EQ(user.currentStage(), 3);
    // The lower end is held as well: -4 reads as stage 1, just as 99 read as stage 3.
    Prefs::SetInt(UserDataMgr::KeyCurrentStage, -4);
    EXPECT_EQ(user.currentStage(), 1);

    // The stored 99 counts as 3 when compared with the new stage 2, so the larger of the two, 3,
    // is written back in its place.
    user.SetCurrentStage(true, 2, "");
    EXPECT_EQ(Prefs::GetInt(UserDataMgr::KeyMaxStageReached, 0), 3) << "the next save mends it";
}

}  // namespace bg
