// The in-match menu: filling its widgets stores nothing, changes are stored, the camera follows its
// settings at once, and the sliders span the settings' ranges.
#include "ui/DlgMenu.h"

#include <gtest/gtest.h>

#include "GameDialogFixture.h"
#include "audio/BgMusic.h"
#include "audio/GameAudio.h"
#include "audio/SoundEffectMgr.h"
#include "core/AppConst.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "progress/UserDataMgr.h"
#include "ui/UIManager.h"
#include "world/CameraFollow.h"

namespace bg {
namespace {

// Opens the in-match menu over a scene with a following camera and compares three places that have
// to agree or deliberately differ: the widgets, the settings in UserDataMgr with their Prefs keys,
// and CameraFollow. The camera starts at distance 5 and angle 45, unlike the settings' 10 and 60,
// so a test can tell whether opening the menu moved it. Changes enter through widget setters,
// through clicks, or through a simulated pointer where dragging itself matters.
class DlgMenuTest : public test::GameDialogFixture {
protected:
    DlgMenuTest() {
        SceneObject* go = SceneObject::Create("Main Camera");
        go->AddComponent<Camera>();
        go->setTag("MainCamera");
        follow = go->AddComponent<CameraFollow>();
        follow->SetFollowInfo(45, 5);
    }
    DlgMenu* Open() {
        DlgMenu* menu = UIManager::Instance().OpenDialog<DlgMenu>();
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    UserDataMgr& user = UserDataMgr::Instance();
    CameraFollow* follow = nullptr;
};

TEST_F(DlgMenuTest, OpeningShowsTheStoredSettingsAndStoresNothing) {
    DlgMenu* menu = Open();
    // No key is stored at this point, so 1.2, 60 and 10 are the values the settings fall back to.
    EXPECT_FLOAT_EQ(Widget<Slider>(menu, "PadScale")->value(), 1.2f);
    EXPECT_FLOAT_EQ(Widget<Slider>(menu, "CameraAngle")->value(), 60);
    EXPECT_FLOAT_EQ(Widget<Slider>(menu, "CameraDstn")->value(), 10);
    EXPECT_FALSE(Widget<Toggle>(menu, "SoundOff")->isOn());
    // Filling a slider could raise its change event and so store the value. Comparing values would
    // not show that, since a fallback written back reads the same; a key that is still absent
    // does.
    for (auto key : {UserDataMgr::KeyEnableSound, UserDataMgr::KeyGamePadScale, UserDataMgr::KeyCameraAngle,
                     UserDataMgr::KeyCameraDstn})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(follow->targetDstn(), 5) << "the camera stays where it was";
    EXPECT_FLOAT_EQ(follow->lookDownAngle(), 45);
}

TEST_F(DlgMenuTest, ReopeningShowsWhatWasStoredSinceWithoutStoringItAgain) {
    user.SetSoundEnable(false);
    user.SetCameraDstn(15);
    // Without its key the angle acts as a tell-tale: if opening stored what it shows, the key
    // would be back.
    Prefs::DeleteKey(UserDataMgr::KeyCameraAngle);
    DlgMenu* menu = Open();
    EXPECT_TRUE(Widget<Toggle>(menu, "SoundOff")->isOn());
    EXPECT_FLOAT_EQ(Widget<Slider>(menu, "CameraDstn")->value(), 15);
    EXPECT_FALSE(Prefs::HasKey(UserDataMgr::KeyCameraAngle));
    // Even a distance that was really stored, here 15, is not applied to the camera by opening the
    // menu; only a change made in the menu does that.
    EXPECT_FLOAT_EQ(follow->targetDstn(), 5);
}

TEST_F(DlgMenuTest, ChangesAreStoredAndTheCameraFollowsAtOnce) {
    DlgMenu* menu = Open();
    Widget<Slider>(menu, "CameraDstn")->setValue(14);
    Widget<Slider>(menu, "CameraAngle")->setValue(30);
    Widget<Slider>(menu, "PadScale")->setValue(1.7f);
    // The toggle is inverted: on means sound off, so IsSoundEnable has to read false afterwards.
    Widget<Toggle>(menu, "SoundOff")->setIsOn(true);
    EXPECT_FLOAT_EQ(user.GetCameraDstn(), 14);
    EXPECT_FLOAT_EQ(user.GetCameraAngle(), 30);
    EXPECT_FLOAT_EQ(user.GetGamePadScale(), 1.7f);
    EXPECT_FALSE(user.IsSoundEnable());
    // No frame is stepped between the changes and these checks, so the camera must be updated
    // within the setter calls and not by a later frame.
    EXPECT_FLOAT_EQ(follow->targetDstn(), 14);
    EXPECT_FLOAT_EQ(follow->lookDownAngle(), 30);
}

TEST_F(DlgMenuTest, TheSoundToggleSwitchesMusicAndEffectsAtOnceAndIsRemembered) {
    GameAudio::CreateScene(user.IsSoundEnable());
    world.StepFrames(1);
    AudioSource* music = BgMusic::Instance()->audio();
    ASSERT_NE(music, nullptr);
    // The music has to be playing first; otherwise the check after the click would pass without
    // the toggle doing anything.
    ASSERT_TRUE(music->isPlaying());
    DlgMenu* menu = Open();
    world.StepFrames(30);
    ClickOn(menu, "SoundOff");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(SoundEffectMgr::Instance()->isEnabled());
    EXPECT_FALSE(user.IsSoundEnable());
    // The fallback passed is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(Prefs::GetInt(UserDataMgr::KeyEnableSound, 1), 0);
    ClickOn(menu, "SoundOff");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(SoundEffectMgr::Instance()->isEnabled());
    EXPECT_TRUE(user.IsSoundEnable());
}

TEST_F(DlgMenuTest, TheSlidersSpanTheSettingsRanges) {
    DlgMenu* menu = Open();
    struct Range {
        const char* slider;
        float lo, hi;
    };
    // A slider narrower than its setting could not show some stored values, and a wider one would
    // offer values outside the setting. The UI scale takes its limits from UserDataMgr, the other
    // three from AppConst.
    for (const Range& r : {Range{"PadScale", AppConst::MIN_PAD_SCALE, AppConst::MAX_PAD_SCALE},
                           Range{"CameraAngle", AppConst::MIN_CAMERA_ANGLE, AppConst::MAX_CAMERA_ANGLE},
                           Range{"CameraDstn", AppConst::MIN_CAMERA_DSTN, AppConst::MAX_CAMERA_DSTN},
                           Range{"UIScale", UserDataMgr::MIN_UI_SCALE, UserDataMgr::MAX_UI_SCALE}}) {
        const Slider* s = Widget<Slider>(menu, r.slider);
        ASSERT_NE(s, nullptr) << r.slider;
        EXPECT_FLOAT_EQ(s->minValue(), r.lo) << r.slider;
        EXPECT_FLOAT_EQ(s->maxValue(), r.hi) << r.slider;
    }
}

TEST_F(DlgMenuTest, DraggingASliderAcrossStoresTheSettingsTop) {
    DlgMenu* menu = Open();
    world.StepFrames(1);
    // Corners 0 and 2 lie opposite each other, so they give both ends of the slider and, averaged,
    // the height of its middle.
    const auto corners = RectTransformUtility::ScreenCorners(*Widget<RectTransform>(menu, "CameraDstn"));
    const float y = (corners[0].y + corners[2].y) / 2;
    // The drag starts 40 inside the left end and is let go 100 beyond the right one, so the value
    // has to stop at the maximum.
    input.Drag({corners[0].x + 40, y}, {corners[2].x + 100, y});
    EXPECT_FLOAT_EQ(user.GetCameraDstn(), AppConst::MAX_CAMERA_DSTN);
}

// The UI size is stored at once, but the panels follow only once the slider is let go: a panel that
// grew under the dragging pointer would pull the slider away from it.
TEST_F(DlgMenuTest, TheUISizeIsStoredWhileDraggedAndTheDialogsFollowOnceLetGo) {
    DlgMenu* menu = Open();
    world.StepFrames(1);
    auto* panel = Widget<RectTransform>(menu, "Panel");
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
    const auto corners = RectTransformUtility::ScreenCorners(*Widget<RectTransform>(menu, "UIScale"));
    const float y = (corners[0].y + corners[2].y) / 2;
    // Press, move and release are separate here, unlike in a plain drag, so the state can be
    // looked at while the slider is still held.
    input.Press({corners[0].x + 40, y});
    input.MoveTo({corners[0].x - 100, y});
    // These frames run with the pointer down, giving the panel the chance to resize too early.
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(user.GetUIScale(), UserDataMgr::MIN_UI_SCALE);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1) << "not while held";
    input.Release({corners[0].x - 100, y});
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, UserDataMgr::MIN_UI_SCALE);

