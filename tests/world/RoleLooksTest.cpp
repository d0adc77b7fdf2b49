// How roles look: one of each family drawn offscreen is told apart by simple pixel measures; the
// procedural animation; team colours; the icon atlas of the dialogs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "core/AppConst.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "move/MapUtility.h"
#include "net/CPlayerInfoMgr.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MachineExplode.h"
#include "world/MapLayer.h"
#include "world/RoleAnimation.h"
#include "world/RoleColor.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"
#include "world/RoleSprite.h"
#include "world/TeamMarker.h"

namespace bg {
namespace {

using test::LogCapture;
using R = ROLE_TYPE;

// A map view and a stand-in for the game controller, so that the factory makes roles.
struct RoleScene {
    // Needs a live TestWorld, so it has to be declared after one. The factory is bound to a fresh
    // controller object, and requests to destroy walls are dropped because no test here looks at
    // them.
    explicit RoleScene(Vector2 size, GROUND_TYPE ground = GROUND_TYPE::TYPE4) {
        map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        map->OnInitCustomMap(size, ground);
        RoleFactory::Instance().Bind(SceneObject::Create("Game"), [](const Vector2&, MAP_ITEM) {});
    }
    // Makes a neutral role with the enemy flag set. The result may be null, so callers assert it
    // before use; tests that need a player's bomber call the factory themselves or make the role a
    // player afterwards.
    Role* Make(ROLE_TYPE type, const Vector2& cell, const std::string& guid) {
        return RoleFactory::Instance().CreateRole(type, guid, cell, TEAM::NEUTRAL, true);
    }
    MapLayer* map = nullptr;
};

// What a role adds to the picture: the pixels that differ from the scene drawn without it.
struct Look {
    // Counts only changes summing to more than 45 over the three channels, while faintPixels
    // counts those above 6. Every clear pixel is therefore also a faint one.
    int pixels = 0;                      // clearly changed
    int faintPixels = 0;                 // changed at all
    float contrast = 0;                  // mean change of those, summed over the channels
    std::array<float, 512> histogram{};  // of the clearly changed pixels' colours, 8 levels a channel

    // 0 for the same colours, 2 for none in common.
    float Distance(const Look& other) const {
        // Both histograms are shares adding up to 1, so the sum is twice the part they do not have
        // in common: 70% shared gives 0.6. A look without clear pixels has an empty histogram and
        // lies at 1 from any other that has some.
        float d = 0;
        for (size_t i = 0; i < histogram.size(); ++i)
            d += std::fabs(histogram[i] - other.histogram[i]);
        return d;
    }
};

// Stores the picture row by row, so pixel (x, y) is found at y * width + x. Measure computes its
// index the same way, and the two have to stay in step.
std::vector<Color32> Frame(const test::OffscreenDisplay& display) {
    std::vector<Color32> out;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x)
            out.push_back(display.Pixel(x, y));
    return out;
}

// The screen rectangle around a role's cell, up to the top of the tallest models.
Look Measure(const Camera& camera, const test::OffscreenDisplay& display, const std::vector<Color32>& with,
             const std::vector<Color32>& without, const Vector3& foot) {
    // Starts with an inside-out rectangle, so that the first projected corner replaces all four
    // bounds.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float dx : {-0.6f, 0.6f})
        for (float dy : {0.0f, 1.3f})
            for (float dz : {-0.6f, 0.6f}) {
                // Projects all eight corners of a box 1.2 wide, 1.2 deep and 1.3 high. In
                // perspective any of them may be the outermost on the screen, so two opposite
                // corners would not be enough.
                const Vector3 s = camera.WorldToScreenPoint(foot + Vector3(dx, dy, dz));
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
                y1 = std::max(y1, s.y);
            }
    Look look;
    // The bounds are clamped to the picture, so a role partly outside is measured by the part that
    // shows, and one wholly outside gives no pixels instead of reading past the frames.
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(display.height(), static_cast<int>(y1));
         ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(display.width(), static_cast<int>(x1));
             ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(display.width()) + static_cast<size_t>(x);
            const Color32 a = with[i], b = without[i];
            const int diff = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            // Changes of up to 6 count as none. From 7 to 45 a pixel adds to the trace and the
            // contrast only; above that it also enters the histogram.
            if (diff <= 6) continue;
            ++look.faintPixels;
            look.contrast += static_cast<float>(diff);
            if (diff <= 45) continue;
            ++look.pixels;
            // Each channel is cut to 8 levels and the three are packed into one index. The colour
            // (200, 100, 40) has levels 6, 3 and 1 and goes to 6 * 64 + 3 * 8 + 1 = 409. The
            // colour is taken from the frame with the role, not from the ground behind it.
            ++look.histogram[static_cast<size_t>((a.r / 32) * 64 + (a.g / 32) * 8 + a.b / 32)];
        }
    }
    // Turns counts into shares, so that a large and a small role of the same colours compare as
    // equal. The minimum of 1 avoids dividing by zero when nothing changed clearly.
    for (float& h : look.histogram)
        h /= static_cast<float>(std::max(1, look.pixels));
    // Divided by the faint pixels and not the clear ones, because the sum was taken over all of
    // those.
    look.contrast /= static_cast<float>(std::max(1, look.faintPixels));
    return look;
}

