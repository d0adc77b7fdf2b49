/*
 * Tests how SceneSingleton finds, makes, keeps and replaces its one instance. Instance() returns a
 * copy already in the scene, active or not, and makes a named object when there is none. A copy
 * that wakes while another is the instance destroys itself at the end of the frame, leaving the
 * object that carries it. The instance survives a scene reset, and Ref handles let the tests see
 * whether a component or object has died without touching a stale pointer.
 */
#include "core/SceneSingleton.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"

namespace bg {

class SoloService : public SceneSingleton<SoloService> {};

// Records what AwakeSingleton answered each time a copy woke.
class GuardedService : public SceneSingleton<GuardedService> {
public:
    // Static, so the record outlasts the copies that write it. Nothing clears it, so the exact
    // comparison below needs one test to be the sole user of this class.
    static inline std::vector<bool> s_answers;
    static inline int s_setups = 0;

protected:
    // Overriding replaces the base Awake, so the duplicate check has to be called here. A false
    // answer must return before any setup, since that copy is about to be destroyed.
    void Awake() override {
        const bool single = AwakeSingleton();
        s_answers.push_back(single);
        if (!single) return;
        ++s_setups;
    }
};

namespace {

TEST(SceneSingletonTest, FirstUseMakesOneObjectNamedAfterTheClass) {
    test::TestWorld world;
    test::LogCapture log;
    ASSERT_FALSE(SoloService::HasInstance());

    SoloService* made = SoloService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "SoloService");
    EXPECT_EQ(log.Count(LogType::Log), 1u);
    EXPECT_TRUE(log.Contains(LogType::Log, "SoloService"));

    // Repeated use neither makes nor logs anything: the log count is still one at the end.
    EXPECT_EQ(SoloService::Instance(), made);
    Ref<SoloService> ref = made;
    world.StepFrames(1);
    EXPECT_TRUE(ref) << "the only copy must not take itself for a duplicate";
    EXPECT_EQ(SoloService::Instance(), made);
    EXPECT_EQ(world.engine().objectCount(), 1u);
    EXPECT_EQ(log.Count(LogType::Log), 1u);
}

TEST(SceneSingletonTest, DestroyedInstanceIsMadeAgain) {
    test::TestWorld world;
    Ref<SoloService> old = SoloService::Instance();
    world.engine().DestroyImmediate(&old->gameObject());
    EXPECT_FALSE(SoloService::HasInstance());

    SoloService* fresh = SoloService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(world.engine().objectCount(), 1u);
}

// Whether the object holding the component placed beforehand is active (Awake has run) or not
// (only a scene search finds it).
class SceneSingletonPlacedTest : public ::testing::TestWithParam<bool> {
protected:
    test::TestWorld world;
};

TEST_P(SceneSingletonPlacedTest, InstanceUsesTheComponentAlreadyInTheScene) {
    SceneObject* holder = SceneObject::Create("Holder");
    // Set before the component is added: on an inactive holder its Awake does not run, and
    // Instance() has to find it by searching.
    holder->SetActive(GetParam());
    Ref<SoloService> placed = holder->AddComponent<SoloService>();
    test::LogCapture log;

    EXPECT_EQ(SoloService::Instance(), placed.get());
    EXPECT_EQ(world.engine().objectCount(), 1u);
    EXPECT_EQ(log.Count(LogType::Log), 0u);

    holder->SetActive(true);  // an inactive one wakes now and must recognise itself
    world.StepFrames(1);
    ASSERT_TRUE(placed);
    EXPECT_EQ(SoloService::Instance(), placed.get());
}

INSTANTIATE_TEST_SUITE_P(HolderActive, SceneSingletonPlacedTest, ::testing::Bool());

// Whether the copy arrives in the same scene or after a scene reset.
class SceneSingletonDuplicateTest : public ::testing::TestWithParam<bool> {
protected:
    test::TestWorld world;
};

TEST_P(SceneSingletonDuplicateTest, LaterCopyDestroysItselfAtTheEndOfTheFrame) {
    SoloService* first = SoloService::Instance();
    // The first instance outlives the reset, so a copy added in the new scene is still the
    // duplicate.
    if (GetParam()) {
        world.engine().ResetScene();
        world.StepFrames(1);
    }
    Ref<SceneObject> other = SceneObject::Create("Other");
    Ref<SoloService> copy = other->AddComponent<SoloService>();
    EXPECT_TRUE(copy) << "destruction waits for the end of the frame";
    EXPECT_EQ(SoloService::Instance(), first);

    world.StepFrames(1);
    EXPECT_TRUE(copy.IsDestroyed());
    EXPECT_TRUE(other) << "only the copy goes, not the object carrying it";
    EXPECT_EQ(SoloService::Instance(), first);
    EXPECT_EQ(world.engine().FindObjectsOfType<SoloService>(true).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AfterSceneReset, SceneSingletonDuplicateTest, ::testing::Bool());

TEST(SceneSingletonTest, InstanceSurvivesSceneReset) {
    test::TestWorld world;
    Ref<SoloService> kept = SoloService::Instance();
    // An ordinary object for contrast; its destruction shows that the reset took effect.
    Ref<SceneObject> level = SceneObject::Create("Level");

    world.engine().ResetScene();
    world.StepFrames(1);
    EXPECT_TRUE(level.IsDestroyed());
    ASSERT_TRUE(kept);
    EXPECT_EQ(SoloService::Instance(), kept.get());
    EXPECT_EQ(world.engine().objectCount(), 1u);
}

TEST(SceneSingletonTest, OverriddenAwakeIsToldWhichCopyIsTheDuplicate) {
    test::TestWorld world;
    Ref<GuardedService> first = GuardedService::Instance();
    Ref<GuardedService> copy = SceneObject::Create("Copy")->AddComponent<GuardedService>();
    // Instance() wakes the first copy, which answers true and counts one setup; the added one
    // answers false and returns early.
    EXPECT_EQ(GuardedService::s_answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(GuardedService::s_setups, 1);

    world.StepFrames(1);
    EXPECT_TRUE(copy.IsDestroyed());

    world.engine().ResetScene();
    world.StepFrames(1);
    ASSERT_TRUE(first) << "the override still keeps the instance across scenes";
    EXPECT_EQ(GuardedService::Instance(), first.get());
}

}  // namespace
}  // namespace bg
