// The manager: interstitial spacing, who shows an ad, failure counting and event relay.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AdsWorld.h"

namespace bg::test {
namespace {

// A plug-in without a network: readiness is whatever the test sets, and start and show calls are
// only counted. A show does not look at readiness, so a wrong choice by the manager appears in the
// counters. The cb events come from IADPlugin; tests raise them by hand, passing the plug-in
// itself as sender, which is how answers reach the manager here.
class FakePlugin final : public IADPlugin {
public:
    explicit FakePlugin(AD_TYPE type) : m_type(type) {}
    bool isInterstitialReady() const override { return interstitialReady; }
    bool isRewardVideoReady() const override { return videoReady; }
    void StartRequestAD() override { ++starts; }
    void StopRequestAD() override {}
    void ShowInterstitialAD() override { ++interstitialShows; }
    void ShowRewardVideo() override { ++videoShows; }
    void SetEnable(bool) override {}
    AD_TYPE GetADType() const override { return m_type; }

    bool interstitialReady = true;
    bool videoReady = true;
    int starts = 0;
    int interstitialShows = 0;
    int videoShows = 0;

private:
    AD_TYPE m_type;
};

using ADManagerTest = AdsWorld;

// For tables of cases, each with a manager of its own.
class ADManagerRuleTest : public ::testing::Test {
protected:
    // The single manager, made afresh after the last one was destroyed.
    static ADManager* FreshManager() { return ADManager::Instance(); }
    // Destroys at once instead of at the end of a frame, because the loops below ask for the next
    // manager without stepping the world in between.
    void Discard(ADManager* manager) { world.engine().DestroyImmediate(&manager->gameObject()); }

