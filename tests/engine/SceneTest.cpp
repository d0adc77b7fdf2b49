/*
 * Drives a small world one frame at a time and checks what the engine calls on its components, in
 * which order, and what becomes of objects that are hidden, moved, destroyed or found again.
 * Components defined here write the hooks they receive into a journal, and a test compares that
 * journal with the expected list after a Step. Journals are often cleared just before the action
 * under test, so that the list holds that action's entries alone. The fixed step is 0.02 seconds,
 * so the length passed to Step decides whether FixedUpdate entries appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace bg {
namespace {

// Records every hook it receives into a shared journal.
class Probe : public Component {
public:
    // The journal is borrowed and must outlive the component, because OnDisable and OnDestroy
    // still write to it while the world goes down.
    explicit Probe(std::vector<std::string>* journal, std::string tag = "p")
        : m_journal(journal), m_tag(std::move(tag)) {}
    // Counters serve the tests that ask how often a hook ran, where the exact journal does not
    // matter.
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    // Optional behaviour run inside Update. It gets the probe itself, so a test can add
    // components, destroy objects or throw from the middle of a walk.
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        // The count and the journal entry come first, so an Update that throws is still recorded.
        // The check is needed because calling an empty std::function throws.
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void LateUpdate() override {
        ++lateUpdates;
        Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Entries read as tag, dot, hook, such as "c.OnDisable", so several probes can share one
    // journal and still be told apart.
    void Note(const char* hook) { m_journal->push_back(m_tag + "." + hook); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
};

// Overrides no per-frame hook.
class Idle : public Component {};

// Gives its users an Update through a class template.
template <typename Derived>
class Ticking : public Component {
protected:
    // The override sits in the template, not in the final class, so the engine must notice an
    // Update that is inherited. The cast is valid as long as Derived is the class that inherits
    // from this instance of the template.
    void Update() override { static_cast<Derived*>(this)->Tick(); }
};
// Declares no Update of its own. Tick is public because the base template calls it from outside
// the class.
class Ticker : public Ticking<Ticker> {
public:
    explicit Ticker(std::vector<std::string>* journal) : m_journal(journal) {}
    // Writes the hook's name rather than its own, so the entry lines up with those of the other
    // components in the expected lists.
    void Tick() { m_journal->push_back("t.Update"); }

private:
    std::vector<std::string>* m_journal;
};

// Overrides a single per-frame hook, so it must appear in the LateUpdate walk and in no other.
class LateOnly : public Component {
public:
    explicit LateOnly(std::vector<std::string>* journal) : m_journal(journal) {}

protected:
    void LateUpdate() override { m_journal->push_back("l.LateUpdate"); }

private:
    std::vector<std::string>* m_journal;
};

// Its Update goes to sleep when asked to, and runs `onUpdate` (to wake others) while awake.
class Sleeper : public Component {
public:
    Sleeper(std::vector<std::string>* journal, std::string tag, bool asleepFromAwake = false)
        : m_journal(journal), m_tag(std::move(tag)), m_asleepFromAwake(asleepFromAwake) {}
    bool sleepAfterUpdate = false;
    std::function<void()> onUpdate;
    // Gives tests and other components' hooks a public way to wake this one's Update.
    void Poke() { Wake(Hook::Update); }

protected:
    void Awake() override {
        // Sleeps before the first walk could reach it, so Update is held back from the very first
        // frame.
        if (m_asleepFromAwake) Sleep(Hook::Update);
    }
    void Start() override { m_journal->push_back(m_tag + ".Start"); }
    void Update() override {
        m_journal->push_back(m_tag + ".Update");
        if (onUpdate) onUpdate();
        // Comes last, so the Update that asks for sleep is itself still recorded and can still
        // wake others. The skipping starts with the next frame.
        if (sleepAfterUpdate) Sleep(Hook::Update);
    }
    // Stays awake while Update sleeps, which shows that sleep applies to one hook and not to the
    // whole component.
    void LateUpdate() override { m_journal->push_back(m_tag + ".LateUpdate"); }

private:
    std::vector<std::string>* m_journal;
    std::string m_tag;
    bool m_asleepFromAwake;
};

// GoogleTest builds a new fixture for every test, so no object or journal entry carries over.
// Members are destroyed in reverse order, so the journal must stay declared before the world.
class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world: destruction hooks write to it
    test::TestWorld world;
};

// Awake and OnEnable arrive inside AddComponent, while Start waits for the next frame and comes
// ahead of even FixedUpdate.
TEST_F(SceneTest, HooksRunInFrameOrderWithStartBeforeFirstUpdate) {
    auto* go = SceneObject::Create("A");
    go->AddComponent<Probe>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    journal.clear();
    // Exactly one fixed step long, so one FixedUpdate is expected.
    world.engine().Step(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    journal.clear();
    // Destroy only queues the object: nothing is journalled until the frame's end, and the object
    // still gets its Update and LateUpdate in that frame.
    world.engine().Destroy(go);
    EXPECT_TRUE(journal.empty());
    // Half a fixed step, with nothing carried over from before, so no FixedUpdate appears in the
    // list below.
    world.engine().Step(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

// Checks how many fixed steps a run of frames yields. Time is collected and spent in portions of
// 0.02, and what is left stays for the next frame: 0.05 gives two steps and leaves 0.01, so
// another 0.01 makes the third. A frame of 1.0 counts as 0.333, which holds 16 whole steps.
TEST(SceneTiming, FixedStepsFollowTheAccumulator) {
    std::vector<std::string> journal;
    struct Case {
        std::vector<double> frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {{0.01}, 0},        // not enough yet
        {{0.01, 0.01}, 1},  // two halves make a step
        {{0.05}, 2},        // 2.5 steps: the rest carries over
        {{0.05, 0.01}, 3},  // ...and completes the third
        {{1.0}, 16},        // a long frame is cut to a third of a second
        {{1.0 / 60, 1.0 / 60, 1.0 / 60}, 2},
    };
    for (const auto& c : cases) {
        // A new world per case starts the accumulator at zero. A remainder of 0.01 from the case
        // before would turn the 16 steps of the long frame into 17.
        test::TestWorld w;
        auto* probe = SceneObject::Create("F")->AddComponent<Probe>(&journal);
        for (double dt : c.frames)
            w.engine().Step(dt);
        EXPECT_EQ(probe->fixedUpdates, c.expectedSteps)
            << "frames: " << c.frames.size() << " first " << c.frames[0];
    }
}

TEST_F(SceneTest, TimeScaleZeroHoldsGameTimeAndFixedStepsButNotRealTime) {
    auto* probe = SceneObject::Create("T")->AddComponent<Probe>(&journal);
    // The world's own Step divides a span into many frames, while the engine's Step runs a single
    // one. That is why more than 60 updates can be expected below.
    world.Step(0.1);
    const double gameBefore = Time::time();
    const double realBefore = Time::realtimeSinceStartup();
    const int fixedBefore = probe->fixedUpdates;
    // From here frames go on with a delta of zero, so the accumulator gains nothing and no fixed
    // step falls due, however much real time passes.
    Time::setTimeScale(0);
    world.Step(1.0);
    EXPECT_DOUBLE_EQ(Time::time(), gameBefore);
    EXPECT_EQ(probe->fixedUpdates, fixedBefore);
    EXPECT_GT(probe->updates, 60);  // frames still run
    // Real time is compared as a difference, with a tolerance for the rounding of many added
    // frames.
    EXPECT_NEAR(Time::realtimeSinceStartup() - realBefore, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
}

// A component runs only while it is enabled and its object and the parents above it are active.
// The probe sits on the child while the parent is switched, to show that the state reaches down.
TEST_F(SceneTest, InactiveObjectsAndDisabledComponentsGetNoUpdates) {
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child", &parent->transform());
    auto* probe = child->AddComponent<Probe>(&journal, "c");
    world.engine().Step(0.02);
    ASSERT_EQ(probe->updates, 1);

    journal.clear();
    // OnDisable reaches the child's component within this call, not at the next frame. The child's
    // own flag stays true, so it comes back with its parent.
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    world.engine().Step(0.02);
    EXPECT_EQ(probe->updates, 1);

    journal.clear();
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable"}));
    // Switches off the component alone. Its object remains active, yet the frame below must leave
    // the count at 1.
    probe->setEnabled(false);
    world.engine().Step(0.02);
    EXPECT_EQ(probe->updates, 1);
    probe->setEnabled(true);
    world.engine().Step(0.02);
    EXPECT_EQ(probe->updates, 2);
}

// On an inactive object AddComponent calls no hook. The first activation then delivers Awake and
// OnEnable together, in that order.
TEST_F(SceneTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    auto* go = SceneObject::Create("Hidden");
    go->SetActive(false);
    go->AddComponent<Probe>(&journal);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

// A component added in the middle of a walk must not join that walk: it gets its first Update in
// the following frame, after its Start.
TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* go = SceneObject::Create("Spawner");
    auto* spawner = go->AddComponent<Probe>(&journal, "s");
    Probe* spawned = nullptr;
    spawner->onUpdate = [&](Probe& self) {
        // The hook runs in both frames, and without the check the second would add another
        // component and overwrite the pointer.
        if (!spawned) spawned = self.gameObject().AddComponent<Probe>(&journal, "n");
    };
    world.engine().Step(0.01);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 0);
    journal.clear();
    // This second 0.01 completes a fixed step, so finding n.Start at the front shows that Start
    // precedes FixedUpdate as well.
    world.engine().Step(0.01);
    EXPECT_EQ(journal.front(), "n.Start");
    EXPECT_EQ(spawned->updates, 1);
}

// Destroying the root takes its child and the child's component along. References hold until the
// frame ends and then test as false.
TEST_F(SceneTest, DestroyTakesChildrenAtEndOfFrameAndRefsReadAsNone) {
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", &root->transform());
    auto* probe = child->AddComponent<Probe>(&journal);
    Ref<SceneObject> rootRef(root), childRef(child);
    Ref<Probe> probeRef(probe);
    // Not set at all, so it tests as false like the others but must not report that its target was
    // destroyed.
    Ref<Probe> never;

    world.engine().Destroy(root);
    EXPECT_TRUE(rootRef && childRef && probeRef);  // still there during the frame
    world.engine().Step(0.01);
    EXPECT_FALSE(rootRef || childRef || probeRef);
    EXPECT_TRUE(rootRef.IsDestroyed() && childRef.IsDestroyed() && probeRef.IsDestroyed());
    EXPECT_FALSE(never.IsDestroyed());
    EXPECT_EQ(world.engine().objectCount(), 0u);
    EXPECT_EQ(world.engine().Find("Root"), nullptr);
}

// The walk is standing on a when b, the next in line, disappears. It must pass over the hole and
// still reach c.
TEST_F(SceneTest, DestroyImmediateDuringUpdateIsSafeForTheRestOfTheWalk) {
    auto* a = SceneObject::Create("A")->AddComponent<Probe>(&journal, "a");
    auto* b = SceneObject::Create("B")->AddComponent<Probe>(&journal, "b");
    auto* c = SceneObject::Create("C")->AddComponent<Probe>(&journal, "c");
    a->onUpdate = [&](Probe&) { world.engine().DestroyImmediate(&b->gameObject()); };
    // One frame only: the hook above goes through b, which no longer exists after its first call.
    world.engine().Step(0.01);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(world.engine().objectCount(), 2u);
}

// Look-ups stop finding the component as soon as it is queued, though it leaves its object's list
// at the end of the frame.
TEST_F(SceneTest, DestroyingAComponentLeavesTheObject) {
    auto* go = SceneObject::Create("Host");
    auto* probe = go->AddComponent<Probe>(&journal);
    world.engine().Destroy(probe);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);  // already gone for look-ups
    world.engine().Step(0.01);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(go->components().empty());
}

TEST_F(SceneTest, GetOrAddComponentKeepsOneAndReplacesADestroyedOne) {
    struct Marker : Component {};
    auto* go = SceneObject::Create("Host");
    Marker* first = go->GetOrAddComponent<Marker>();
    // With a live one present, a second call returns it instead of adding another.
    EXPECT_EQ(go->GetOrAddComponent<Marker>(), first);
    world.engine().Destroy(first);
    // The first is queued but still in memory, so the two addresses are bound to differ, and the
    // comparison below really shows that a new one was made.
    Marker* second = go->GetOrAddComponent<Marker>();
    EXPECT_NE(second, first) << "one that is going does not count";
    world.engine().Step(0.01);
    EXPECT_EQ(go->GetComponents<Marker>(), std::vector<Marker*>{second});
}

// Survival belongs to a whole tree: marking the child also keeps the root above it. The path with
// a slash checks that the child still hangs under that root.
TEST_F(SceneTest, ResetSceneKeepsOnlyObjectsMarkedToSurvive) {
    auto* kept = SceneObject::Create("Kept");
    auto* keptChild = SceneObject::Create("KeptChild", &kept->transform());
    keptChild->DontDestroyOnLoad();  // marks the root
    SceneObject::Create("Gone");
    world.engine().ResetScene();
    world.engine().Step(0.01);
    EXPECT_NE(world.engine().Find("Kept"), nullptr);
    EXPECT_NE(world.engine().Find("Kept/KeptChild"), nullptr);
    EXPECT_EQ(world.engine().Find("Gone"), nullptr);
}

// The same search returns null by default and finds the component when the argument asks for
// inactive ones too.
TEST_F(SceneTest, FindByTypeSkipsInactiveUnlessAsked) {
    auto* go = SceneObject::Create("X");
    go->AddComponent<Probe>(&journal);
    go->SetActive(false);
    EXPECT_EQ(world.engine().FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.engine().FindObjectOfType<Probe>(true), nullptr);
}

// A child's world position is its local position scaled, turned and then moved by the parent: (0,
// 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
TEST_F(SceneTest, TransformComposesParentAndKeepsWorldOnReparent) {
    auto* parent = SceneObject::Create("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("C", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    // forward of a 90° yaw is +x; scaled by 2
    EXPECT_EQ(child->transform().position(), Vector3(12, 0, 0));

    // With true, the world placement is kept and the local values are recomputed, so the parent's
    // scale of 2 moves into the child's own scale.
    child->transform().SetParent(nullptr, true);
    EXPECT_EQ(child->transform().position(), Vector3(12, 0, 0));
    EXPECT_EQ(child->transform().localScale(), Vector3(2, 2, 2));

    // With false, the local numbers are kept as they are and now count from the parent, so the
    // child moves in the world.
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(child->transform().localPosition(), Vector3(12, 0, 0));
    // a parent cannot become a child of its own descendant
    EXPECT_FALSE(parent->transform().SetParent(&child->transform()));
}

// Starting from a, b, c, the first move gives c, a, b and the second gives c, b, a, so a ends at
// index 2.
TEST_F(SceneTest, SiblingIndexOrdersChildren) {
    auto* root = SceneObject::Create("R");
    auto* a = SceneObject::Create("a", &root->transform());
    auto* b = SceneObject::Create("b", &root->transform());
    auto* c = SceneObject::Create("c", &root->transform());
    c->transform().SetAsFirstSibling();
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

TEST_F(SceneTest, ChildrenLeavingKeepTheOthersInOrder) {
    auto* root = SceneObject::Create("R");
    std::vector<SceneObject*> kids;
    for (const char* name : {"a", "b", "c", "d", "e"})
        kids.push_back(SceneObject::Create(name, &root->transform()));
    // The kids vector keeps the order of creation, so its indexes stay valid while the siblings
    // shift: a b c d e becomes a b d e, then a b d, then b d.
    kids[2]->transform().SetParent(nullptr);  // the middle
    kids[4]->transform().SetParent(nullptr);  // the last
    kids[0]->transform().SetParent(nullptr);  // the first
    ASSERT_EQ(root->transform().childCount(), 2u);
    EXPECT_EQ(root->transform().GetChild(0), &kids[1]->transform());
    EXPECT_EQ(root->transform().GetChild(1), &kids[3]->transform());
    // A child that returns joins at the end and does not go back to its old place, giving b, d, c.
    kids[2]->transform().SetParent(&root->transform());
    EXPECT_EQ(root->transform().GetChild(2), &kids[2]->transform());
}

// The thrower is added first, so its exception strikes before the other component's turn. That one
// must still get Update and LateUpdate in the same frame.
TEST_F(SceneTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    auto* thrower = SceneObject::Create("Thrower")->AddComponent<Probe>(&journal, "t");
    thrower->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    auto* other = SceneObject::Create("Other")->AddComponent<Probe>(&journal, "o");
    // Must exist before the Step, as it can report only what is logged while it is alive.
    test::LogCapture log;
    world.engine().Step(0.01);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(other->updates, 1);
    EXPECT_EQ(other->lateUpdates, 1);
}

// Hooks are registered out of order on purpose: the phase decides when they run, not the order of
// registration.
TEST_F(SceneTest, FrameHooksRunInTheirPhases) {
    std::vector<std::string> order;
    world.engine().AddFrameHook(FramePhase::Render, [&] { order.push_back("render"); });
    world.engine().AddFrameHook(FramePhase::Transport, [&] { order.push_back("transport"); });
    const auto endId = world.engine().AddFrameHook(FramePhase::EndOfFrame, [&] { order.push_back("end"); });
    world.engine().AddFrameHook(FramePhase::PhysicsStep, [&] { order.push_back("physics"); });
    world.engine().AddFrameHook(FramePhase::Input, [&] { order.push_back("input"); });
    world.engine().Step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "transport", "physics", "end", "render"}));
    world.engine().RemoveFrameHook(endId);
    order.clear();
    // Far below a fixed step, so the physics hook is not called, and the end hook is missing
    // because it was removed through its id.
    world.engine().Step(0.001);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "transport", "render"}));
}

// Each hook reaches the components that override it, in the order they were added, whatever else
// is in the scene; a component that is disabled, enabled again or destroyed keeps that order.
TEST_F(SceneTest, EachHookRunsInAdditionOrderForTheComponentsThatOverrideIt) {
    auto* first = SceneObject::Create("A");
    first->AddComponent<Probe>(&journal, "a");
    // Must cause no entry and no gap in the walks, since it overrides none of their hooks.
    first->AddComponent<Idle>();
    auto* ticker = SceneObject::Create("B")->AddComponent<Ticker>(&journal);
    // Sits on the first object but was added after the ticker, so the engine meets it between the
    // ticker and the last probe.
    first->AddComponent<LateOnly>(&journal);
    auto* second = SceneObject::Create("C")->AddComponent<Probe>(&journal, "b");
    journal.clear();
    // One whole frame in steady state. Each hook finishes its walk over all components before the
    // next hook begins.
    const std::vector<std::string> frame = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",     "t.Update",
                                            "b.Update",      "a.LateUpdate",  "l.LateUpdate", "b.LateUpdate"};
    world.engine().Step(0.02);
    // Start runs for both probes before the first FixedUpdate, and in the first frame alone.
    std::vector<std::string> expected = {"a.Start", "b.Start"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, expected);
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        world.engine().Step(0.02);
        EXPECT_EQ(journal, frame) << "frame " << i + 2;
    }

    ticker->setEnabled(false);
    journal.clear();
    world.engine().Step(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "l.LateUpdate", "b.LateUpdate"}));
    ticker->setEnabled(true);
    // Drops entries that enabling may write by itself, so that only the frame's hooks are
    // compared.
    journal.clear();
    world.engine().Step(0.02);
    EXPECT_EQ(journal, frame);

    // Takes the object with its three components. They still get this whole frame, and the probe's
    // last two hooks close it.
    Destroy(first);
    journal.clear();
    world.engine().Step(0.02);
    expected = frame;
    expected.insert(expected.end(), {"a.OnDisable", "a.OnDestroy"});
    EXPECT_EQ(journal, expected);
    journal.clear();
    world.engine().Step(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.FixedUpdate", "t.Update", "b.Update", "b.LateUpdate"}));
    // The probe writes OnDisable at once, which the clear below removes. With it out, the ticker
    // is the only one left with something to call.
    second->setEnabled(false);
    journal.clear();
    world.engine().Step(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Update"}));
}

// A sleeping hook is passed over, its other hooks go on; woken, by itself or by another component's
// hook earlier or later in the same walk, it is called in its place among the others again.
TEST_F(SceneTest, ASleepingHookIsNotCalledAndWakesInItsPlace) {
    auto* a = SceneObject::Create("A")->AddComponent<Sleeper>(&journal, "a");
    auto* b = SceneObject::Create("B")->AddComponent<Sleeper>(&journal, "b");
    auto* c = SceneObject::Create("C")->AddComponent<Sleeper>(&journal, "c");
    const std::vector<std::string> all = {"a.Update",     "b.Update",     "c.Update",
                                          "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"};
    // Gets Start out of the way, so the journals compared below hold per-frame hooks alone.
    world.engine().Step(0.01);
    journal.clear();
    b->sleepAfterUpdate = true;
    world.engine().Step(0.01);
    EXPECT_EQ(journal, all);  // it sleeps after this Update
    EXPECT_TRUE(b->isAsleep(Component::Hook::Update));
    EXPECT_FALSE(b->isAsleep(Component::Hook::LateUpdate));
    for (int i = 0; i < 2; ++i) {
        journal.clear();
        world.engine().Step(0.01);
        EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                     "c.LateUpdate"}));
    }

    // Cleared before waking, or the component would fall asleep again after its next Update.
    b->sleepAfterUpdate = false;
    b->Poke();
    EXPECT_FALSE(b->isAsleep(Component::Hook::Update));
    journal.clear();
    world.engine().Step(0.01);
    EXPECT_EQ(journal, all);

    // Woken by a hook before its own in the walk: called in the same walk. Woken by one after it:
    // from the next walk on, in its place.
    c->sleepAfterUpdate = true;
    a->sleepAfterUpdate = true;
    // Puts the first and the last to sleep while the middle one stays awake to wake them.
    world.engine().Step(0.01);
    // The flags go off while both sleep, so that once woken they stay awake for the final frame.
    c->sleepAfterUpdate = false;
    a->sleepAfterUpdate = false;
    // Wakes one component behind the walk and one ahead of it. In the next frame c still gets its
    // turn, but a's turn has passed, so a waits for the frame after.
    b->onUpdate = [&] {
        c->Poke();
        a->Poke();
    };
    journal.clear();
    world.engine().Step(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "c.LateUpdate"}));
    b->onUpdate = nullptr;
    journal.clear();
    world.engine().Step(0.01);
    EXPECT_EQ(journal, all);
}

// Asleep from its Awake, a component still starts and is first called once woken; its place in the
// order holds while the engine closes the holes its destroyed neighbours left.
TEST_F(SceneTest, ASleepingHookKeepsItsPlaceFromAwakeAndThroughTheListsCompaction) {
    // These are added first, so the holes they leave lie in front of the three that stay, which
    // must then move up without changing their order.
    std::vector<SceneObject*> doomed;
    for (int i = 0; i < 6; ++i) {
        doomed.push_back(SceneObject::Create("D"));
        doomed.back()->AddComponent<Sleeper>(&journal, "d");
    }
    auto* first = SceneObject::Create("A")->AddComponent<Sleeper>(&journal, "a");
    // The last argument makes it sleep from Awake. It lies between the two others, so a wrong
    // place after waking would show in the journal.
    auto* asleep = SceneObject::Create("S")->AddComponent<Sleeper>(&journal, "s", true);
    auto* last = SceneObject::Create("Z")->AddComponent<Sleeper>(&journal, "z");
    world.engine().Step(0.01);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Update"), 0);
    EXPECT_TRUE(asleep->isAsleep(Component::Hook::Update));

    for (SceneObject* o : doomed)
        Destroy(o);
    // The six are destroyed at the end of this frame, while s is still asleep, so its place has to
    // be kept without its being called.
    world.engine().Step(0.01);
    last->Poke();  // awake already: nothing changes
    asleep->Poke();
    journal.clear();
    world.engine().Step(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "s.Update", "z.Update", "a.LateUpdate",
                                                 "s.LateUpdate", "z.LateUpdate"}));
    EXPECT_FALSE(first->isAsleep(Component::Hook::Update));
}

}  // namespace
}  // namespace bg