// Draws one frame with all roles and one without them, from the same camera and with no step in
// between, so the difference is the roles' own. Each is then measured within the rectangle around
// its cell.
TEST(RoleLooks, OneRoleOfEachFamilyIsDrawnDistinct) {
    test::TestWorld world;
    test::OffscreenDisplay display(960, 540);
    ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
    RoleScene scene({17, 6});
    // The order matters to the checks at the end: the tiger is read at index 1, and the invisible
    // tiger has to be the last entry.
    const ROLE_TYPE families[] = {R::Balloon,
                                  R::Tiger,
                                  R::Leopard,
                                  R::Ghost,
                                  R::Coin,
                                  R::Bomb,
                                  R::Machine_Ray_Explode,
                                  R::Maker_BomberTarget,
                                  R::Bomber_Normal,
                                  R::Bomber_Explode,
                                  R::Bomber_Target,
                                  R::Bomber_Throw1,
                                  R::Bomber_Throw3,
                                  R::Bomber_Sly,
                                  R::Bomber_Sudden,
                                  R::Invisible_Tiger};
    std::vector<Role*> roles;
    for (size_t i = 0; i < std::size(families); ++i) {
        // Two rows of eight with a free column between neighbours, to keep their rectangles apart:
        // index 9 stands at (3, 1), and the last column is 15 on a map 17 wide.
        const Vector2 cell(static_cast<float>(1 + 2 * (i % 8)), i < 8 ? 4.0f : 1.0f);
        roles.push_back(scene.Make(families[i], cell, "role" + std::to_string(i)));
        ASSERT_TRUE(roles.back()) << EnumName(families[i]);
    }
    auto* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({8.5f, 11.0f, -6.5f});
    cameraObject->transform().LookAt({8.5f, 0, 2.6f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setFieldOfView(38);
    world.StepFrames(3);

    ASSERT_TRUE(display.Capture());
    const auto with = Frame(display);
    // The roles are hidden, not destroyed, because their positions are still read when the frames
    // are measured.
    for (Role* role : roles)
        role->gameObject().SetActive(false);
    ASSERT_TRUE(display.Capture());
    const auto without = Frame(display);

    std::vector<Look> looks;
    for (Role* role : roles)
        looks.push_back(Measure(*camera, display, with, without, role->transform().position()));
    // Index of the last family. The loop stops before it, as that one is meant to fail the test
    // for plain visibility.
    const size_t invisible = std::size(families) - 1;
    for (size_t i = 0; i < invisible; ++i) {
        SCOPED_TRACE(EnumName(families[i]));
        EXPECT_GT(looks[i].pixels, 400) << "plainly visible";
        // Comparing only with earlier entries takes each pair once. A distance above 0.6 means
        // that two families share less than 70% of their colours.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(looks[i].Distance(looks[j]), 0.6f) << "looks like " << EnumName(families[j]);
    }
    // Barely visible, not invisible: a faint trace of the tiger.
    const Look& tiger = looks[1];
    // Bounds the faint tiger from both sides: each changed pixel may differ by less than a third
    // of what the plain tiger's do, yet the trace must cover more than half as many pixels as the
    // plain tiger clearly changes.
    EXPECT_LT(looks[invisible].contrast, tiger.contrast / 3);
    EXPECT_GT(looks[invisible].faintPixels, tiger.pixels / 2);
}

// The invisible kinds are hard to see on every ground, never impossible: over one period of the
// shimmer each shows, at its brightest, a faint trace that a watchful player can make out, and the
// shimmer itself changes the picture.
TEST(RoleLooks, TheInvisibleKindsShimmerVisiblyOnEveryGround) {
    const ROLE_TYPE kinds[] = {R::Invisible_Balloon,       R::Invisible_Tiger,
                               R::Invisible_Leopard,       R::Invisible_Ghost,
                               R::Invisible_Coin,          R::Invisible_BomberNormal,
                               R::Invisible_BomberExplode, R::Invisible_BomberTarget,
                               R::Invisible_BomberThrow1,  R::Invisible_BomberThrow3};
    for (const GROUND_TYPE ground : {GROUND_TYPE::TYPE1, GROUND_TYPE::TYPE2, GROUND_TYPE::TYPE3,
                                     GROUND_TYPE::TYPE4, GROUND_TYPE::TYPE5}) {
        SCOPED_TRACE(EnumName(ground));
        // World, display and scene live inside the loop, so each ground starts afresh and no role
        // is carried over.
        test::TestWorld world;
        test::OffscreenDisplay display(960, 540);
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        RoleScene scene({21, 6}, ground);
        std::vector<Role*> roles;
        for (size_t i = 0; i < std::size(kinds); ++i) {
            // Two rows of five, three columns apart: index 7 stands at (10, 1).
            roles.push_back(scene.Make(kinds[i], {static_cast<float>(4 + 3 * (i % 5)), i < 5 ? 4.0f : 1.0f},
                                       "role" + std::to_string(i)));
            ASSERT_TRUE(roles.back()) << EnumName(kinds[i]);
        }
        auto* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({10.5f, 11.0f, -6.5f});
        cameraObject->transform().LookAt({10.5f, 0, 2.6f});
        cameraObject->AddComponent<Camera>()->setFieldOfView(38);
        const Camera& camera = *cameraObject->GetComponent<Camera>();

        // The start values lie outside what is measured, so the first sample with any trace
        // replaces both.
        std::vector<float> brightest(roles.size(), 0), faintest(roles.size(), 1e9f);
        std::vector<int> traced(roles.size(), 0);
        constexpr int kSamples = 6;  // over the shimmer's 1.3 s
        for (int n = 0; n < kSamples; ++n) {
            // The previous sample ended with the roles hidden, so they are shown again before time
            // moves on and the next picture is taken.
            for (Role* role : roles)
                role->gameObject().SetActive(true);
            // Six steps of about 0.217 s cover the whole period, with the last sample at 1.3 s.
            // Fewer samples could miss the peak or the low point.
            world.Step(1.3 / kSamples);
            ASSERT_TRUE(display.Capture());
            // Saves pictures only if the variable is set, and changes nothing that is measured. It
            // has to come before the roles are hidden and the display is captured again.
            if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
                display.renderer().SaveScreenshot(std::string(dir) + "/invisible-" +
                                                  std::string(EnumName(ground)) + "-" + std::to_string(n) +
                                                  ".png");
            const auto with = Frame(display);
            for (Role* role : roles)
                role->gameObject().SetActive(false);
            ASSERT_TRUE(display.Capture());
            const auto without = Frame(display);
            for (size_t i = 0; i < roles.size(); ++i) {
                const Look look = Measure(camera, display, with, without, roles[i]->transform().position());
                // Multiplying the mean by its count gives the total change back, so a wide trace
                // counts for more than a few strong pixels: 50 over 600 pixels makes 30000.
                const float strength = look.contrast * static_cast<float>(look.faintPixels);
                if (strength > brightest[i]) {
                    brightest[i] = strength;
                    // Kept from the same sample as the peak, because the two are divided by each
                    // other below.
                    traced[i] = look.faintPixels;
                }
                faintest[i] = std::min(faintest[i], strength);
            }
        }
        for (size_t i = 0; i < roles.size(); ++i) {
            SCOPED_TRACE(EnumName(kinds[i]));
            // Mean change of a traced pixel, summed over the channels, at the shimmer's height.
            EXPECT_GE(traced[i], 500);
            // Gives the mean change at the brightest sample, since traced belongs to that sample.
            // The minimum of 1 keeps the division valid after the check above has failed without
            // ending the test.
            EXPECT_GE(brightest[i] / static_cast<float>(std::max(1, traced[i])), 45.0f)
                << "too faint to find";
            // Brightest and faintest must differ by 40% of the faintest: a low of 20000 needs a
            // peak of 28000. A kind that never shows would pass here with 0 against 0, and is
            // caught by the pixel count instead.
            EXPECT_GE(brightest[i], 1.4f * faintest[i]) << "the shimmer barely changes it";
        }
    }
}

TEST(RoleLooks, DyingRolesShrinkAndFadeWhileFiringMachinesStay) {
    test::TestWorld world;
    RoleScene scene({9, 7});
    Role* tiger = scene.Make(R::Tiger, {2, 2}, "tiger");
    // OnExplode is called on the machine's own class, so the factory's Role pointer is cast; the
    // assertion catches both a null role and a wrong class.
    auto* machine = dynamic_cast<MachineExplode*>(scene.Make(R::Machine_Explode, {5, 2}, "machine"));
    ASSERT_TRUE(tiger && machine);
    world.StepFrames(2);
    // The animation acts on the child named Model, so scale and height are read there and not on
    // the role's own transform.
    Transform* tigerModel = tiger->transform().Find("Model");
    Transform* machineModel = machine->transform().Find("Model");
    ASSERT_TRUE(tigerModel && machineModel);
    auto* body = tigerModel->Find("Body")->gameObject().GetComponent<MeshRenderer>();

    tiger->OnDead();
    machine->OnExplode();
    world.Step(0.6);
    // At 0.6 s the tiger must be caught in the middle: already smaller, but not gone. Either bound
    // alone would accept a model that vanished at once or one that never shrank.
    const float midScale = tigerModel->localScale().y;
    EXPECT_GT(midScale, 0.05f);
    EXPECT_LT(midScale, 0.8f);
    EXPECT_LT(body->color().a, 1.0f);
    EXPECT_TRUE(body->drawMaterial()->transparent) << "fading blends";

    world.Step(0.9);  // 1.5 s after the death, well inside the 2 s before removal
    EXPECT_NEAR(tigerModel->localScale().y, 0, 1e-3f);
    EXPECT_NEAR(body->color().a, 0, 1e-3f);
    EXPECT_NEAR(machineModel->localScale().y, 1, 0.05f);
    // Firing must not put the machine into its dying state. The scale check alone could miss a
    // death that had only just begun.
    EXPECT_FALSE(machineModel->gameObject().GetComponent<RoleAnimation>()->isDying());
}

// The blast that kills a bomber covers its cell for 0.7 s: the dying model pops up above the flames
// and is still plainly there when they are gone, the player's own bomber like every other.
TEST(RoleLooks, ADyingPlayersBomberPopsUpOutOfTheFire) {
    test::TestWorld world;
    RoleScene scene({9, 7});
    Role* hero = scene.Make(R::Bomber_Normal, {2, 2}, "hero");
    ASSERT_TRUE(hero);
    hero->MakePlayer();
    world.StepFrames(2);
    Transform* model = hero->transform().Find("Model");
    ASSERT_TRUE(model);
    auto* body = model->Find("Body")->gameObject().GetComponent<MeshRenderer>();
    // The resting height is taken before the death, so the rise is measured from where this model
    // stood and not from the ground.
    const float rest = model->localPosition().y;

    hero->OnDead();
    // Just past the 0.7 s of the blast, when the model must still be high, large enough and more
    // than half opaque.
    world.Step(0.75);
    EXPECT_GT(model->localPosition().y - rest, 0.9f) << "above the flames, which reach about 1";
    EXPECT_GT(model->localScale().y, 0.3f);
    EXPECT_GT(body->color().a, 0.5f);
    // Brings the time since death to 1.55 s, when the model must have shrunk to nothing.
    world.Step(0.8);
    EXPECT_NEAR(model->localScale().y, 0, 1e-3f) << "gone before the role is removed at 2 s";
}

TEST(RoleLooks, WalkingRolesHopAndRestWhenTheyStop) {
    test::TestWorld world;
    RoleScene scene({9, 7});
    Role* tiger = scene.Make(R::Tiger, {1, 3}, "tiger");
    ASSERT_TRUE(tiger);
    Transform* model = tiger->transform().Find("Model");
    world.StepFrames(2);
    tiger->OnMove(DIR::RIGHT);
    float highest = 0;
    // The height is sampled after every frame and the highest kept, because a hop comes down again
    // and a single reading could fall between two hops.
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(1);
        highest = std::max(highest, model->localPosition().y);
    }
    // Guards the hop check: a model bobbing on the spot would otherwise pass.
    EXPECT_GT(tiger->transform().position().x, 1.8f) << "it walked";
    EXPECT_GT(highest, 0.02f);
    tiger->OnStopMove();
    world.StepFrames(2);
    // Compared exactly, not within a tolerance: two frames after stopping, the model must be back
    // at zero and not still settling.
    EXPECT_EQ(model->localPosition().y, 0);
}

TEST(RoleLooks, TeamColoursGoToTheTeamPartOfPlayersBombers) {
    // The last two rows lie outside the five colours: both 7 and -1 must fall back to the first
    // colour instead of failing.
    const std::pair<int, Color> colours[] = {
        {0, AppConst::COLOR_1}, {1, AppConst::COLOR_2}, {2, AppConst::COLOR_3}, {3, AppConst::COLOR_4},
        {4, AppConst::COLOR_5}, {7, AppConst::COLOR_1}, {-1, AppConst::COLOR_1}};
    for (const auto& [value, colour] : colours)
        EXPECT_EQ(RoleColor::GetTeamColor(static_cast<COLOR_TYPE>(value)), colour) << value;

    test::TestWorld world;
    RoleScene scene({9, 7});
    // Made through the factory directly, because Make sets the enemy flag and a neutral team,
    // while this test needs two players' bombers of the same kind.
    Role* hero = RoleFactory::Instance().CreateRole(R::Bomber_Throw1, "hero", {1, 1}, TEAM::TEAM1, false);
    Role* other = RoleFactory::Instance().CreateRole(R::Bomber_Throw1, "other", {3, 1}, TEAM::TEAM2, false);
    Role* balloon = scene.Make(R::Balloon, {5, 1}, "balloon");
    ASSERT_TRUE(hero && other && balloon);
    ASSERT_TRUE(RoleColor::SetTeamColor(hero->gameObject(), COLOR_TYPE::COLOR_3));
    // Takes the first renderer found among the children, so the test relies on the template
    // listing the helmet before the other parts.
    auto* helmet = hero->gameObject().GetComponentInChildren<MeshRenderer>();
    EXPECT_EQ(helmet->drawMaterial()->GetColor(AppConst::MAT_COLOR_PROP_NAME), AppConst::COLOR_3);
    // Its own copy: the other player of the same kind keeps the family colour.
    auto* otherHelmet = other->gameObject().GetComponentInChildren<MeshRenderer>();
    EXPECT_NE(otherHelmet->drawMaterial()->GetColor(AppConst::MAT_COLOR_PROP_NAME), AppConst::COLOR_3);
    // A role without a team part must report false, which lets a caller tell that nothing was
    // coloured.
    EXPECT_FALSE(RoleColor::SetTeamColor(balloon->gameObject(), COLOR_TYPE::COLOR_3))
        << "creatures have no team part";
}

// In a LAN game each player's bomber carries its team's shape above its head, whatever colour the
// player chose; a team of none carries none, and a game alone carries none.
TEST(RoleLooks, PlayersBombersCarryTheirTeamsShapeAboveTheHead) {
    test::TestWorld world;
    SceneObject::Create("MapLayer")->AddComponent<MapLayer>()->OnInitCustomMap({9, 7}, GROUND_TYPE::TYPE1);
    // Set before any player is made, as the marker depends on it. It is switched back further down
    // for the lone player.
    GlobalData::isSinglePlayer = false;
    const struct {
        TEAM team;
        const char* mesh;
        bool upsideDown;
    } cases[] = {{TEAM::TEAM1, "Sphere", false},
                 {TEAM::TEAM2, "Cylinder", false},
                 {TEAM::TEAM3, "Cone", false},
                 {TEAM::TEAM4, "Cone", true}};
    std::set<std::string> symbols;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(EnumName(c.team));
        const std::string guid = "player" + std::to_string(i);
        // CreatePlayer is given no team, so the player's info with its team has to be stored under
        // the same guid first.
        CPlayerInfoMgr::Instance().AddPlayerInfo({guid, guid});
        // Every player in the same colour: only the shape tells the teams apart.
        CPlayerInfoMgr::Instance().UpdateTeamInfo({guid, c.team, R::Bomber_Normal, COLOR_TYPE::COLOR_2});
        Role* role =
            Game::Instance()->CreatePlayer(guid, {1.0f + 2 * static_cast<float>(i), 1}, R::Bomber_Normal, {});
        ASSERT_NE(role, nullptr);
        SceneObject* marker = TeamMarker::Find(role->gameObject());
        ASSERT_NE(marker, nullptr);
        const auto* shape = marker->GetComponent<MeshRenderer>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->mesh(), c.mesh);
        // The third and fourth teams share the cone mesh, so only its direction tells them apart.
        // An up axis pointing below the horizon means that it stands on its tip.
        EXPECT_EQ(marker->transform().up().y < 0, c.upsideDown);
        // Finds the highest point of the model without the marker, from each part's position,
        // offset and half its height: 0.8 + 0.1 + 0.4 / 2 gives 1.1. The marker's lower edge must
        // lie above that.
        float top = 0;
        for (const MeshRenderer* part : role->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (&part->gameObject() != marker)
                top = std::max(
                    top, part->gameObject().transform().position().y + part->offset().y + part->size().y / 2);
        EXPECT_GT(marker->transform().position().y - shape->size().y / 2, top) << "clear of the head";
        // Inserting reports false for a symbol already in the set, so two teams with the same
        // symbol fail here.
        EXPECT_TRUE(symbols.insert(std::string(TeamMarker::Symbol(c.team))).second);

        TeamMarker::Show(role->gameObject(), c.team);
        int markers = 0;
        // Counts the direct children that bear the marker's name, each match adding 1. Find alone
        // could not show that a second one had been added.
        for (Transform* child : role->transform().children())
            markers += child->gameObject().name() == TeamMarker::kObjectName;
        EXPECT_EQ(markers, 1) << "shown again, it replaces the first";
    }
    EXPECT_TRUE(TeamMarker::Symbol(TEAM::NONE).empty());
    Role* first = RoleMgr::Instance().GetRole("player0");
    ASSERT_NE(first, nullptr);
    // Showing the team of none must take an existing marker away, not just refrain from adding
    // one.
    TeamMarker::Show(first->gameObject(), TEAM::NONE);
    EXPECT_EQ(TeamMarker::Find(first->gameObject()), nullptr);

    // The lone player has a real team on purpose, so a missing marker can only be due to the
    // single-player setting.
    GlobalData::isSinglePlayer = true;
    CPlayerInfoMgr::Instance().AddPlayerInfo({"alone", "alone"});
    CPlayerInfoMgr::Instance().UpdateTeamInfo({"alone", TEAM::TEAM1, R::Bomber_Normal, COLOR_TYPE::COLOR_1});
    Role* alone = Game::Instance()->CreatePlayer("alone", {1, 5}, R::Bomber_Normal, {});
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(TeamMarker::Find(alone->gameObject()), nullptr);
    // The player infos sit in a singleton and not in this test's world, so they are cleared for
    // whatever runs next.
    CPlayerInfoMgr::Instance().ClearAll();
}

