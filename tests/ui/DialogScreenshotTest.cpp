// A sample dialog in the game's style drawn for real offscreen, with English and Chinese text; the
// picture is judged by where colours and ink are, never against a stored image.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "UiInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace bg {

class DlgSample : public DlgBase {
    BG_COMPONENT(DlgSample)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgSample"}); }
    WidgetRef<Text> m_textTitle{this, "Title"};
    WidgetRef<Text> m_textSubtitle{this, "Subtitle"};
    WidgetRef<Button> m_btnNext{this, "BtnNext"};
    WidgetRef<Button> m_btnDelete{this, "BtnDelete"};
    WidgetRef<Slider> m_sliderVolume{this, "Volume"};
};
BG_REGISTER_COMPONENT(DlgSample, DlgBase)

namespace {

bool Whitish(const Color32& c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}

class DialogScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        Canvas::Create("MainCanvas");
        dlg = UIManager::Instance().OpenDialog<DlgSample>();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->MissingWidgets().empty());
    }
    // A reference point of the panel (centred on the screen) in screen pixels: half scale.
    static int X(float x) { return static_cast<int>(480 + x * 0.5f); }
    static int Y(float y) { return static_cast<int>(270 + y * 0.5f); }
    Color32 At(float x, float y) const { return display.Pixel(X(x), Y(y)); }
    // Ink of text in a box of the panel's coordinates: whitish pixels and their horizontal extent.
    struct Ink {
        int count = 0, left = 1 << 30, right = -1;
    };
    Ink InkIn(const Text& text) const {
        const auto corners = RectTransformUtility::ScreenCorners(*text.rectTransform());
        Ink ink;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x)
                if (Whitish(display.Pixel(x, y))) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    }

    test::TestWorld world{std::string(BLASTGRID_TEST_DATA) + "/assets"};
    test::OffscreenDisplay display{960, 540};
    test::UiInput input{world};
    DlgSample* dlg = nullptr;
};

TEST_F(DialogScreenshotTest, TheSampleDialogShowsPanelButtonsAndTextInBothScripts) {
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(std::string(dir) + "/dialog-sample.png");

    // The deep navy panel, rounded: its very corner shows what is behind.
    const Color32 navy = At(-560, 100);
    EXPECT_GT(navy.b, navy.r + 20) << navy;
    EXPECT_NEAR(navy.b, 0x44 * 0.92, 14) << navy;
    EXPECT_LT(At(-599, 359).b, 20) << "outside the rounded corner";
    EXPECT_GT(At(-580, 340).b, navy.b - 10) << "inside the corner's arc";
    EXPECT_LT(display.Pixel(20, 20).b, 12) << "the veil darkens what is behind";

    // Buttons: warm orange, teal, and the destructive one greyed because it is disabled.
    const Color32 next = At(-380 - 140, -230), retry = At(-140, -230), del = At(380 + 140, -230);
    EXPECT_TRUE(next.r > 220 && next.g > 110 && next.g < 170 && next.b < 60) << next;
    EXPECT_TRUE(retry.g > 160 && retry.b > 150 && retry.r < 80) << retry;
    EXPECT_TRUE(del.b > del.r && del.r > 110 && del.r < 160 && std::abs(del.r - del.g) < 20) << del;
    // The slider's fill is orange up to 60 % of the track, the rest is the field's colour.
    const Color32 fill = At(80 - 320 + 100, -40), track = At(80 + 320 - 60, -40);
    EXPECT_GT(fill.r, 200) << fill;
    EXPECT_LT(track.r, 80) << track;

    // Text in both scripts: white ink across the width the text measures.
    for (const Text* t : {dlg->m_textTitle.get(), dlg->m_textSubtitle.get()}) {
        const Ink ink = InkIn(*t);
        EXPECT_GT(ink.count, 150) << t->text();
        EXPECT_NEAR(ink.right - ink.left, t->preferredWidth() * 0.5f, t->fontSize() * 0.5f) << t->text();
        EXPECT_LE(t->preferredWidth(), t->rectTransform()->size().x) << "fits its box: " << t->text();
    }

    // Pressed, the primary button darkens.
    input.Press({static_cast<float>(X(-380 - 140)), static_cast<float>(Y(-230))});
    ASSERT_TRUE(display.Capture());
    const Color32 pressed = At(-380 - 140, -230);
    EXPECT_LT(pressed.r, next.r - 25) << pressed;
}

}  // namespace
}  // namespace bg
