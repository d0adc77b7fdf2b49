// The match's controls drawn for real offscreen at the reference size and at 1280 x 720: the joystick
// on the left, the fire buttons on the right, the shortcut bar at the bottom; judged by colours at
// the places the widgets stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "engine/SceneObject.h"
#include "input/DlgGamePad.h"
#include "input/DlgJoystick.h"
#include "input/DlgShortcutKey.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"
#include "world/Role.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

struct ScreenCase {
    int width, height;
    int keyType;
};

class PadScreenshot : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        Canvas::Create("MainCanvas");
        auto* hero = SceneObject::Create("Hero")->AddComponent<Role>();
        hero->setGuid("hero");
        RoleMgr::Instance().AddRole(hero);
        GlobalData::HeroId = "hero";
        for (int i = 0; i < 3; ++i)
            hero->OnGainItem(MAP_ITEM::ITEM_BOMB);
        pad = UIManager::Instance().OpenDialog<DlgJoystick>();
        bar = UIManager::Instance().OpenDialog<DlgShortcutKey>();
        ASSERT_TRUE(pad && bar);
        pad->SetJoystickType(GetParam().keyType);
    }
    Color32 At(Vector2 p) const { return display.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Vector2 Centre(const char* path, Component& dlg) const {
        const auto c = RectTransformUtility::ScreenCorners(
            *dlg.gameObject().transform().Find(path)->gameObject().GetComponent<RectTransform>());
        return (c[0] + c[2]) * 0.5f;
    }
    float Width(const char* path, Component& dlg) const {
        const auto c = RectTransformUtility::ScreenCorners(
            *dlg.gameObject().transform().Find(path)->gameObject().GetComponent<RectTransform>());
        return c[2].x - c[0].x;
    }
    static bool Orange(Color32 c) { return c.r > 220 && c.g > 110 && c.g < 170 && c.b < 60; }
    static bool Teal(Color32 c) { return c.g > 150 && c.b > 140 && c.r < 90; }

    test::TestWorld world;
    test::OffscreenDisplay display{GetParam().width, GetParam().height};
    DlgJoystick* pad = nullptr;
    DlgShortcutKey* bar = nullptr;
};

TEST_P(PadScreenshot, JoystickFireButtonsAndShortcutBarStandWhereThumbsReach) {
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(fmt::format("{}/pads-{}x{}-{}.png", dir, GetParam().width,
                                                      GetParam().height, GetParam().keyType));
    const float w = static_cast<float>(GetParam().width);

    // The knob's teal cap in the middle of the ring, in the left third.
    const Vector2 knob = Centre("JoystickArea/JoystickBG/Joystick", *pad);
    EXPECT_LT(knob.x, w / 3);
    EXPECT_TRUE(Teal(At(knob))) << At(knob);

    // Fire 1 is an orange disc on the right; its rim shows around the icon.
    const char* fire1 = GetParam().keyType == 1 ? "Pad1/Fire1" : "Pad2/Fire1";
    const Vector2 fire = Centre(fire1, *pad);
    EXPECT_GT(fire.x, w * 2 / 3);
    const Vector2 rim = fire + Vector2(Width(fire1, *pad) * 0.42f, 0);
    EXPECT_TRUE(Orange(At(rim))) << At(rim);
    if (GetParam().keyType != 1) {
        const Vector2 fire2 = Centre("Pad2/Fire2", *pad) + Vector2(Width("Pad2/Fire2", *pad) * 0.42f, 0);
        EXPECT_TRUE(Teal(At(fire2))) << At(fire2);
    }

    // The bar: teal item buttons on the navy panel, an orange add mark where the hero has none.
    const Vector2 between = (Centre("Items/Shoe", *bar) + Centre("Items/Bomb", *bar)) * 0.5f;
    const Color32 navy = At(between);
    EXPECT_TRUE(navy.b > navy.r + 20 && navy.b < 110) << navy;
    const float add = Width("Items/Shoe/Add", *bar) * 0.25f;
    const Vector2 addMark = Centre("Items/Shoe/Add", *bar) + Vector2(add, add);
    EXPECT_TRUE(Orange(At(addMark))) << At(addMark);
    EXPECT_TRUE(Teal(At(Centre("Items/Bomb", *bar) + Vector2(Width("Items/Bomb", *bar) * 0.45f, 0))));
}

INSTANTIATE_TEST_SUITE_P(PadSizes, PadScreenshot,
                         ::testing::Values(ScreenCase{1920, 1080, 1}, ScreenCase{1920, 1080, 2},
                                           ScreenCase{1280, 720, 1}, ScreenCase{1280, 720, 2}),
                         [](const auto& info) {
                             return fmt::format("{}x{}_Layout{}", info.param.width, info.param.height,
                                                info.param.keyType);
                         });

TEST(ArrowPadScreenshot, ArrowsLightUpAndFireButtonsStandOnTheRight) {
    test::TestWorld world;
    test::OffscreenDisplay display{1920, 1080};
    ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
    Canvas::Create("MainCanvas");
    auto* pad = UIManager::Instance().OpenDialog<DlgGamePad>();
    ASSERT_TRUE(pad);
    pad->NotifyDirection({0, 1});
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(std::string(dir) + "/arrow-pad.png");
    const auto centre = [&](const char* path) {
        const auto c = RectTransformUtility::ScreenCorners(
            *pad->gameObject().transform().Find(path)->gameObject().GetComponent<RectTransform>());
        return (c[0] + c[2]) * 0.5f;
    };
    const auto at = [&](Vector2 p) { return display.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    // The lit arrow is brighter than the others; a corner of a key shows its plate, not its glyph.
    const Vector2 corner{-48, -48};
    EXPECT_GT(at(centre("DirectionPad/Up") + corner).r, at(centre("DirectionPad/Down") + corner).r + 40);
    EXPECT_GT(centre("FireArea/Fire1").x, 1920 * 2 / 3.0f);
}

}  // namespace
}  // namespace bg
