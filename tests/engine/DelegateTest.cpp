/*
 * Checks when two delegates count as equal, when one reads as empty, and how an event runs its
 * list while that list changes. The free functions and listener methods each append a letter and
 * the passed value to the list behind g_calls, so one comparison of strings shows who ran and in
 * what order. The fixture points g_calls at its own list before each test, so these listeners may
 * run only inside a test of that fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Delegate.h"
#include "engine/Engine.h"

namespace bg {
namespace {

std::vector<std::string>* g_calls = nullptr;
void FreeA(int v) {
    g_calls->push_back("A" + std::to_string(v));
}
void FreeB(int v) {
    g_calls->push_back("B" + std::to_string(v));
}

class Listener : public Component {
public:
    void OnValue(int v) { g_calls->push_back("L" + std::to_string(v)); }
    void OnOther(int v) { g_calls->push_back("O" + std::to_string(v)); }
};

struct PlainManager {
    void OnValue(int v) { g_calls->push_back("M" + std::to_string(v)); }
};

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Declared before the world and so destroyed after it.
    std::vector<std::string> calls;
    test::TestWorld world;
};

TEST_F(DelegateTest, EqualityIsSameObjectAndMethodOrSameFunction) {
    auto* a = SceneObject::Create("a")->AddComponent<Listener>();
    auto* b = SceneObject::Create("b")->AddComponent<Listener>();
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&FreeA), D(&FreeA));
    EXPECT_FALSE(D(&FreeA) == D(&FreeB));
    EXPECT_EQ(D(a, &Listener::OnValue), D(a, &Listener::OnValue));
    EXPECT_FALSE(D(a, &Listener::OnValue) == D(b, &Listener::OnValue));
    EXPECT_FALSE(D(a, &Listener::OnValue) == D(a, &Listener::OnOther));
    // A lambda's identity comes from its making: a copy equals its source, while a second lambda
    // with the same text does not.
    const D lambda = D::Lambda([](int) {});
    const D copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == D::Lambda([](int) {}));
}

TEST_F(DelegateTest, ListenersOfDestroyedObjectsReadAsEmpty) {
    auto* a = SceneObject::Create("a")->AddComponent<Listener>();
    PlainManager manager;
    using D = Delegate<void(int)>;
    const D method(a, &Listener::OnValue);
    // Bound ties the lambda to the component, so it reads as empty once that object is destroyed.
    const D bound = D::Bound(a, [](int) {});
    EXPECT_FALSE(method.IsEmpty());
    EXPECT_FALSE(D(&manager, &PlainManager::OnValue).IsEmpty());  // not an engine object: never dies
    EXPECT_TRUE(D().IsEmpty());
    EXPECT_TRUE(D(static_cast<Listener*>(nullptr), &Listener::OnValue).IsEmpty());
    world.engine().DestroyImmediate(&a->gameObject());
    EXPECT_TRUE(method.IsEmpty());
    EXPECT_TRUE(bound.IsEmpty());
    EXPECT_FALSE(D(&FreeA).IsEmpty());
}

TEST_F(DelegateTest, EventKeepsOrderSkipsDeadListenersAndToleratesChangesDuringInvoke) {
    auto* a = SceneObject::Create("a")->AddComponent<Listener>();
    Event<int> ev;
    ev += Delegate<void(int)>(&FreeA);
    ev += Delegate<void(int)>(a, &Listener::OnValue);
    ev += Delegate<void(int)>(&FreeB);
    // Removes FreeA from inside the running event. A1 is already recorded by then; the second
    // Invoke finds FreeA gone and the component dead, which leaves B2.
    ev += Delegate<void(int)>::Lambda([&ev](int) { ev -= Delegate<void(int)>(&FreeA); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "L1", "B1"}));
    calls.clear();
    world.engine().DestroyImmediate(&a->gameObject());
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B2"}));
    // The dead listener is skipped but still counted beside FreeB and the lambda, until Prune
    // drops it.
    EXPECT_EQ(ev.size(), 3u);
    ev.Prune();
    EXPECT_EQ(ev.size(), 2u);
}

TEST_F(DelegateTest, RemoveTakesTheLastOccurrence) {
    Event<int> ev;
    ev += Delegate<void(int)>(&FreeA);
    ev += Delegate<void(int)>(&FreeB);
    ev += Delegate<void(int)>(&FreeA);
    // From A, B, A the last A goes, which leaves A0, B0; taking the first would give B0, A0.
    EXPECT_TRUE(ev.Remove(Delegate<void(int)>(&FreeA)));
    ev.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "B0"}));
    EXPECT_FALSE(Event<int>().Remove(Delegate<void(int)>(&FreeA)));
}

}  // namespace
}  // namespace bg
