/*
 * Checks the camera that follows the hero, its framing between the on-screen controls, and two
 * timers that recycle or destroy objects. The follow tests move a hero, step the world by a fixed
 * time and measure the gap between the camera and the place it should take. The framing tests run
 * once for each screen size; they set the framing and the arena first, then place the camera and
 * read the result back through its own projection. The timer tests look at an object just before
 * and just after its time is up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "core/SceneObjectPool.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "input/DlgJoystick.h"
#include "input/DlgShortcutKey.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"
#include "world/AutoDestroy.h"
#include "world/AutoTakeBack.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame keeps the counting exact

class CameraFollowTest : public ::testing::Test {
protected:
    // Stepping until the camera has arrived makes each test start with a gap of zero, so later
    // movement comes from what the test itself does.
    CameraFollowTest() {
        hero = SceneObject::Create("Hero");
        hero->transform().setPosition({3, 0, 4});
        camera = SceneObject::Create("Main Camera");
        follow = camera->AddComponent<CameraFollow>();
        follow->SetTarget(&hero->transform());
        // Start begins a catch-up from the origin like any other jump.
        EXPECT_GT(StepsToArrive(), 0);
    }
    // The default place is 10 units away at 60 degrees: 10 * sin 60 = 8.660254 up and 10 * cos 60
    // = 5 back. It does not follow changes of angle or distance, so it holds for the defaults
    // only.
    Vector3 Wanted() const { return hero->transform().position() + Vector3(0, 8.660254f, -5); }
    float Gap() const { return Vector3::Distance(camera->transform().position(), Wanted()); }
    // Fixed steps until the camera stands on its place; the count, or -1 after `limit`.
    int StepsToArrive(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world.StepFrames(1, kStep);
            if (Gap() < 1e-4f) return i;
        }
        return -1;
    }

    test::TestWorld world;
    SceneObject* hero = nullptr;
    SceneObject* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, StandsAboveAndBehindTheHeroLookingDownAtSixtyDegrees) {
    EXPECT_LT(Gap(), 1e-4f);
    const Vector3 forward = camera->transform().forward();
    EXPECT_NEAR(forward.y, -std::sin(60 * Mathf::Deg2Rad), 1e-5);
    EXPECT_NEAR(forward.z, std::cos(60 * Mathf::Deg2Rad), 1e-5);
    EXPECT_NEAR(forward.x, 0, 1e-6);
    // Looking down at 60 degrees leaves the up vector a height of cos 60 = 0.5. Any roll would
    // make it smaller.
    EXPECT_NEAR(camera->transform().up().y, 0.5f, 1e-5);  // no roll
}

TEST_F(CameraFollowTest, AWalkingHeroIsFollowedExactlyEveryStep) {
    for (int i = 0; i < 50; ++i) {
        hero->transform().Translate({0.1f, 0, 0.05f});  // 5.6 units/s, below the 15 minimum
        world.StepFrames(1, kStep);
        ASSERT_LT(Gap(), 1e-4f) << "step " << i;
        // The hero moves 0.112 units a step, less than the 0.3 that the minimum speed covers in
        // 0.02 s. The camera therefore arrives within the step and holds no catch-up speed.
        ASSERT_EQ(follow->curtMoveSpeed(), 0);
    }
}

TEST_F(CameraFollowTest, AJumpIsCaughtUpAtTheSpeedChosenWhenItWasSeen) {
    struct Case {
        float jump;
        float speed;    // units per second
        double arrive;  // seconds
    };
    // 20 units: 20 / 0.5 s = 40 u/s. 2 units: 4 u/s would be slower than the 15 u/s minimum.
    for (const Case c : {Case{20, 40, 0.5}, Case{2, 15, 2.0 / 15}}) {
        SCOPED_TRACE(c.jump);
        // For 20 units the camera covers 40 * 0.02 = 0.8 a step and needs 25 steps. For 2 units it
        // covers 0.3 a step and needs 7, the last one shorter, which is 0.14 s against the exact
        // 0.133 s.
        hero->transform().Translate({c.jump, 0, 0});
        world.StepFrames(1, kStep);
        EXPECT_FLOAT_EQ(follow->curtMoveSpeed(), c.speed);
        EXPECT_NEAR(follow->curtMoveDelta(), c.speed * kStep, 1e-4);
        EXPECT_NEAR(Gap(), c.jump - c.speed * kStep, 1e-3);
        // The step that noticed the jump has already been taken and counts as the first. The limit
        // of 200 keeps the loop from running on if the camera never arrives.
        int steps = 1;
        for (; follow->curtMoveSpeed() != 0 && steps < 200; ++steps) {
            const float gap = Gap();
            world.StepFrames(1, kStep);
            // The speed holds until the last step, which lands on the place.
            if (follow->curtMoveSpeed() != 0) {
                ASSERT_NEAR(gap - Gap(), c.speed * kStep, 1e-3);
            }
        }
        EXPECT_LT(Gap(), 1e-4f);
        EXPECT_NEAR(steps * kStep, c.arrive, 2 * kStep);
        EXPECT_EQ(follow->curtMoveDelta(), 0);
    }
}

TEST_F(CameraFollowTest, ForcedChangesAndFlickerMovePlaceTheCameraAtOnce) {
    follow->SetFollowAngle(30, true);
    EXPECT_NEAR(camera->transform().position().y, 5, 1e-4);  // 10 * sin 30
    EXPECT_NEAR(camera->transform().forward().y, -0.5f, 1e-5);
    // At 30 degrees and distance 4 the camera stands 4 * cos 30 = 3.46 behind the hero's z of 4,
    // and 4 * sin 30 = 2 high. The height is still 2 after SetFollowInfo, which shows that nothing
    // moved.
    follow->SetFollowDstn(4, true);
    EXPECT_NEAR(camera->transform().position().z, 4 - 4 * std::cos(30 * Mathf::Deg2Rad), 1e-4);
    follow->SetFollowInfo(60, 10);  // stored only: no update
    EXPECT_NEAR(camera->transform().position().y, 2, 1e-4);
    follow->setFlickerMove(true);
    // With flicker movement on, one step closes a jump of 20 units that would otherwise take 25.
    // Wanted() uses 60 degrees and distance 10, so this also shows that the values stored above
    // are now in use.
    hero->transform().Translate({20, 0, 0});
    world.StepFrames(1, kStep);
    EXPECT_LT(Gap(), 1e-4f);
}

TEST_F(CameraFollowTest, WithoutATargetThePointIsFollowed) {
    follow->setFlickerMove(true);
    follow->SetTarget(nullptr);
    // The camera moves to the point within this call, as no frame is stepped before the check:
    // 8.66 above {10, 0, 10} and 5 behind it.
    follow->SetTargetPos({10, 0, 10});
    EXPECT_LT(Vector3::Distance(camera->transform().position(), Vector3(10, 8.660254f, 5)), 1e-4f);
    // A destroyed target counts as none.
    follow->SetTarget(&hero->transform());
    // The hero pointer dangles from here on, so Gap() and Wanted() must not be called any more.
    // The camera is expected to fall back to the point set earlier.
    DestroyImmediate(hero);
    world.StepFrames(1, kStep);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), Vector3(10, 8.660254f, 5)), 1e-4f);
}

// The game's camera over a 31 x 19 stage, its controls covering the bottom and the top of the screen;
// checked through the camera's own projection.
class FramedCamera : public ::testing::TestWithParam<Vector2> {
protected:
    static constexpr float kMapW = 31, kMapH = 19;

    FramedCamera() {
        // The screen size comes from the test parameter and is set before the camera is created.
        Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        SceneObject* go = SceneObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        follow = go->AddComponent<CameraFollow>();
        // The first start's pad size with the taller, two-button pad.
        follow->SetFraming(Game::ControlsBottom(1.2f, true), Game::CONTROLS_TOP);
        follow->SetArena({kMapW, kMapH});
    }
    // Places the camera at once without stepping a frame, then gives the hero's position in screen
    // pixels. Later projections in a test refer to the hero passed here last.
    Vector3 Look(const Vector3& hero) {
        follow->SetTargetPos(hero);
        follow->UpdateCameraPos(true);
        return camera->WorldToScreenPoint(hero + Vector3(0, 0.4f, 0));  // the model's middle
    }
    // How far past the map's border (one cell wide) the ground seen through a screen point lies.
    float PastBorder(const Vector2& screen) const {
        // The ray is followed down to the ground at y = 0: from height 8 with a downward part of
        // 0.8 it gets there after 10 units. A ray that is level or rises never does, and the huge
        // result makes any limit fail. With the border the map reaches from -1 to 32 in x and from
        // -1 to 20 in z; a point at x = 33 lies 1 past it, and a point inside gives 0.
        const Ray ray = camera->ScreenPointToRay(screen);
        if (ray.direction.y >= 0) return 1e9f;
        const Vector3 p = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        const float dx = std::max({-1 - p.x, p.x - (kMapW + 1), 0.0f});
        const float dz = std::max({-1 - p.z, p.z - (kMapH + 1), 0.0f});
        return std::max(dx, dz);
    }

    test::TestWorld world;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_P(FramedCamera, TheHeroStaysInTheFreeBandAndTheViewOverTheArena) {
    const float w = static_cast<float>(camera->pixelWidth());
    // The band holds its lower edge in x and its upper edge in y, in screen pixels counted from
    // the bottom.
    const Vector2 band = follow->FreeBand();
    ASSERT_GT(band.x, 0);
    ASSERT_LT(band.y, static_cast<float>(camera->pixelHeight()));

    Look({15.5f, 0, 9.5f});
    const Vector3 middle = camera->WorldToScreenPoint({15.5f, 0, 9.5f});
    EXPECT_NEAR(middle.y, (band.x + band.y) / 2, 0.02f * (band.y - band.x)) << "framed in the free band";
    EXPECT_NEAR(middle.x, w / 2, 1);

    // Half-cell values are the middles of cells, so these nine places are the four corners, the
    // middles of the four sides and the centre of the map.
    for (float x : {0.5f, 15.5f, 30.5f})
        for (float z : {0.5f, 9.5f, 18.5f}) {
            SCOPED_TRACE(testing::Message() << "hero at " << x << ", " << z);
            const Vector3 at = Look({x, 0, z});
            EXPECT_GT(at.y, band.x) << "above the controls at the bottom";
            EXPECT_LT(at.y, band.y) << "below the status bar";
            EXPECT_LT(camera->WorldToScreenPoint({x, 1.7f, z}).y, band.y)
                << "room for its height and its death's pop";
            EXPECT_GT(camera->WorldToScreenPoint({x - 0.3f, 0.4f, z}).x, 0) << "its whole model on screen";
            EXPECT_LT(camera->WorldToScreenPoint({x + 0.3f, 0.4f, z}).x, w);
            const float mid = (band.x + band.y) / 2;
            // The view may pass the border by one unit, with 0.05 for rounding. The points tested
            // are the middles of the band's four sides, not its corners.
            EXPECT_LE(PastBorder({w / 2, band.y}), 1.05f) << "the top of the free band";
            EXPECT_LE(PastBorder({w / 2, band.x}), 1.05f) << "the bottom of the free band";
            EXPECT_LE(PastBorder({0, mid}), 1.05f) << "the framed row's left end";
            EXPECT_LE(PastBorder({w, mid}), 1.05f) << "the framed row's right end";
        }
}

// At the default angle and distance, a bomb in the cell behind a stone shows at least its upper half
// above the stone wherever the pair stands in the free band.
TEST_P(FramedCamera, ABombBehindAStoneStaysVisible) {
    auto* map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    map->OnInitCustomMap({kMapW, kMapH}, GROUND_TYPE::TYPE1);
    const auto bombLook = Resources::LoadTemplate("Prefab/Bomb");
    ASSERT_TRUE(bombLook);
    SceneObject* bomb = Instantiate(*bombLook, nullptr);
    ASSERT_TRUE(bomb);
    // The bomb is instantiated just for the height of its collider's middle. It is not moved
    // behind the stones; its place there is worked out below.
    const float bombMiddle = bomb->GetComponent<BoxCollider>()->bounds().center().y;
    const Vector2 band = follow->FreeBand();
    const Vector3 hero(15.5f, 0, 9.5f);
    Look(hero);
    int checked = 0;
    // The last row is left out because the bomb needs a cell behind the stone that is still on the
    // map.
    for (float z = 0; z + 1 < kMapH; ++z)
        for (float x : {3.0f, 15.0f, 27.0f}) {
            const MapItem* stone = map->CreateMapItem({x, z}, MAP_ITEM::STONE);
            ASSERT_TRUE(stone);
            const Bounds box = stone->GetComponent<BoxCollider>()->bounds();
            // The stone's top edge on the far side, where it cuts into what lies behind.
            const Vector3 edge = camera->WorldToScreenPoint({x + 0.5f, box.max.y, z + 1});
            // Both points share the same x, so their screen heights can be compared directly. If
            // the bomb's middle projects above the stone's far top edge, the stone does not hide
            // its upper half.
            const Vector3 behind = camera->WorldToScreenPoint({x + 0.5f, bombMiddle, z + 1.5f});
            // Pairs outside the free band are skipped, as is an edge that is not in front of the
            // camera, where a projected height means nothing.
            if (behind.y < band.x || behind.y > band.y || edge.z <= 0) continue;
            ++checked;
            EXPECT_GT(behind.y, edge.y) << "stone at " << x << ", " << z;
        }
    // Since pairs can be skipped, this count keeps the test from passing without having compared
    // anything.
    EXPECT_GE(checked, 9) << "three columns over the rows of the free band";
}

// The covered heights the game frames with are what the play dialogs draw: no visible widget of the
// status bar, the shortcut bar or either fire-pad layout reaches into the free band.
TEST_P(FramedCamera, TheFreeBandIsWhatThePlayControlsLeave) {
    Canvas::Create("MainCanvas");
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(ui.OpenDialog<DlgStatusBar>());
    ASSERT_TRUE(ui.OpenDialog<DlgShortcutKey>());
    DlgJoystick* pad = ui.OpenDialog<DlgJoystick>();
    ASSERT_TRUE(pad);
    const float h = static_cast<float>(camera->pixelHeight());
    for (const auto& [padScale, twoButtons] : {std::pair{1.0f, false},
                                               {1.0f, true},
                                               {1.2f, false},
                                               {1.2f, true},
                                               {1.6f, true},
                                               {2.0f, false},
                                               {2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "pad size " << padScale << (twoButtons ? ", two buttons" : ""));
        pad->EnablePadKey(!twoButtons, twoButtons);
        pad->SetGamePadScale(padScale);
        // The framing must be given the same scale and button layout as the pad, and the frame
        // after it lets the widgets take their new places before they are measured.
        follow->SetFraming(Game::ControlsBottom(padScale, twoButtons), Game::CONTROLS_TOP);
        world.StepFrames(1);
        const Vector2 band = follow->FreeBand();
        if (band == Vector2(0, h)) continue;  // no room left between them: the whole screen is framed
        int seen = 0;
        for (SceneObject* root : {&ui.GetDialog<DlgStatusBar>()->gameObject(),
                                  &ui.GetDialog<DlgShortcutKey>()->gameObject(), &pad->gameObject()})
            for (const Graphic* graphic : root->GetComponentsInChildren<Graphic>()) {
                const auto* rt = graphic->gameObject().GetComponent<RectTransform>();
                // Widgets that cannot be seen, because they are inactive or fully transparent, may
                // reach into the band.
                if (!rt || !graphic->gameObject().activeInHierarchy() || graphic->drawColor().a <= 0)
                    continue;
                const Rect r = rt->rect();
                const Affine2D m = rt->localToScreen();
                // The rectangle's two edges are taken to screen space. Which of them ends up
                // higher is left open, hence the min and max below.
                const float y0 = m.Apply({r.x, r.y}).y, y1 = m.Apply({r.x, r.y + r.height}).y;
                ++seen;
                // The widget must lie wholly below or wholly above the band, give or take half a
                // pixel. One that spans the entire band fails both halves of the condition.
                EXPECT_TRUE(std::max(y0, y1) <= band.x + 0.5f || std::min(y0, y1) >= band.y - 0.5f)
                    << graphic->gameObject().name() << " spans " << y0 << ".." << y1 << " of the free band "
                    << band.x << ".." << band.y;
            }
        EXPECT_GT(seen, 20);
    }
}

// The sizes cover the shapes 16:9 in two resolutions, 4:3 and 20:9, so the framing is tested on
// narrower and wider screens.
INSTANTIATE_TEST_SUITE_P(Screens, FramedCamera,
                         ::testing::Values(Vector2(1920, 1080), Vector2(1280, 720), Vector2(1440, 1080),
                                           Vector2(2400, 1080)));

TEST(AutoTakeBackTest, ReturnsToThePoolAndRestartsItsCountdownWhenReused) {
    test::TempDir assets;
    // The template has to be on disk before the world is built on this folder. The folder is
    // declared first, so it also outlives the world that reads from it.
    std::filesystem::create_directories(assets.path() + "/Prefab");
    std::ofstream(assets.path() + "/Prefab/Flame.json")
        << R"({"name": "Flame", "components": [{"type": "AutoTakeBack", "m_duration": 0.7}]})";
    test::TestWorld world(assets.path());
    auto* pool = SceneObjectPool::Instance();
    SceneObject* flame = pool->LoadSceneObject("Prefab/Flame", nullptr);
    ASSERT_TRUE(flame);
    // The checks lie on either side of the 0.7 s duration: still active at 0.68 s, and back in the
    // pool at 0.72 s.
    world.Step(0.68, kStep);
    EXPECT_TRUE(flame->activeSelf());
    world.Step(0.04, kStep);
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_EQ(pool->IdleCount("Prefab/Flame"), 1u);

    world.Step(5, kStep);  // long idle: the next use must still get its full 0.7 s
    // Getting the same pointer proves that the object was reused. A countdown that kept its old
    // time would be used up after the long idle and end at once, yet the flame must still be
    // active 0.6 s later.
    ASSERT_EQ(pool->LoadSceneObject("Prefab/Flame", nullptr), flame);
    world.Step(0.6, kStep);
    EXPECT_TRUE(flame->activeSelf());
    world.Step(0.12, kStep);
    EXPECT_FALSE(flame->activeSelf());
}

TEST(AutoDestroyTest, DestroysAfterItsDurationEvenWhileTheGameIsPaused) {
    test::TestWorld world;
    auto* go = SceneObject::Create("Toast");
    auto* timer = go->AddComponent<AutoDestroy>();
    EXPECT_EQ(timer->duration(), 60);
    timer->setDuration(1.5f);
    Ref<SceneObject> toast = go;
    // With game time stopped, the object can only disappear if its timer counts real time. It is
    // there after 1.4 s and gone after 1.6 s, around the 1.5 s that replaced the default of 60.
    Time::setTimeScale(0);
    world.Step(1.4);
    EXPECT_TRUE(toast);
    world.Step(0.2);
    EXPECT_FALSE(toast);
}

}  // namespace
}  // namespace bg
