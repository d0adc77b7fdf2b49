// The OpenGL backend drawing for real into an offscreen window; pictures judged by pixel measures.
#include <gtest/gtest.h>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "UiInput.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace bg {
namespace {

// Reduces a pixel to one brightness so that faces can be compared. The weights add up to 1000, so
// white stays 255 and black 0 in whole numbers.
int Luma(const Color32& c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

class RenderGLTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test draws without a
    // context.
    void SetUp() override { ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context"; }

    // A camera 4 units before the origin, looking at it along +z.
    Camera* AddCamera(const Color& background = Color::black) {
        auto* go = SceneObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition({0, 0, -4});
        auto* camera = go->AddComponent<Camera>();
        camera->setBackgroundColor(background);
        return camera;
    }
    MeshRenderer* Add(const std::string& mesh, const Vector3& pos, const Material& mat) {
        auto* go = SceneObject::Create(mesh);
        go->transform().setPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setMesh(mesh);
        // Assigns through the reference, so the renderer gets the whole material and the caller
        // can go on changing its own.
        r->material() = mat;
        return r;
    }
    // Tests that compare exact colours pass false for lit, since shading would change the values
    // they expect.
    static Material Plain(const Color& c, bool lit = true) {
        Material m;
        m.color = c;
        m.shader = lit ? Material::Shader::Lit : Material::Shader::Unlit;
        return m;
    }

    // Members are destroyed in reverse order, so the display goes before the world it was drawing.
    test::TestWorld world;
    test::OffscreenDisplay display{320, 180};
};

TEST_F(RenderGLTest, ABoxShowsItsColourOverTheBackgroundAndCornersKeepTheClearColour) {
    AddCamera(Color::FromRGBA8(0x20, 0x40, 0x80));
    Add("Box", {0, 0, 0}, Plain(Color::red, false));
    ASSERT_TRUE(display.Capture());
    // The camera looks straight at the origin, so the box covers the middle of the 320 x 180
    // picture, while the two pixels near opposite corners stay outside it.
    EXPECT_EQ(display.Pixel(160, 90), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(display.Pixel(2, 2), (Color32{0x20, 0x40, 0x80, 255}));
    EXPECT_EQ(display.Pixel(317, 177), (Color32{0x20, 0x40, 0x80, 255}));
}

TEST_F(RenderGLTest, LightFromTheUpperLeftShadesTheFacesOfABlockDifferently) {
    Camera* camera = AddCamera();
    // From above-front-right, so that the top, the front (-z) and the right side are all seen.
    camera->transform().setPosition({2.2f, 2.6f, -2.6f});
    camera->transform().LookAt({0, 0, 0});
    Add("Box", {0, 0, 0}, Plain(Color::white));
    ASSERT_TRUE(display.Capture());
    // Projects the middle of a face to the screen and measures the pixel there. The box is one
    // unit wide, so its faces lie 0.5 from the origin.
    auto face = [&](const Vector3& p) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return Luma(display.Pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    const int top = face({0, 0.5f, 0}), front = face({0, 0, -0.5f}), right = face({0.5f, 0, 0});
    EXPECT_GT(top, front + 10);
    EXPECT_GT(front, right + 10);
    EXPECT_GT(right, 40);  // ambient light keeps the dark side readable
}

TEST_F(RenderGLTest, TransparencyBlendsAndSortingOrderDecidesOverlaps) {
    AddCamera();
    Material half = Plain(Color(1, 1, 1, 0.5f), false);
    half.transparent = true;
    // The quad lies flat in the ground plane. Turning it by -90 degrees about x stands it up with
    // its face towards the camera at -z.
    Add("Quad", {-1, 0, 0}, half)->transform().setRotation(Quaternion::Euler(-90, 0, 0));
    Material red = Plain(Color::red, false), blue = Plain(Color::blue, false);
    red.transparent = blue.transparent = true;
    // The farther quad has the higher order, so it is drawn last and covers the nearer one.
    MeshRenderer* near = Add("Quad", {1, 0, 0}, red);
    near->transform().setRotation(Quaternion::Euler(-90, 0, 0));
    MeshRenderer* far = Add("Quad", {1, 0, 0.5f}, blue);
    far->transform().setRotation(Quaternion::Euler(-90, 0, 0));
    far->setSortingOrder(1);
    ASSERT_TRUE(display.Capture());
    const Vector3 left = Camera::main()->WorldToScreenPoint({-1, 0, 0});
    const Color32 grey = display.Pixel(static_cast<int>(left.x), static_cast<int>(left.y));
    // Half-transparent white over black gives 0.5 * 255, about 128.
    EXPECT_NEAR(grey.r, 128, 3);
    const Vector3 right = Camera::main()->WorldToScreenPoint({1, 0, 0});
    // The farther quad is blue with full alpha, so it hides the red one entirely. Sorting by
    // distance alone would leave red here.
    EXPECT_EQ(display.Pixel(static_cast<int>(right.x), static_cast<int>(right.y)), (Color32{0, 0, 255, 255}));
}

// Fire and glows add their light onto what lies behind them instead of covering it.
TEST_F(RenderGLTest, AnAdditiveMaterialAddsItsColourWeightedByItsAlpha) {
    AddCamera(Color(0, 0.5f, 0, 1));
    Material glow = Plain(Color(1, 0.5f, 0, 0.5f), false);
    glow.additive = true;
    Add("Quad", {0, 0, 0}, glow)->transform().setRotation(Quaternion::Euler(-90, 0, 0));
    ASSERT_TRUE(display.Capture());
    const Vector3 at = Camera::main()->WorldToScreenPoint({0, 0, 0});
    const Color32 p = display.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    // Red is 1 * 0.5 over a background of none, about 128. Green is the background's 0.5 plus 0.5
    // * 0.5, so 0.75 or about 192; ordinary alpha blending would have left it at 128.
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128 + 64, 3);
    EXPECT_NEAR(p.b, 0, 3);
}

TEST_F(RenderGLTest, CheckerGroundAlternatesItsTwoTonesPerTile) {
    Camera* camera = AddCamera();
    camera->transform().setPosition({0, 6, 0});
    camera->transform().setRotation(Quaternion::Euler(90, 0, 0));
    Material ground = Plain(*Color::FromHex("#6DBE45"), false);
    ground.texture = "Checker";
    // Four tiles across a quad four units wide make each tile one unit, so the sample points at
    // halves fall in the middle of tiles.
    ground.tiling = {4, 4};
    ground.SetColor("_Alt", *Color::FromHex("#7CCB52"));
    Add("Quad", {0, 0, 0}, ground)->setSize({4, 1, 4});
    ASSERT_TRUE(display.Capture());
    auto at = [&](float x, float z) {
        const Vector3 s = camera->WorldToScreenPoint({x, 0, z});
        return display.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Color32 a{0x6D, 0xBE, 0x45, 255}, b{0x7C, 0xCB, 0x52, 255};
    EXPECT_EQ(at(-1.5f, -1.5f), a);
    EXPECT_EQ(at(-0.5f, -1.5f), b);
    EXPECT_EQ(at(-1.5f, -0.5f), b);
    EXPECT_EQ(at(-0.5f, -0.5f), a);
    // Three tiles along x and three along z from the first sample: an even number of steps, so the
    // first tone again.
    EXPECT_EQ(at(1.5f, 1.5f), a);
}

// The two-tone masks are worked out per pixel: seen at a few pixels per texel, every texel that lies
// among texels of its own tone shows that tone, as the mask texture has it.
TEST_F(RenderGLTest, TwoTonePatternsShowTheirMaskTexturesTexelForTexel) {
    Camera* camera = AddCamera();
    camera->transform().setPosition({0, 4, 0});
    camera->transform().setRotation(Quaternion::Euler(90, 0, 0));
    const Color32 base{200, 60, 30, 255}, alt{40, 90, 220, 255};
    for (const char* name : {"Brick", "Checker"}) {
        SCOPED_TRACE(name);
        auto mask = Texture::Load(name);
        ASSERT_TRUE(mask);
        Material m = Plain(Color::FromRGBA8(base.r, base.g, base.b), false);
        m.texture = name;
        // One repeat of the mask over the quad.
        m.tiling = Vector2(1, 1) / mask->uvScale;
        m.SetColor("_Alt", Color::FromRGBA8(alt.r, alt.g, alt.b));
        constexpr float kSize = 4;
        MeshRenderer* quad = Add("Quad", {0, 0, 0}, m);
        quad->setSize({kSize, 1, kSize});
        ASSERT_TRUE(display.Capture());
        const int n = mask->width();
        // Reads the alpha byte of a texel, which holds the tone. Coordinates wrap as in a
        // repeating texture: x = -1 becomes n - 1, so texels at the border are compared with those
        // on the opposite side.
        auto tone = [&](int x, int y) {
            return mask
                ->pixels()[(static_cast<size_t>((y + n) % n) * n + static_cast<size_t>((x + n) % n)) * 4 + 3];
        };
        int checked = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                bool pure = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        pure = pure && tone(x + dx, y + dy) == tone(x, y);
                // Where two tones meet, a pixel may show a mixture, so only texels whose eight
                // neighbours share their tone are judged.
                if (!pure) continue;
                // Takes the centre of the texel to its place on the quad. In a mask 64 texels
                // wide, texel 0 would give (0.5 / 64 - 0.5) * 4 = -1.96875, just inside the left
                // edge at -2.
                const Vector3 s = camera->WorldToScreenPoint(
                    {((x + 0.5f) / n - 0.5f) * kSize, 0, ((y + 0.5f) / n - 0.5f) * kSize});
                const Color32 want = tone(x, y) ? alt : base;
                const Color32 got = display.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
                ASSERT_NEAR(got.r, want.r, 2) << "texel " << x << ", " << y;
                ASSERT_NEAR(got.g, want.g, 2) << "texel " << x << ", " << y;
                ASSERT_NEAR(got.b, want.b, 2) << "texel " << x << ", " << y;
                ++checked;
            }
        }
        // Guards against a loop that skipped nearly everything and so proved nothing.
        EXPECT_GT(checked, n * n / 2);
        // The next pattern uses the same place, so this quad has to go before it is drawn.
        Engine::Instance().DestroyImmediate(&quad->gameObject());
    }
}

// An unchanged interface is laid over the stage from a picture of its own: the same pixels as when
// it is drawn straight over it, to the rounding of a colour level or two.
TEST_F(RenderGLTest, AnInterfaceLaidFromItsPictureLooksAsWhenDrawnDirectly) {
    AddCamera(Color::FromRGBA8(0x20, 0x40, 0x80));
    Add("Box", {0, 0, 0}, Plain(Color::red, false));
    Canvas* canvas = Canvas::Create("Canvas");
    // Adds a panel whose rounded corners and shadow scale together, the shadow being half the
    // radius. The interface then has soft edges, where a wrongly blended picture would show first.
    auto image = [&](Vector2 at, Vector2 size, const Color& c, float radius) {
        Image* i = test::AddUiWidget(canvas->transform(), "Panel", at, size)->GetComponent<Image>();
        i->setColor(c);
        i->setCornerRadius(radius);
        i->setShadow(radius / 2);
        return i;
    };
    // In the canvas's units, six to a pixel here: (40..160, 40..140) and (190..270, 80..140).
    image({-360, 0}, {720, 600}, Color(1, 1, 1, 0.5f), 120);
    image({420, 120}, {480, 360}, Color(0.1f, 0.8f, 0.3f, 1), 96);
    std::vector<Color32> direct, laid;
    // The points take in the inside of both panels, their edges, a place where the panel lies over
    // the red box, one just below the second panel and, last, bare background.
    const int points[][2] = {{100, 90}, {160, 90}, {130, 60}, {225, 110}, {190, 95}, {250, 70}, {5, 5}};
    // Nothing changes between the two captures. The first therefore draws the interface directly,
    // and the second may lay it from the kept picture.
    for (auto* out : {&direct, &laid}) {
        ASSERT_TRUE(display.Capture());
        for (const auto& p : points)
            out->push_back(display.Pixel(p[0], p[1]));
    }
    for (size_t i = 0; i < direct.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(laid[i].r, direct[i].r, 3);
        EXPECT_NEAR(laid[i].g, direct[i].g, 3);
        EXPECT_NEAR(laid[i].b, direct[i].b, 3);
        EXPECT_EQ(laid[i].a, 255);
    }
    // Without this, two captures that both lacked the interface would agree and pass.
    EXPECT_NE(direct[0], direct[6]) << "the panel shows over the background";
}

TEST_F(RenderGLTest, ACameraDrawsIntoItsTargetTexture) {
    Camera* camera = AddCamera(Color::green);
    auto target = RenderTexture::GetTemporary(64, 32, 24);
    camera->setTargetTexture(target);
    Add("Box", {0, 0, 0}, Plain(Color::red, false));
    // Renders without a capture, since the result is read from the target and not from the screen.
    display.renderer().Render();
    std::vector<uint8_t> px(64 * 32 * 4);
    ASSERT_TRUE(display.renderer().backend().ReadTarget(*target, px));
    // Four bytes a pixel, row by row: row 16, column 32 of the 64 x 32 target starts at byte (16 *
    // 64 + 32) * 4 = 4224, which is its red. Byte 1 below is the green of the first pixel.
    EXPECT_EQ(px[(16 * 64 + 32) * 4], 255);  // red in the middle
    EXPECT_EQ(px[1], 255);                   // green in the corner
    ASSERT_TRUE(display.Capture());
    EXPECT_EQ(display.Pixel(160, 90), (Color32{0, 0, 0, 255}));  // the screen shows none of it
}

TEST_F(RenderGLTest, SpritesDrawTheirPictureWithItsAlpha) {
    AddCamera();
    auto texture = std::make_shared<Texture>(2, 1);
    texture->pixels() = {255, 255, 0, 255, 0, 0, 0, 0};  // left yellow, right clear
    // Nearest filtering without mipmaps keeps the two texels from bleeding into each other, so
    // exact colours can be expected.
    texture->filter = Texture::Filter::Nearest;
    texture->mipmaps = false;
    auto* go = SceneObject::Create("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->setSprite(std::make_shared<Sprite>(texture, Rect{0, 0, 1, 1}, "s"));
    // Two units for two texels: each covers one unit, and the samples at x = -0.5 and 0.5 hit
    // their middles.
    sprite->setSize({2, 2});
    ASSERT_TRUE(display.Capture());
    const Vector3 l = Camera::main()->WorldToScreenPoint({-0.5f, 0, 0});
    const Vector3 r = Camera::main()->WorldToScreenPoint({0.5f, 0, 0});
    EXPECT_EQ(display.Pixel(static_cast<int>(l.x), static_cast<int>(l.y)), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(display.Pixel(static_cast<int>(r.x), static_cast<int>(r.y)), (Color32{0, 0, 0, 255}));
}

TEST_F(RenderGLTest, AScreenshotIsAPngOfTheFrameTopRowFirst) {
    AddCamera();
    // Placed off the centre on purpose: a box in the middle would look the same in an image turned
    // upside down.
    Add("Box", {0, 1.2f, 0}, Plain(Color::red, false))->setSize({0.5f, 0.5f, 0.5f});
    const std::string path = world.dataDir() + "/shot.png";
    ASSERT_TRUE(display.renderer().SaveScreenshot(path));
    auto bytes = Files::ReadAllText(path);
    ASSERT_TRUE(bytes);
    auto image = Texture::Decode(*bytes, path);  // decoded bottom row first, like the screen
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 320);
    ASSERT_EQ(image->height(), 180);
    ASSERT_TRUE(display.Capture());
    const Vector3 s = Camera::main()->WorldToScreenPoint({0, 1.2f, 0});
    ASSERT_GT(s.y, 100);  // in the upper half
    // Both the decoded image and the screen count rows from the bottom, so the screen position
    // indexes the pixels without a flip.
    const size_t i = (static_cast<size_t>(s.y) * 320 + static_cast<size_t>(s.x)) * 4;
    EXPECT_EQ(image->pixels()[i], 255);
    // Green must be absent as well, which tells the red box from anything white.
    EXPECT_EQ(image->pixels()[i + 1], 0);
}

}  // namespace
}  // namespace bg
