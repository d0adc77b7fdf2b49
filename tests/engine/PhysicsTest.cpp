/*
 * Builds small scenes in a TestWorld and checks two things: how Rigidbody components move as the
 * engine steps, and what Physics::Raycast reports for box colliders. The body tests set
 * velocities, advance time, then compare positions with hand-computed distance and angle. The ray
 * tests share a fixture whose one slanted ray meets boxes at points that can be worked out on
 * paper. SceneObject::Create is handed no engine, so the world is set up before the first object
 * is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace bg {
namespace {

// Sets its body's velocity in FixedUpdate and notes the position it saw there.
class Pusher : public Component {
public:
    Vector3 velocity{1, 0, 0};
    // Gains one entry per FixedUpdate, in call order, so its size also counts the fixed steps run.
    std::vector<Vector3> seen;

protected:
    void FixedUpdate() override {
        // The result is used without a null check, so a Pusher must sit on an object that already
        // has a Rigidbody.
        auto* body = GetComponent<Rigidbody>();
        seen.push_back(body->position());
        // Adding the difference makes the velocity equal to the target whatever it was before. On
        // the second step the change is (1,0,0) - (1,0,0) = 0, so repeated calls do not build up
        // speed.
        body->AddVelocityChange(velocity - body->velocity());
    }
};

Rigidbody* MakeBody(const Vector3& at) {
    auto* go = SceneObject::Create("Body");
    // The position is set before the Rigidbody is added, so the body exists from the start at its
    // intended place.
    go->transform().setPosition(at);
    return go->AddComponent<Rigidbody>();
}

TEST(RigidbodyTest, IntegratesAfterTheFixedUpdatesOfTheSameStep) {
    test::TestWorld world;
    auto* body = MakeBody({0, 0, 0});
    auto* pusher = body->gameObject().AddComponent<Pusher>();
    world.engine().Step(0.02);
    world.engine().Step(0.02);
    // The first FixedUpdate saw the start; the velocity it set moved the body in that very step.
    ASSERT_EQ(pusher->seen.size(), 2u);
    EXPECT_EQ(pusher->seen[0], Vector3(0, 0, 0));
    EXPECT_EQ(pusher->seen[1], Vector3(0.02f, 0, 0));
    // Two steps of 0.02 s at 1 unit per second give 0.04. Were bodies moved before FixedUpdate,
    // both entries of seen would be the same as now but the body would end at 0.02, so this check
    // is the one that pins the order.
    EXPECT_EQ(body->position(), Vector3(0.04f, 0, 0));
}

TEST(RigidbodyTest, VelocityChangeAndSpinMoveAndTurnTheBody) {
    test::TestWorld world;
    auto* body = MakeBody({1, 0, 1});
    body->setVelocity({0, 0, 2});
    // The change is added to the current velocity at once, without a step: (0,0,2) + (1,0,-2) =
    // (1,0,0).
    body->AddVelocityChange({1, 0, -2});
    EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
    body->setAngularVelocity({0, Mathf::PI, 0});  // half a turn per second about +y
    // Half a second moves the body 0.5 along x, from 1 to 1.5, and turns it by PI * 0.5, a quarter
    // turn.
    world.Step(0.5, 0.02);
    EXPECT_EQ(body->position(), Vector3(1.5f, 0, 1));
    // A quarter turn about +y takes forward (+z) to +x.
    const Vector3 forward = body->rotation() * Vector3::forward;
    EXPECT_NEAR(forward.x, 1, 1e-4);
    EXPECT_NEAR(forward.z, 0, 1e-4);
}

TEST(RigidbodyTest, OnlyEnabledBodiesOnActiveObjectsMoveAndOnlyWhileTimeRuns) {
    test::TestWorld world;
    // All three get the same velocity, so whichever stays put does so because of its own switch:
    // component, object or time scale.
    auto* disabled = MakeBody({0, 0, 0});
    auto* inactive = MakeBody({0, 0, 0});
    auto* paused = MakeBody({0, 0, 0});
    for (auto* b : {disabled, inactive, paused})
        b->setVelocity({1, 0, 0});
    disabled->setEnabled(false);
    inactive->gameObject().SetActive(false);
    Time::setTimeScale(0);
    world.Step(0.2);
    EXPECT_EQ(paused->position(), Vector3::zero);
    // The scale is set through a static call and stays until changed, so it must return to 1
    // before the next stretch can move anything.
    Time::setTimeScale(1);
    world.Step(0.2, 0.02);
    EXPECT_EQ(disabled->position(), Vector3::zero);
    EXPECT_EQ(inactive->position(), Vector3::zero);
    EXPECT_EQ(paused->position(), Vector3(0.2f, 0, 0));

    // Destroying a body in the middle of others leaves the rest simulated.
    auto* last = MakeBody({0, 0, 0});
    last->setVelocity({0, 0, 1});
    // The paused pointer dangles after this call and must not be used again.
    world.engine().DestroyImmediate(&paused->gameObject());
    // The velocity set at the top outlives the time spent disabled, so 0.1 s now moves this body
    // by 0.1.
    disabled->setEnabled(true);
    world.Step(0.1, 0.02);
    EXPECT_EQ(last->position(), Vector3(0, 0, 0.1f));
    EXPECT_EQ(disabled->position(), Vector3(0.1f, 0, 0));
}

TEST(RigidbodyTest, AnEngineMadeAfterAnotherStillSimulatesItsBodies) {
    for (int round = 0; round < 2; ++round) {
        // The world of the first round is destroyed at the end of the loop body, so the second
        // round runs on a new engine in the same process.
        test::TestWorld world;
        auto* body = MakeBody({0, 0, 0});
        body->setVelocity({0, 1, 0});
        world.Step(0.1, 0.02);
        EXPECT_EQ(body->position(), Vector3(0, 0.1f, 0)) << "round " << round;
    }
}

TEST(RigidbodyTest, TemplatesSetTheVelocities) {
    test::TestWorld world;
    auto tmpl = Template::Parse(
        R"({"name": "Thrown", "components": [
              {"type": "Rigidbody", "m_velocity": [0, 0, 3], "m_angularVelocity": [0, 1, 0]}]})",
        "test");
    ASSERT_TRUE(tmpl);
    auto* body = Instantiate(*tmpl)->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // No step has run, so these values can come from the template alone.
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 3));
    EXPECT_EQ(body->angularVelocity(), Vector3(0, 1, 0));
}

// A fresh world per test keeps the boxes of one test out of the rays of another. Boxes left at
// their default size reach half a unit each way from their centre.
class RaycastTest : public ::testing::Test {
protected:
    BoxCollider* Box(const char* name, const Vector3& at, int layer = Layers::Default) {
        auto* go = SceneObject::Create(name);
        go->transform().setPosition(at);
        go->setLayer(layer);
        return go->AddComponent<BoxCollider>();
    }
    test::TestWorld world;
    const Vector3 camera{0.5f, 10, -9.5f};  // above and behind the map, looking down at 45 degrees
    // The direction has length sqrt(2), not 1. After t of it the ray is at (0.5, 10 - t, -9.5 +
    // t), which gives the expected points below.
    const Ray down{camera, Vector3(0, -1, 1)};
};

TEST_F(RaycastTest, HitsTheNearestOfTwoBoxesWithTheEntryPoint) {
    // This box is on the ray too: it would be entered at t = 9.5, through its z = 0 face, against
    // t = 9 for the other.
    Box("Far", {0.5f, 0.5f, 0.5f});
    auto* nearBox = Box("Near", {0.5f, 0.5f, -0.5f});
    // Near comes later in creation order and is found anyway; the ray enters its top face.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.gameObject->name(), "Near");
    EXPECT_EQ(hit.point, Vector3(0.5f, 1, -0.5f));
    // Nine down and nine forward make 9 * sqrt(2), about 12.73 world units, so the distance does
    // not depend on the length of the direction.
    EXPECT_NEAR(hit.distance, 9 * std::sqrt(2.0f), 1e-4);
}

TEST_F(RaycastTest, FiltersByLayerDistanceAndActivity) {
    const int terrain = Layers::NameToLayer("Terrain");
    // The slab's top lies at y = 0, which the ray reaches at t = 10, behind the wall.
    Box("Ground", {0.5f, -0.5f, 0.5f}, terrain)->setSize({40, 1, 40});
    auto* wall = Box("Wall", {0.5f, 0.5f, -0.5f});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.gameObject, &wall->gameObject());
    ASSERT_TRUE(Physics::Raycast(down, hit, 1000, Layers::Mask({"Terrain"})));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    EXPECT_EQ(hit.point, Vector3(0.5f, 0, 0.5f));

    // Counted in multiples of the direction, 12 would reach past the wall at t = 9; the limit is
    // in world units.
    EXPECT_FALSE(Physics::Raycast(down, hit, 12));  // the wall is 12.73 away

    wall->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    // Enabled again so that the inactive object is the sole reason for the next miss.
    wall->setEnabled(true);
    wall->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");

    Box("Hidden", {0.5f, 2.5f, -2.5f}, Layers::IgnoreRaycast);  // on the ray, nearer than the ground
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    // The default mask leaves this layer out; asking for all layers finds the box at t = 7.
    ASSERT_TRUE(Physics::Raycast(down, hit, 1000, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Hidden");
}

TEST_F(RaycastTest, ChildCollidersUseTheirWorldBoundsAndOffsetCentre) {
    auto* parent = SceneObject::Create("Ground");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 1, 2});
    auto* border = SceneObject::Create("Border", &parent->transform());
    auto* box = border->AddComponent<BoxCollider>();
    box->setCenter({1, 0, 0});  // world centre (12, 0, 0), two units wide
    RaycastHit hit;
    // The parent's scale of 2 stretches the unit box to x from 11 to 13, so 12.9 hits and 13.1
    // misses. Without the scale it would end at 11.5.
    ASSERT_TRUE(Physics::Raycast({{12.9f, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.gameObject, border);
    EXPECT_EQ(hit.point, Vector3(12.9f, 0.5f, 0));
    EXPECT_FALSE(Physics::Raycast({{13.1f, 5, 0}, {0, -1, 0}}, hit));
}

TEST_F(RaycastTest, DegenerateRaysAndOriginsInsideMiss) {
    Box("Box", {0, 0, 0});
    RaycastHit hit;
    const float nan = std::nanf("");
    const Ray rays[] = {
        {{0, 5, 0}, {0, 0, 0}},      // no direction
        {{0, 5, 0}, {0, nan, 0}},    // broken direction
        {{nan, 5, 0}, {0, -1, 0}},   // broken origin
        {{0, 0, 0}, {0, -1, 0}},     // starts inside
        {{0, 5, 0}, {0, 1, 0}},      // points away
        {{0.6f, 5, 0}, {0, -1, 0}},  // passes beside
    };
    for (const Ray& r : rays)
        EXPECT_FALSE(Physics::Raycast(r, hit)) << r.origin << " " << r.direction;
    EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}, hit, -1));
    // One hit object served all the misses above, so a null collider shows that none of them
    // filled it in.
    EXPECT_EQ(hit.collider, nullptr);
    // A ray that grazes a face still hits it.
    EXPECT_TRUE(Physics::Raycast({{0.5f, 5, 0}, {0, -1, 0}}, hit));
}

}  // namespace
}  // namespace bg