    TestWorld world;
};

TEST_F(ADManagerTest, InterstitialsKeepSixtySecondsApartUnlessForced) {
    StartLoaded();
    manager->ShowInterstitialAD(false);
    EXPECT_EQ(service->lastInterstitial().shows, 1) << "the single plug-in without a ratio shows";

    // The shown ad is spent, so the plug-in asks for another in the next frame. From here
    // lastInterstitial() is a new fake whose own show count starts at 0.
    world.StepFrames(1);
    service->lastInterstitial().AnswerLoaded();
    world.Step(30);
    manager->ShowInterstitialAD(false);
    EXPECT_EQ(service->lastInterstitial().shows, 0) << "30 s after the last one";
    manager->ShowInterstitialAD(true);
    EXPECT_EQ(service->lastInterstitial().shows, 1) << "forced";

    world.StepFrames(1);
    service->lastInterstitial().AnswerLoaded();
    // This is 59 s after the forced show but about 89 s after the first one. If forced shows did
    // not restart the spacing, the next call would show.
    world.Step(59);
    manager->ShowInterstitialAD(false);
    EXPECT_EQ(service->lastInterstitial().shows, 0) << "the forced one counts as the last one";
    // 59 + 1.1 = 60.1 s after the forced show, just past the limit.
    world.Step(1.1);
    manager->ShowInterstitialAD(false);
    EXPECT_EQ(service->lastInterstitial().shows, 1);
}

TEST_F(ADManagerTest, NothingShowsWithoutPluginsOrWhileOff) {
    manager->ShowInterstitialAD(true);
    manager->ShowRewardVideo();
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_FALSE(manager->isRewardVideoReady());

    FakePlugin plugin(AD_TYPE::GDT);
    manager->AddADPlugin(&plugin);
    // A null plug-in is offered as well, so the calls below also cover a manager that was handed
    // one.
    manager->AddADPlugin(nullptr);
    manager->SetEnable(false);
    manager->ShowInterstitialAD(true);
    manager->ShowRewardVideo();
    // The fake ignores SetEnable and counts every show call, so a sum of zero means that the
    // manager passed none on.
    EXPECT_EQ(plugin.interstitialShows + plugin.videoShows, 0);
    EXPECT_TRUE(manager->isRewardVideoReady()) << "readiness is the plug-ins' own";
}

// Which network shows, by ratios, readiness and priority mode; the same rule for both kinds.
TEST_F(ADManagerRuleTest, ChoosingWhoShows) {
    struct Entry {
        AD_TYPE type;
        // Empty means that SetADRatio is not called at all, which is a different case from a ratio
        // of 0.
        std::optional<int32_t> ratio;
        bool ready;
    };
    struct Case {
        const char* name;
        std::vector<Entry> plugins;
        bool priority;
        // Empty when nobody may show.
        std::optional<AD_TYPE> shower;
    };
    // Ratios are absent, 0 or 100 and nothing in between, so that no row depends on chance. Rows
    // come in pairs that differ in one thing: with two ready plug-ins and no ratios YOMOB, the
    // last, shows, and the same two in priority mode give GDT, the first.
    const Case cases[] = {
        {"single without ratio", {{AD_TYPE::GDT, {}, true}}, false, AD_TYPE::GDT},
        {"single not ready", {{AD_TYPE::GDT, {}, false}}, false, {}},
        {"no ratios: the last ready one",
         {{AD_TYPE::GDT, {}, true}, {AD_TYPE::YOMOB, {}, true}},
         false,
         AD_TYPE::YOMOB},
        {"ratio 100 sorts first and is certain",
         {{AD_TYPE::GDT, {}, true}, {AD_TYPE::YOMOB, 100, true}},
         false,
         AD_TYPE::YOMOB},
        {"ratio 100 but not ready",
         {{AD_TYPE::GDT, 0, true}, {AD_TYPE::YOMOB, 100, false}},
         false,
         AD_TYPE::GDT},
        {"last not ready: the first ready one",
         {{AD_TYPE::GDT, {}, true}, {AD_TYPE::YOMOB, {}, false}},
         false,
         AD_TYPE::GDT},
        {"priority: the first ready one",
         {{AD_TYPE::GDT, {}, true}, {AD_TYPE::YOMOB, {}, true}},
         true,
         AD_TYPE::GDT},
        {"priority, first not ready",
         {{AD_TYPE::GDT, {}, false}, {AD_TYPE::YOMOB, {}, true}},
         true,
         AD_TYPE::YOMOB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ADManager* fresh = FreshManager();
        // Held by pointer because the manager is given the address of each fake; the vector may
        // move its elements as it grows, but the fakes stay where they are.
        std::vector<std::unique_ptr<FakePlugin>> plugins;
        for (const Entry& e : c.plugins) {
            plugins.push_back(std::make_unique<FakePlugin>(e.type));
            // One flag feeds both kinds, so each row checks interstitials and videos together.
            plugins.back()->interstitialReady = plugins.back()->videoReady = e.ready;
            fresh->AddADPlugin(plugins.back().get());
            if (e.ratio) fresh->SetADRatio(e.type, *e.ratio);
        }
        fresh->setPriorityMode(c.priority);
        fresh->StartRequestAD();
        // Forced, so that the sixty-second spacing plays no part and only the choice of plug-in
        // decides.
        fresh->ShowInterstitialAD(true);
        fresh->ShowRewardVideo();
        for (const auto& p : plugins) {
            // An empty optional equals no type, so in a row without a shower every plug-in is
            // expected to have 0 shows.
            const bool chosen = c.shower == p->GetADType();
            EXPECT_EQ(p->interstitialShows, chosen ? 1 : 0) << EnumName(p->GetADType());
            EXPECT_EQ(p->videoShows, chosen ? 1 : 0) << EnumName(p->GetADType());
        }
        // The manager goes before the fakes, which are destroyed at the end of this round and
        // whose addresses it was given.
        Discard(fresh);
    }
}

TEST_F(ADManagerRuleTest, ThreeInterstitialFailuresInARowStartTheNextPlugin) {
    struct Case {
        const char* name;
        std::vector<const char*> answers;  // "fail", "timeout" or "loaded", in order
        bool nextStarted;
    };
    // The last row has four failures, but the load splits them into runs of two and two, so the
    // limit of three in a row is not reached.
    const Case cases[] = {
        {"three failures", {"fail", "fail", "fail"}, true},
        {"time-outs count as failures", {"timeout", "fail", "timeout"}, true},
        {"two failures", {"fail", "fail"}, false},
        {"a load in between starts the count again", {"fail", "fail", "loaded", "fail", "fail"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ADManager* fresh = FreshManager();
        FakePlugin first(AD_TYPE::ADMOB);
        FakePlugin next(AD_TYPE::GDT);
        fresh->AddADPlugin(&first);
        fresh->AddADPlugin(&next);
        // Set before the start, since the mode decides who is started: in priority mode the second
        // plug-in stays idle until the first one fails.
        fresh->setPriorityMode(true);
        fresh->StartRequestAD();
        ASSERT_EQ(next.starts, 0) << "priority mode starts only the first";
        // A std::string and not a const char*, so that the comparisons below are by content and
        // not by address.
        for (const std::string answer : c.answers) {
            if (answer == "fail") first.cbLoadInterstitialFailed(&first, "no fill");
            if (answer == "timeout") first.cbLoadInterstitialTimeOut(&first);
            if (answer == "loaded") first.cbLoadInterstitialSucess(&first);
        }
        EXPECT_EQ(next.starts, c.nextStarted ? 1 : 0);
        // The hand-over starts the next plug-in only; the failing one is not started a second
        // time.
        EXPECT_EQ(first.starts, 1);
        Discard(fresh);
    }
}

// The same rule with the real AdmobPlugin, whose failures come from the fake service and its own
// retries rather than from events raised by hand.
TEST_F(ADManagerTest, TheAdmobPluginFailingThreeTimesHandsOverToTheNextNetwork) {
    FakePlugin next(AD_TYPE::GDT);
    manager->AddADPlugin(admob);
    manager->AddADPlugin(&next);
    manager->setPriorityMode(true);
    manager->StartRequestAD();
    world.StepFrames(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(next.starts, 0);
        service->lastInterstitial().AnswerFailed("no fill");
        // Passes the 20 s wait after a failure, so the plug-in makes a new interstitial, and that
        // is the one the next round answers. The check at the top of each round shows that one or
        // two failures are not enough.
        world.Step(20.1);
    }
    EXPECT_EQ(next.starts, 1);
    EXPECT_TRUE(log.Contains(LogType::Log, "ADManager.StartADPlugin adType=ADMOB"));
    EXPECT_TRUE(log.Contains(LogType::Log, "ADManager.StartADPlugin adType=GDT"));
}

TEST_F(ADManagerTest, APluginStartedAgainReportsEachEventOnce) {
    FakePlugin first(AD_TYPE::ADMOB);
    FakePlugin next(AD_TYPE::GDT);
    manager->AddADPlugin(&first);
    manager->AddADPlugin(&next);
    manager->StartRequestAD();
    for (int i = 0; i < 3; ++i)
        first.cbLoadInterstitialFailed(&first, "no fill");
    // One start from StartRequestAD, which without priority mode starts both plug-ins, and one
    // from the third failure of the first. The counts of 1 below show that the second start did
    // not connect the manager to the events twice.
    ASSERT_EQ(next.starts, 2);
    next.cbGainRewardItem(&next);
    next.cbRewardVideoClose(&next);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(videoClosed, 1);
}

TEST_F(ADManagerTest, RelaysThePluginsEvents) {
    FakePlugin plugin(AD_TYPE::GDT);
    manager->AddADPlugin(&plugin);
    manager->StartRequestAD();
    plugin.cbLoadRewardVideoSucess(&plugin);
    plugin.cbGainRewardItem(&plugin);
    plugin.cbRewardVideoClose(&plugin);
    plugin.cbInterstitialClose(&plugin);
    // Neither of these two events may count as a load or a close: the totals below stay at 1 each,
    // from the four events before them.
    plugin.cbLoadRewardVideoFailed(&plugin, "no fill");
    plugin.cbLoadRewardVideoTimeOut(&plugin);
    EXPECT_EQ(videoLoaded, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(interstitialClosed, 1);
}

}  // namespace
}  // namespace bg::test
