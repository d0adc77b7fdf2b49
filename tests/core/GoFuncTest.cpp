/*
 * Checks the GoFunc helpers that load objects from templates, clear a list of children and tell a
 * destroyed object from an empty reference. The fixture writes two small templates into a
 * temporary folder and opens a test world on it, so the loads read real files. Many checks count
 * the objects in the engine, because that also shows children that were left over. Some count
 * before any frame is stepped, to tell destruction at once from destruction at the end of the
 * frame.
 */
#include "core/GoFunc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateFiles.h"
#include "TestWorld.h"
#include "engine/ComponentRegistry.h"

namespace bg {

class GoFuncMarker : public Component {};
// Registration ties the name to the class, so that the "type" entry in the template's JSON can
// create this component.
BG_REGISTER_COMPONENT(GoFuncMarker, Component)

namespace {

const std::string kMarked = "Prefab/GoMarked";
const std::string kPlain = "Prefab/GoPlain";  // a small tree without a GoFuncMarker

class GoFuncTest : public ::testing::Test {
protected:
    GoFuncTest() {
        // The values differ from the defaults on purpose, so the tests can see whether a load kept
        // or reset them.
        test::WriteTemplate(assets.path(), kMarked,
                            R"({"name":"Marked","position":[1,2,3],"rotation":[0,90,0],"scale":[2,3,4],
                                "components":[{"type":"GoFuncMarker"}]})");
        test::WriteTemplate(assets.path(), kPlain, R"({"name":"Plain","children":[{"name":"Kid"}]})");
    }

