/*
 * Exercises SceneObjectPool against a temporary asset folder holding two templates, one with a
 * PoolCrate component and one without. The tests load objects by path, hand them back and compare
 * pointers, idle counts and the engine's object count to tell reuse from new instances. Handing
 * back deactivates an object and moves it under the pool, and a later load of the same path
 * activates it again under the requested parent. Objects that were not loaded from the pool, or
 * whose typed load failed, are ignored on return.
 */
#include "core/SceneObjectPool.h"

#include <gtest/gtest.h>

#include <string>

#include "TemplateFiles.h"
#include "TestWorld.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"

namespace bg {

class PoolCrate : public Component {};
// The templates name their components by string, so the class has to be registered before
// "PoolCrate" in the JSON can be instantiated.
BG_REGISTER_COMPONENT(PoolCrate, Component)

namespace {

const std::string kCrate = "Prefab/PoolCrate";
const std::string kPlain = "Prefab/PoolPlain";  // without a PoolCrate

class SceneObjectPoolTest : public ::testing::Test {
protected:
    SceneObjectPoolTest() {
        test::WriteTemplate(assets.path(), kCrate, R"({"name":"Crate","components":[{"type":"PoolCrate"}]})");
        test::WriteTemplate(assets.path(), kPlain, R"({"name":"Plain"})");
    }
    Transform* NewParent(const char* name) { return &SceneObject::Create(name)->transform(); }

