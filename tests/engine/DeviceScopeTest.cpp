// One device's managers and process-wide values: made on first use, all gone at a reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DeviceScope.h"

namespace bg {
namespace {

std::vector<std::string> g_events;
int g_value = 7;  // a process-wide value, 7 in a fresh process

const DeviceScope::OnReset kResetValue([] {
    g_events.push_back("reset value");
    g_value = 7;
});

struct Early {
    static Early& Instance() {
        return DeviceScope::Instance<Early>([] { return new Early(); });
    }
    ~Early() { g_events.push_back("early goes"); }
    int count = 0;
};

struct Late {
    static Late& Instance() {
        return DeviceScope::Instance<Late>([] { return new Late(); });
    }
    ~Late() {
        g_events.push_back("late goes");
        Early::Instance().count = 99;  // asks for a manager that is still there
    }
};

// Asks, while it goes, for a manager that is not there: the one made then goes too.
struct Asker {
    static Asker& Instance() {
        return DeviceScope::Instance<Asker>([] { return new Asker(); });
    }
    ~Asker() { Late::Instance(); }
};

TEST(DeviceScope, AResetDropsTheManagersNewestFirstThenRunsTheResets) {
    DeviceScope::Reset();
    g_events.clear();
    Early& early = Early::Instance();
    early.count = 3;
    EXPECT_EQ(&Early::Instance(), &early) << "one instance until the reset";
    Late::Instance();
    g_value = 1;

    DeviceScope::Reset();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late goes", "early goes", "reset value"}));
    EXPECT_EQ(g_value, 7);
    EXPECT_EQ(Early::Instance().count, 0) << "the next use makes a fresh one";
}

TEST(DeviceScope, AManagerMadeWhileTheOthersGoIsDroppedToo) {
    DeviceScope::Reset();
    Asker::Instance();
    Early::Instance();
    g_events.clear();
    DeviceScope::Reset();  // Early goes, then Asker, which makes Late, which asks for Early again
    EXPECT_EQ(g_events, (std::vector<std::string>{"early goes", "late goes", "early goes", "reset value"}));
    g_events.clear();
    DeviceScope::Reset();
    EXPECT_EQ(g_events, std::vector<std::string>{"reset value"}) << "nothing was left behind";
}

// A scope starts as a fresh process and leaves the same behind.
TEST(DeviceScope, AScopeResetsOnEntryAndOnExit) {
    g_value = 2;
    {
        DeviceScope scope;
        EXPECT_EQ(g_value, 7);
        g_value = 3;
    }
    EXPECT_EQ(g_value, 7);
}

}  // namespace
}  // namespace bg