    // Must be declared before the world, which takes its path when it is built. Members are
    // destroyed in reverse order, so the folder also outlasts the world.
    test::TempDir assets;
    test::TestWorld world{assets.path()};
};

TEST_F(GoFuncTest, TypedLoadWithoutTheComponentLeavesNothingBehind) {
    Transform* parent = &SceneObject::Create("Parent")->transform();
    // Taken after the parent is made, so an equal count later means that the load added nothing
    // that stayed. The template exists but lacks the marker, so its objects are made and then
    // removed within the call.
    const size_t before = world.engine().objectCount();
    EXPECT_EQ(GoFunc::LoadSceneObject<GoFuncMarker>(kPlain, parent, true), nullptr);
    EXPECT_EQ(world.engine().objectCount(), before) << "destroyed at once, children included";
    EXPECT_EQ(parent->childCount(), 0u);

    test::LogCapture log;
    EXPECT_EQ(GoFunc::LoadSceneObject<GoFuncMarker>("Prefab/Nowhere", parent, true), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Prefab/Nowhere"));
}

TEST_F(GoFuncTest, TypedLoadResetsTheLocalTransformOnlyWhenAsked) {
    // With init the local values become zero, one and identity, and without it those of the
    // template stay.
    const struct {
        bool init;
        Vector3 position, scale;
        Quaternion rotation;
    } cases[] = {
        {true, Vector3::zero, Vector3::one, Quaternion::identity},
        {false, Vector3(1, 2, 3), Vector3(2, 3, 4), Quaternion::Euler(0, 90, 0)},
    };
    Transform* parent = &SceneObject::Create("Parent")->transform();
    // The parent is moved away from the origin, so a load that reset or kept the world position in
    // place of the local one would give a different local position.
    parent->setLocalPosition({10, 0, 0});
    for (const auto& c : cases) {
        GoFuncMarker* marker = GoFunc::LoadSceneObject<GoFuncMarker>(kMarked, parent, c.init);
        ASSERT_NE(marker, nullptr) << c.init;
        const Transform& t = marker->transform();
        EXPECT_EQ(t.parent(), parent);
        EXPECT_EQ(t.localPosition(), c.position) << c.init;
        EXPECT_EQ(t.localScale(), c.scale) << c.init;
        EXPECT_EQ(t.localRotation(), c.rotation) << c.init;
    }
}

TEST_F(GoFuncTest, InstantiateByPath) {
    Transform* parent = &SceneObject::Create("Parent")->transform();
    SceneObject* go = GoFunc::Instantiate(kPlain, parent);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Plain");
    EXPECT_EQ(go->transform().parent(), parent);
    EXPECT_NE(go->transform().Find("Kid"), nullptr);

    test::LogCapture log;
    EXPECT_EQ(GoFunc::Instantiate("Prefab/Nowhere", parent), nullptr);
}

TEST_F(GoFuncTest, DestroyChildAtTheEndOfTheFrameKeepingInactiveOnesWhenAsked) {
    const struct {
        bool nodeActive;
        bool ignoreInactive;
        std::vector<std::string> left;
    } cases[] = {
        {true, false, {}},
        {true, true, {"Hidden"}},
        // Whether a child counts as inactive is its own flag, not its place under a hidden list.
        {false, true, {"Hidden"}},
    };
    // A null parent is accepted and does nothing.
    GoFunc::DestroyChild(nullptr, false);
    for (const auto& c : cases) {
        SceneObject* node = SceneObject::Create("List");
        Transform* list = &node->transform();
        SceneObject* first = SceneObject::Create("First", list);
        SceneObject::Create("Nested", &first->transform());
        SceneObject::Create("Hidden", list)->SetActive(false);
        SceneObject::Create("Last", list);
        // Hiding the list makes its children inactive in the scene while their own flags stay set,
        // which is the difference the third case looks at.
        node->SetActive(c.nodeActive);
        // Counts the four objects below the list as well as the list itself. First, Nested and
        // Last go in each case. Hidden goes too in the first one, giving objects - 4 + 0, and
        // stays in the others, giving objects - 4 + 1.
        const size_t objects = world.engine().objectCount();

        GoFunc::DestroyChild(list, c.ignoreInactive);
        EXPECT_EQ(list->childCount(), 3u) << "destruction waits for the end of the frame";
        world.StepFrames(1);

        std::vector<std::string> left;
        for (Transform* child : list->children())
            left.push_back(child->gameObject().name());
        EXPECT_EQ(left, c.left) << c.nodeActive << c.ignoreInactive;
        EXPECT_EQ(world.engine().objectCount(), objects - 4 + c.left.size()) << "grandchildren go too";
        // Clears the list, and a Hidden child that was kept, before the next case.
        world.engine().DestroyImmediate(node);
    }
}

TEST_F(GoFuncTest, IsObjectDestroyedWaitGCOnlyForAReferenceToADestroyedObject) {
    // A reference that was never set and one set to null both count as empty, not as destroyed.
    Ref<SceneObject> never;
    Ref<SceneObject> none = nullptr;
    Ref<SceneObject> live = SceneObject::Create("Live");
    SceneObject* doomed = SceneObject::Create("Doomed");
    Ref<SceneObject> gone = doomed;
    // Destroying the object also destroys its components, so this reference has to report it as
    // well.
    Ref<GoFuncMarker> goneComponent = doomed->AddComponent<GoFuncMarker>();

    EXPECT_FALSE(GoFunc::IsObjectDestroyedWaitGC(never));
    EXPECT_FALSE(GoFunc::IsObjectDestroyedWaitGC(none));
    EXPECT_FALSE(GoFunc::IsObjectDestroyedWaitGC(live));
    // Only marks the object. It stays alive until the end of the frame stepped below.
    world.engine().Destroy(doomed);
    EXPECT_FALSE(GoFunc::IsObjectDestroyedWaitGC(gone)) << "not yet: destruction is pending";

    world.StepFrames(1);
    EXPECT_TRUE(GoFunc::IsObjectDestroyedWaitGC(gone));
    EXPECT_TRUE(GoFunc::IsObjectDestroyedWaitGC(goneComponent));
    EXPECT_FALSE(GoFunc::IsObjectDestroyedWaitGC(live));
}

}  // namespace
}  // namespace bg
