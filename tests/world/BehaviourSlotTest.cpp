// Behaviours named in role templates: added with their values when their class exists, nothing when
// it does not.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "world/BehaviourSlot.h"

namespace bg {

// Stand-ins for the path follower and a behaviour variant.
class SlotFollower : public Component {
    BG_COMPONENT(SlotFollower)
};
class SlotBehaviour : public Component {
    BG_COMPONENT(SlotBehaviour)
public:
    int chance() const { return m_proChangeDir; }
    bool pursues() const { return m_enablePursueEnemy; }

private:
    // These defaults differ from the 35 and true that the first test sets, so applied values can
    // be told from untouched ones. The 10 must also survive when a template misspells the field.
    int m_proChangeDir = 10;
    bool m_enablePursueEnemy = false;
};
// Listed after the slot, as a role is: sees both when it wakes.
class SlotProbe : public Component {
    BG_COMPONENT(SlotProbe)
public:
    bool sawFollower = false, sawBehaviour = false;

protected:
    // The result is noted while waking, because a lookup from the test afterwards would find the
    // components even if they had been added too late.
    void Awake() override {
        sawFollower = GetComponent<SlotFollower>() != nullptr;
        sawBehaviour = GetComponent<SlotBehaviour>() != nullptr;
    }
};
// Registration makes a class reachable by its name in a template, and BG_FIELD does the same for a
// member. The names in the second test that are not registered here count as unknown.
BG_REGISTER_COMPONENT(SlotFollower, Component)
BG_REGISTER_COMPONENT(SlotBehaviour, Component, BG_FIELD(m_proChangeDir), BG_FIELD(m_enablePursueEnemy))
BG_REGISTER_COMPONENT(SlotProbe, Component)

namespace {

using test::LogCapture;

// The text is spliced into the slot's JSON object after a comma, so it must hold at least one
// member and no outer braces. The probe follows the slot in the list, which is what gives its
// wake-up check a meaning. Returns null when the template does not parse.
SceneObject* Make(const std::string& slotFields) {
    auto tmpl = Template::Parse(R"({"name": "Enemy", "components": [{"type": "BehaviourSlot", )" +
                                    slotFields + R"(}, {"type": "SlotProbe"}]})",
                                "enemy");
    EXPECT_TRUE(tmpl);
    return tmpl ? Instantiate(*tmpl) : nullptr;
}

TEST(BehaviourSlot, AddsTheNamedComponentsWithTheirValuesBeforeTheRoleWakes) {
    test::TestWorld world;
    LogCapture log;
    SceneObject* go = Make(R"("m_pathFollower": "SlotFollower", "m_behaviour": "SlotBehaviour",
                              "m_behaviourFields": {"m_proChangeDir": 35, "m_enablePursueEnemy": true})");
    ASSERT_TRUE(go);
    auto* behaviour = go->GetComponent<SlotBehaviour>();
    ASSERT_TRUE(behaviour && go->GetComponent<SlotFollower>());
    EXPECT_EQ(behaviour->chance(), 35);
    EXPECT_TRUE(behaviour->pursues());
    EXPECT_FALSE(behaviour->enabled()) << "the host switches behaviours on";
    EXPECT_TRUE(go->GetComponent<SlotFollower>()->enabled());
    EXPECT_TRUE(go->GetComponent<SlotProbe>()->sawFollower);
    EXPECT_TRUE(go->GetComponent<SlotProbe>()->sawBehaviour);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(BehaviourSlot, UnknownNamesAddNothingAndUnknownValuesAreReported) {
    test::TestWorld world;
    LogCapture log;
    SceneObject* later = Make(R"("m_pathFollower": "NotYetWritten", "m_behaviour": "NorThis",
                                 "m_behaviourFields": {"m_whatever": 1})");
    ASSERT_TRUE(later);
    // Two is the number of components listed in the template, so neither unknown name added one.
    // The values meant for the unknown behaviour are passed over without an error too.
    EXPECT_EQ(later->components().size(), 2u);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "a class that arrives later is no fault";

    // One template carries two different mistakes, a misspelt field and a string given for a bool.
    // Both must be reported, so the first may not stop the second from being read, and the
    // behaviour is still added with its default chance of 10.
    SceneObject* wrong = Make(R"("m_behaviour": "SlotBehaviour",
                                 "m_behaviourFields": {"m_proChangeDri": 35, "m_enablePursueEnemy": "yes"})");
    ASSERT_TRUE(wrong && wrong->GetComponent<SlotBehaviour>());
    EXPECT_EQ(wrong->GetComponent<SlotBehaviour>()->chance(), 10);
    EXPECT_TRUE(log.Contains(LogType::Error, "has no field \"m_proChangeDri\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "field \"m_enablePursueEnemy\" of \"SlotBehaviour\""));
}

}  // namespace
}  // namespace bg