    // Declaration order matters: the world is built from the folder's path, and the pool is
    // obtained once the world exists. Destruction runs backwards, so the folder outlasts the
    // world.
    test::TempDir assets;
    test::TestWorld world{assets.path()};
    SceneObjectPool& pool = *SceneObjectPool::Instance();
};

TEST_F(SceneObjectPoolTest, NothingForAnEmptyPathOrAMissingTemplate) {
    test::LogCapture log;
    EXPECT_EQ(pool.LoadSceneObject("", nullptr), nullptr);
    EXPECT_EQ(pool.LoadSceneObject("Prefab/Nowhere", nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Prefab/Nowhere"));
    EXPECT_EQ(world.engine().objectCount(), 1u) << "only the pool's own object";
}

TEST_F(SceneObjectPoolTest, ReusesReturnedObjectsOfThePathLastInFirstOut) {
    Transform* level = NewParent("Level");
    SceneObject* a = pool.LoadSceneObject(kCrate, level);
    SceneObject* b = pool.LoadSceneObject(kCrate, level);
    SceneObject* plain = pool.LoadSceneObject(kPlain, level);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    // The plain object goes back between the two crates, so a single shared stack would hand it
    // out on the second load instead of a.
    pool.TakeBackSceneObject(a);
    pool.TakeBackSceneObject(plain);
    pool.TakeBackSceneObject(b);
    EXPECT_EQ(pool.IdleCount(kCrate), 2u);
    EXPECT_EQ(pool.IdleCount(kPlain), 1u);

    Transform* elsewhere = NewParent("Elsewhere");
    // Counted after the new parent is made, so the two reuses must leave it unchanged and the
    // third crate load must add exactly one.
    const size_t objects = world.engine().objectCount();
    EXPECT_EQ(pool.LoadSceneObject(kCrate, elsewhere), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().parent(), elsewhere);
    EXPECT_EQ(pool.LoadSceneObject(kCrate, level), a);
    EXPECT_EQ(world.engine().objectCount(), objects);

    SceneObject* c = pool.LoadSceneObject(kCrate, level);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_NE(c, plain) << "idle objects are kept per path";
    EXPECT_EQ(world.engine().objectCount(), objects + 1);
    EXPECT_EQ(pool.IdleCount(kPlain), 1u);
}

TEST_F(SceneObjectPoolTest, TakenBackObjectIsInactiveUnderThePoolAndOutlivesTheScene) {
    Ref<SceneObject> level = SceneObject::Create("Level");
    Ref<SceneObject> a = pool.LoadSceneObject(kCrate, &level->transform());
    ASSERT_TRUE(a);
    // Moving under the pool takes the object out of the level, which is why the reset below
    // destroys the level and not this object.
    pool.TakeBackSceneObject(a.get());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &pool.transform());

    world.engine().ResetScene();
    world.StepFrames(1);
    EXPECT_TRUE(level.IsDestroyed());
    ASSERT_TRUE(a);
    EXPECT_EQ(pool.LoadSceneObject(kCrate, nullptr), a.get());
}

TEST_F(SceneObjectPoolTest, TakeBackIgnoresNullAndObjectsThePoolDidNotMake) {
    pool.TakeBackSceneObject(nullptr);
    SceneObject* stranger = SceneObject::Create("Stranger");
    SceneObject* lookalike = Instantiate(*Resources::LoadTemplate(kCrate));  // same template, not pooled
    for (SceneObject* o : {stranger, lookalike}) {
        pool.TakeBackSceneObject(o);
        EXPECT_TRUE(o->activeSelf()) << o->name();
        EXPECT_EQ(o->transform().parent(), nullptr) << o->name();
    }
    EXPECT_EQ(pool.IdleCount(kCrate), 0u);
    SceneObject* loaded = pool.LoadSceneObject(kCrate, nullptr);
    EXPECT_NE(loaded, lookalike);
    EXPECT_NE(loaded, stranger);
}

TEST_F(SceneObjectPoolTest, TakingBackTwiceKeepsOneIdleEntry) {
    SceneObject* a = pool.LoadSceneObject(kCrate, nullptr);
    pool.TakeBackSceneObject(a);
    // A second entry for the same object would let the two loads below hand it to two users at
    // once.
    pool.TakeBackSceneObject(a);
    EXPECT_EQ(pool.IdleCount(kCrate), 1u);

    SceneObject* first = pool.LoadSceneObject(kCrate, nullptr);
    SceneObject* second = pool.LoadSceneObject(kCrate, nullptr);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(SceneObjectPoolTest, IdleObjectDestroyedElsewhereIsSkipped) {
    SceneObject* a = pool.LoadSceneObject(kCrate, nullptr);
    SceneObject* b = pool.LoadSceneObject(kCrate, nullptr);
    pool.TakeBackSceneObject(a);
    pool.TakeBackSceneObject(b);
    // b was returned last and lies on top, so the next load has to pass over the dead entry to
    // reach a.
    world.engine().Destroy(b);
    world.StepFrames(1);
    EXPECT_EQ(pool.IdleCount(kCrate), 1u);

    EXPECT_EQ(pool.LoadSceneObject(kCrate, nullptr), a);
    SceneObject* fresh = pool.LoadSceneObject(kCrate, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_NE(fresh, a);
}

TEST_F(SceneObjectPoolTest, TypedLoadOfATemplateWithoutTheComponentLogsThePathAndForgetsTheObject) {
    Transform* level = NewParent("Level");
    test::LogCapture log;
    EXPECT_EQ(pool.LoadSceneObject<PoolCrate>(kPlain, level), nullptr);
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "\"" + kPlain + "\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "PoolCrate"));

    // The typed load returned null but left its new object under the level, so the parent is the
    // way to reach it.
    ASSERT_EQ(level->childCount(), 1u);
    SceneObject& made = level->GetChild(0)->gameObject();
    pool.TakeBackSceneObject(&made);
    EXPECT_TRUE(made.activeSelf());
    EXPECT_EQ(made.transform().parent(), level);
    EXPECT_EQ(pool.IdleCount(kPlain), 0u);

    PoolCrate* crate = pool.LoadSceneObject<PoolCrate>(kCrate, level);
    ASSERT_NE(crate, nullptr);
    pool.TakeBackSceneObject(&crate->gameObject());
    EXPECT_EQ(pool.IdleCount(kCrate), 1u) << "a typed load that found its component is taken back as usual";
}

}  // namespace
}  // namespace bg