TEST(RoleIcons, EveryKindAndItemHasADrawnIconNamedAfterIt) {
    test::TestWorld world;
    RoleSprite& sprites = RoleSprite::Instance();
    EXPECT_EQ(sprites.GetRoleSprite(R::NONE), nullptr);
    EXPECT_EQ(sprites.GetRoleSprite(R::Editor_Role), nullptr);
    EXPECT_EQ(sprites.GetMapItemSprite(MAP_ITEM::END), nullptr);
    std::vector<std::shared_ptr<const Sprite>> icons;
    // Gathers the icons without checking them, so a missing one stays in the list as null. The
    // count below therefore still matches, and the null is caught in the loop over the icons.
    for (ROLE_TYPE t : EnumValues<ROLE_TYPE>())
        if (t != R::NONE && t != R::Editor_Role) icons.push_back(sprites.GetRoleSprite(t));
    for (MAP_ITEM m : EnumValues<MAP_ITEM>())
        if (m != MAP_ITEM::END) icons.push_back(sprites.GetMapItemSprite(m));
    // One each, and nothing else in the atlas.
    ASSERT_EQ(icons.size(), EnumCount<ROLE_TYPE>() - 2 + EnumCount<MAP_ITEM>() - 1);
    // With one icon for each name, an equal count means that the atlas holds no extra sprites.
    EXPECT_EQ(SpriteAtlas::Load("Textures/RoleIconAtlas")->spriteCount(), icons.size());
    for (const auto& icon : icons) {
        ASSERT_TRUE(icon);
        SCOPED_TRACE(icon->name());
        const Texture& t = *icon->texture();
        const Rect& uv = icon->uvRect();
        // At least a fifth of its square is drawn.
        int drawn = 0, area = 0;
        // The rectangle is given in fractions of the texture and scaled to pixels: a width of
        // 0.125 on a texture 512 wide is 64 pixels. The inner loop counts the area as it advances,
        // and a pixel counts as drawn if the last of its four bytes, the alpha, is above 128.
        for (int y = static_cast<int>(uv.y * t.height());
             y < static_cast<int>((uv.y + uv.height) * t.height()); ++y)
            for (int x = static_cast<int>(uv.x * t.width());
                 x < static_cast<int>((uv.x + uv.width) * t.width()); ++x, ++area)
                drawn += t.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) +
                                     static_cast<size_t>(x)) *
                                        4 +
                                    3] > 128;
        EXPECT_GT(area, 0);
        // Multiplying instead of dividing keeps the comparison in whole numbers: a square of 64 by
        // 64 has 4096 pixels and needs at least 820 drawn.
        EXPECT_GT(drawn * 5, area);
    }
    EXPECT_EQ(sprites.GetRoleSprite(R::Bomber_Sly)->name(), "Bomber_Sly");
    EXPECT_EQ(sprites.GetMapItemSprite(MAP_ITEM::ITEM_SHOE)->name(), "ITEM_SHOE");
}

TEST(RoleIcons, AnAtlasThatIsMissingOrBrokenGivesNoIcons) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/Textures");
    // Only the picture is copied, so the first lookup finds an atlas without its table. The files
    // are in place before the world is started on this folder.
    std::filesystem::copy_file(std::string(BLASTGRID_DEFAULT_ASSETS) + "/Textures/RoleIconAtlas.png",
                               assets.path() + "/Textures/RoleIconAtlas.png");
    test::TestWorld world(assets.path());
    LogCapture log;
    RoleSprite& sprites = RoleSprite::Instance();
    EXPECT_EQ(sprites.GetRoleSprite(R::Balloon), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no sprite table"));

    // The table is well formed, but its one rectangle starts at 600 and lies outside the picture,
    // so it must be refused for its place and not for its syntax.
    std::ofstream(assets.path() + "/Textures/RoleIconAtlas.json")
        << R"({"sprites": {"Balloon": [600, 0, 64, 64]}})";
    // The atlas has already been tried once, so it is initialised again to take up the new table.
    // The log still holds the first error, which is why the last check looks for a different
    // message.
    sprites.Init();
    EXPECT_EQ(sprites.GetRoleSprite(R::Balloon), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "lies outside its picture"));
}

}  // namespace
}  // namespace bg
