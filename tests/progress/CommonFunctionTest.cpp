// The first and latest start times and the minutes away between two starts.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/platform/Prefs.h"
#include "progress/CommonFunction.h"

namespace bg {
namespace {

using test::TestWorld;

// In milliseconds, the unit of the test clock.
constexpr int64_t kMinute = 60'000;

// Simulates several starts of the program within one test. Only the CommonFunction object is
// replaced between starts; the world and the stored preferences stay, which is how a later start
// can see an earlier one.
class StartTimes : public ::testing::Test {
protected:
    // A start of the program `minutes` after the first one; the previous instance goes first.
    CommonFunction* StartAt(double minutes) {
        // Asking first avoids creating an instance just to destroy it, since creating one already
        // records a start time.
        if (CommonFunction::HasInstance()) {
            world.engine().Destroy(&CommonFunction::Instance()->gameObject());
            // The stepped frame lets the destruction finish, so that Instance() below builds a new
            // object instead of returning the old one.
            world.StepFrames(1);
        }
        // The clock must be set before the instance is created, because the time away is worked
        // out from the time at that start.
        world.clock().SetUnixMillis(kFirstStart + static_cast<int64_t>(minutes * kMinute));
        return CommonFunction::Instance();
    }
    // Moves the clock while the current instance lives on, so no new start is recorded.
    void SetNowMinutes(double minutes) {
        world.clock().SetUnixMillis(kFirstStart + static_cast<int64_t>(minutes * kMinute));
    }

    // A whole minute, 2026-01-01 00:00 UTC.
    static constexpr int64_t kFirstStart = 1'767'225'600'000;
    TestWorld world;
};

TEST_F(StartTimes, TheFirstRunIsFirstThroughoutWithNoTimeAway) {
    CommonFunction* common = StartAt(0);
    EXPECT_TRUE(common->IsFirstTimeRun());
    EXPECT_EQ(common->GetOfflineMinutes(), 0);
    const std::string now = CommonFunction::FormatDateTime(kFirstStart);
    // A first run writes the same text under both keys; later starts leave the first one alone.
    EXPECT_EQ(Prefs::GetString(CommonFunction::FirstTimeRun), now);
    EXPECT_EQ(Prefs::GetString(CommonFunction::LastTimeRun), now);
    // Half an hour of play changes neither answer: both belong to the start, not to the present
    // time.
    SetNowMinutes(30);
    EXPECT_TRUE(common->IsFirstTimeRun());
    EXPECT_EQ(common->GetOfflineMinutes(), 0);
}

TEST_F(StartTimes, TimeAwayCountsFromThePreviousStart) {
    StartAt(0);
    const std::string firstRun = Prefs::GetString(CommonFunction::FirstTimeRun);
    CommonFunction* second = StartAt(90);
    EXPECT_FALSE(second->IsFirstTimeRun());
    EXPECT_EQ(second->GetOfflineMinutes(), 90);
    // The starts are at 0, 90 and 100 minutes, so the result is 100 - 90 = 10 and not 100.
    EXPECT_EQ(StartAt(100)->GetOfflineMinutes(), 10) << "from the latest earlier start, not the first";
    EXPECT_EQ(Prefs::GetString(CommonFunction::FirstTimeRun), firstRun);
}

TEST_F(StartTimes, MinutesRoundHalvesToEven) {
    StartAt(0);
    // 90.5 goes down to 90 here and 91.5 goes up to 92 below, a pair that neither plain rounding
    // up nor cutting off would give.
    EXPECT_EQ(StartAt(90.5)->GetOfflineMinutes(), 90);
    // Stored with minute precision: the previous start counts from 01:30.
    EXPECT_EQ(StartAt(90 + 91.5)->GetOfflineMinutes(), 92);
    // The start at 181.5 was stored as 181, so 183.4 - 181 = 2.4 gives 2.
    EXPECT_EQ(StartAt(181 + 2.4)->GetOfflineMinutes(), 2);
}

TEST_F(StartTimes, ADamagedFirstStartCountsAsAFirstRunAndIsReplaced) {
    Prefs::SetString(CommonFunction::FirstTimeRun, "yesterday");
    // The last start is readable and an hour old, yet the time away must still be 0: the
    // unreadable first start decides.
    Prefs::SetString(CommonFunction::LastTimeRun, CommonFunction::FormatDateTime(kFirstStart - 60 * kMinute));
    CommonFunction* common = StartAt(0);
    EXPECT_TRUE(common->IsFirstTimeRun());
    EXPECT_EQ(common->GetOfflineMinutes(), 0);
    EXPECT_EQ(Prefs::GetString(CommonFunction::FirstTimeRun), CommonFunction::FormatDateTime(kFirstStart));
}

TEST_F(StartTimes, AClockSetBackGivesNegativeMinutes) {
    StartAt(0);
    // The result is not clamped at zero, so callers have to cope with negative minutes.
    EXPECT_EQ(StartAt(-30)->GetOfflineMinutes(), -30);
}

TEST(DateTimeText, IsLocalMinutesAndReadsBackOnlyThatForm) {
    // 123 minutes and 45 seconds past the base time; reading the text back must give exactly the
    // 123 minutes.
    const int64_t t = 1'767'225'600'000 + 123 * kMinute + 45'000;  // seconds are dropped
    const std::string text = CommonFunction::FormatDateTime(t);
    EXPECT_EQ(text.size(), 16u) << text;
    EXPECT_EQ(CommonFunction::ParseDateTime(text), t - 45'000);

    // Covers empty and free text, days, hours and months that don't exist, trailing characters and
    // a wrong separator.
    for (const char* bad : {"", "garbage", "2026-02-30 10:00", "2026-01-01 24:00", "2026-01-01 10:00x",
                            "2026-01-01T10:00", "2026-13-01 10:00"})
        EXPECT_FALSE(CommonFunction::ParseDateTime(bad)) << bad;
}

}  // namespace
}  // namespace bg
