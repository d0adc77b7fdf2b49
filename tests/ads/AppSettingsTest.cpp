// The deployment's settings: the packaged file, the data folder's file over it, bad files refused.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/AppSettings.h"
#include "engine/platform/Files.h"

namespace bg::test {
namespace {

// Each test reads the one AppSettings instance, most of them after putting a file in the data
// folder. The members are built in order: the world first, then the log, so the capture is already
// listening when Instance() is called.
class AppSettingsTest : public ::testing::Test {
protected:
    // Replaces the whole file and then reloads, so only the latest text is in force. The assertion
    // leaves just this helper: if the write fails, the reload is skipped and the calling test goes
    // on.
    void WriteOverride(const std::string& text) {
        ASSERT_TRUE(Files::WriteAllText(world.dataDir() + "/" + AppSettings::kFileName, text));
        settings.Reload();
    }

    TestWorld world;
    LogCapture log;
    AppSettings& settings = AppSettings::Instance();
};

TEST_F(AppSettingsTest, ThePackagedFileGivesEveryUnitAndAnalyticsOn) {
    EXPECT_EQ(settings.androidInterstitialId(), "house-interstitial");
    EXPECT_EQ(settings.androidRewardVideoId(), "house-reward-video");
    for (const std::string& id :
         {settings.androidAppId(), settings.iosAppId(), settings.androidInterstitialId(),
          settings.iosInterstitialId(), settings.androidRewardVideoId(), settings.iosRewardVideoId()})
        EXPECT_FALSE(id.empty());
    EXPECT_TRUE(settings.analyticsEnabled());
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
}

TEST_F(AppSettingsTest, TheDataFolderFileWinsKeyByKey) {
    WriteOverride(R"({"androidInterstitialId": "my-interstitial", "analyticsEnabled": false})");
    EXPECT_EQ(settings.androidInterstitialId(), "my-interstitial");
    EXPECT_FALSE(settings.analyticsEnabled());
    EXPECT_EQ(settings.androidRewardVideoId(), "house-reward-video")
        << "untouched keys keep the packaged value";
}

TEST_F(AppSettingsTest, AnUnknownKeyIsWarnedAboutAndTheRestApplies) {
    // The first key lacks its last letter, so its false reaches no setting and analytics stays on,
    // while the correct key beside it is still applied.
    WriteOverride(R"({"analyticsEnable": false, "iosRewardVideoId": "v"})");
    EXPECT_TRUE(log.Contains(LogType::Warning, "analyticsEnable"));
    EXPECT_EQ(settings.iosRewardVideoId(), "v");
    EXPECT_TRUE(settings.analyticsEnabled());
}

TEST_F(AppSettingsTest, ABadFileIsRefusedAsAWhole) {
    // The last two are valid JSON with a good key in front of a value of the wrong type. "changed"
    // must not stick, so nothing may be applied before the whole file has been checked.
    const char* bad[] = {
        "{ not json",
        "[1, 2]",
        R"({"androidRewardVideoId": "changed", "androidInterstitialId": 5})",
        R"({"androidRewardVideoId": "changed", "analyticsEnabled": "no"})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A capture for each round, so that an error logged for an earlier text cannot satisfy the
        // check for this one.
        LogCapture lines;
        WriteOverride(text);
        EXPECT_TRUE(lines.Contains(LogType::Error, "AppSettings"));
        EXPECT_EQ(settings.androidRewardVideoId(), "house-reward-video");
        EXPECT_EQ(settings.androidInterstitialId(), "house-interstitial");
        EXPECT_TRUE(settings.analyticsEnabled());
    }
}

}  // namespace
}  // namespace bg::test
