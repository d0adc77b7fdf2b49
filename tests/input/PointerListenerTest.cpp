// Taps on world objects: the camera's physics ray caster hands a tap that no interface graphic takes
// to the nearest collider's pointer listener, or to that of its nearest ancestor that has one.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "input/PointerListener.h"

namespace bg::test {
namespace {

// Clicks on boxes in a small world seen from above and records what the pointer listeners hear.
// Box builds the colliders, Listen attaches the shared handlers, and ScreenOf turns a world point
// into the screen point to click through the camera. Each tap heard is appended to taps, which is
// not cleared within a test, so the expected sizes are running totals.
class WorldTaps : public ::testing::Test {
protected:
    WorldTaps() {
        Screen::SetSize(1920, 1080);
        canvas = Canvas::Create("MainCanvas");
        SceneObject* go = SceneObject::Create("Main Camera");
        go->setTag("MainCamera");
        camera = go->AddComponent<Camera>();
        // Looking straight down on the origin from 10 units up.
        go->transform().setPosition({0, 10, 0});
        go->transform().setRotation(Quaternion::Euler(90, 0, 0));
        caster = go->AddComponent<PhysicsRaycaster>();
    }

    SceneObject* Box(const std::string& name, Vector3 at, Vector3 size, Transform* parent = nullptr) {
        SceneObject* go = SceneObject::Create(name, parent);
        go->transform().setPosition(at);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }
    // The same handlers member is passed each time, which lets a repeated call count once and a
    // later removal find what was added.
    void Listen(SceneObject& go) {
        PointerListener::Listen(go, handlers, true);
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    TestWorld world;
    UiInput input{world};
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;
    PhysicsRaycaster* caster = nullptr;
    // The object is the one the ray hit, which may be a descendant of the object that holds the
    // listener.
    struct Tap {
        SceneObject* hit;
        Vector3 point;
    };
    std::vector<Tap> taps;
    // Only the first delegate is set; the second stays empty.
    PointerHandlers handlers{Delegate<void(const PointerEventData&)>::Lambda([this](const PointerEventData& e) {
        taps.push_back({e.pointerCurrentRaycast.gameObject.get(), e.pointerCurrentRaycast.worldPosition});
    }), {}};
};

TEST_F(WorldTaps, ATapReachesTheNearestColliderWithTheWorldPointOfTheHit) {
    // Centred at -0.05 with a height of 0.1, the ground has its top at y = 0.
    SceneObject* ground = Box("Ground", {0, -0.05f, 0}, {20, 0.1f, 20});
    SceneObject* block = Box("Block", {2, 0.5f, 0}, {1, 1, 1});
    Listen(*ground);
    Listen(*block);

    input.Click(ScreenOf({-3, 0, 1}));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].hit, ground);
    EXPECT_NEAR(taps[0].point.x, -3, 0.05f);
    EXPECT_NEAR(taps[0].point.y, 0, 0.01f);
    EXPECT_NEAR(taps[0].point.z, 1, 0.05f);

    // The block stands over the ground: it is hit first, on its top.
    input.Click(ScreenOf({2, 1, 0}));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].hit, block);
    // The block's top is 0.5 + 0.5 = 1; a hit on the ground beneath would give 0.
    EXPECT_NEAR(taps[1].point.y, 1, 0.01f);

    // Nothing under the pointer, nothing heard; a press and a release far apart is no click either.
    input.Click(ScreenOf({40, 0, 0}));
    // Both ends lie on the ground, clear of the block, so it is the distance between them that
    // rules out a click.
    input.Drag(ScreenOf({-3, 0, 0}), ScreenOf({3, 0, 0}));
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(WorldTaps, AChildWithoutAListenerReachesItsParentsListenerAsTheHitObject) {
    SceneObject* ground = Box("Ground", {0, -0.05f, 0}, {20, 0.1f, 20});
    // The border's top is at 0.35 + 0.35 = 0.7, the height clicked below.
    SceneObject* border = Box("Border", {-4, 0.35f, 0}, {1, 0.7f, 20}, &ground->transform());
    Listen(*ground);
    input.Click(ScreenOf({-4, 0.7f, 2}));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].hit, border);
}

TEST_F(WorldTaps, InterfaceGraphicsTakeTheTapFirst) {
    SceneObject* ground = Box("Ground", {0, -0.05f, 0}, {20, 0.1f, 20});
    Listen(*ground);
    // The panel reaches 200 from the centre, so the first click falls on it and the one at 600
    // passes beside it.
    AddUiWidget(canvas->transform(), "Panel", {0, 0}, {400, 400});
    world.StepFrames(1);
    input.Click(ScreenAt(0, 0));
    EXPECT_TRUE(taps.empty());
    input.Click(ScreenAt(600, 0));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(WorldTaps, RemovingTheHandlerAndTheListenerOrTheRayCasterStopsTaps) {
    SceneObject* ground = Box("Ground", {0, -0.05f, 0}, {20, 0.1f, 20});
    Listen(*ground);
    Listen(*ground);  // subscribed once, heard once
    input.Click(ScreenOf({1, 0, 1}));
    EXPECT_EQ(taps.size(), 1u);

    // Removing the only handler takes the listener component away as well, seen once a frame has
    // run.
    PointerListener::Listen(*ground, handlers, false);
    world.StepFrames(1);
    EXPECT_EQ(ground->GetComponent<PointerListener>(), nullptr);
    input.Click(ScreenOf({1, 0, 1}));
    EXPECT_EQ(taps.size(), 1u);

    // Listening again first means that the silence below can only come from the missing ray
    // caster.
    Listen(*ground);
    Destroy(caster);
    world.StepFrames(1);
    input.Click(ScreenOf({1, 0, 1}));
    EXPECT_EQ(taps.size(), 1u);
}

}  // namespace
}  // namespace bg::test