    // Kept, clamped and shown again.
    user.SetUIScale(4);
    EXPECT_FLOAT_EQ(user.GetUIScale(), UserDataMgr::MAX_UI_SCALE);
    // Written past the setter, so this checks the clamp on reading, whereas the 4 above went
    // through SetUIScale.
    Prefs::SetFloat(UserDataMgr::KeyUIScale, 0.1f);
    EXPECT_FLOAT_EQ(user.GetUIScale(), UserDataMgr::MIN_UI_SCALE);
    user.SetUIScale(1.3f);
    UIManager::Instance().CloseDialog<DlgMenu>();
    world.StepFrames(1);
    menu = Open();
    // The slider shows the stored 1.3 even though the panel below is scaled by less.
    EXPECT_FLOAT_EQ(Widget<Slider>(menu, "UIScale")->value(), 1.3f);
    // The menu is nearly as tall as the screen: it grows only as far as it fits.
    const float grown = Widget<RectTransform>(menu, "Panel")->transform().localScale().x;
    // The scale lies above 1.0, so the setting has taken effect, but below 1.1 instead of 1.3,
    // because the height of the screen limits it.
    EXPECT_GT(grown, 1.0f);
    EXPECT_LT(grown, 1.1f);
}

TEST_F(DlgMenuTest, ContinueAndCloseLeaveTheMenu) {
    // The menu is opened anew for each button, since the previous round has closed it.
    for (const char* button : {"BtnContinue", "BtnClose"}) {
        DlgMenu* menu = Open();
        world.StepFrames(1);
        EXPECT_TRUE(Renderer::stageHeld()) << "the stage stands still behind the veil";
        ClickOn(menu, button);
        EXPECT_EQ(UIManager::Instance().GetDialog<DlgMenu>(), nullptr) << button;
        world.StepFrames(1);
        EXPECT_FALSE(Renderer::stageHeld()) << button;
    }
}

}  // namespace
}  // namespace bg
