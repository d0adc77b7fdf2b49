// Cornering on a pillar map, steered with the keyboard through the open pad, the game controller and
// the host's relay, as in a match: a near miss of a lane is forgiven, a far one is not, a turn pressed
// early is kept until the crossing, and the hero's footprint never covers a stone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../server/ServerWorld.h"
#include "UiInput.h"
#include "engine/ui/Canvas.h"
#include "input/DlgJoystick.h"
#include "move/Move360Free.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using Type = InputEvent::Type;

class Cornering : public ::testing::Test {
protected:
    Cornering() {
        GlobalData::gameMode = GAME_MODE::STAGE;
        hero = w.CreateHostHero({2, 2}, 120);
        // Stones on every cell with both coordinates odd: lanes along the even rows and columns.
        for (int x = 1; x < 9; x += 2)
            for (int y = 1; y < 7; y += 2)
                w.map->CreateMapItem({static_cast<float>(x), static_cast<float>(y)}, MAP_ITEM::STONE);
        w.StartMatch();
        Game::Instance()->OnStartGame();  // what the host's start message does on its own device
        w.world.StepFrames(2);
    }

    void Place(Vector3 at) {
        hero->SetPosition(at);
        w.world.StepFrames(1);
    }

    // Frames with the key held or not, the hero's footprint checked against the stones each frame.
    void Frames(int n, std::initializer_list<InputEvent> first = {}) {
        input.Frame(first);
        CheckFootprint();
        for (int i = 1; i < n; ++i) {
            input.Frame();
            CheckFootprint();
        }
    }
    void Press(KeyCode key) { Frames(1, {test::UiInput::Key(Type::KeyDown, key)}); }
    void Release(KeyCode key) { Frames(2, {test::UiInput::Key(Type::KeyUp, key)}); }

    void CheckFootprint() {
        const Vector3 p = hero->transform().position();
        const float half = std::max(hero->sizeGO().x, hero->sizeGO().z) / 2 - 1e-3f;
        for (float x = std::floor(p.x - half); x <= std::floor(p.x + half); ++x)
            for (float z = std::floor(p.z - half); z <= std::floor(p.z + half); ++z)
                if (w.map->IsGridBlocked({x, z}, 0)) ++overlaps;
    }

    test::ServerWorld w;
    Canvas* canvas = Canvas::Create("MainCanvas");
    test::UiInput input{w.world};
    Role* hero = nullptr;
    int overlaps = 0;
};

TEST_F(Cornering, NearMissesOfALaneAreForgivenAndFarOnesStop) {
    ASSERT_TRUE(hero);
    ASSERT_TRUE(UIManager::Instance().GetDialog<DlgJoystick>()) << "the match opened the pad";
    struct Case {
        const char* name;
        KeyCode key;
        Vector3 start;  // on the crossing of row 2 and column 2, off its centre across the way
        bool enters;    // into the lane beyond (else it stands still before the stones)
    };
    constexpr float share = Move360Free::kCornerShare;
    const Case cases[] = {
        {"up, centred", KeyCode::W, {2.5f, 0, 2.5f}, true},
        {"up, 0.3 right", KeyCode::W, {2.8f, 0, 2.5f}, true},
        {"up, just within the share left", KeyCode::UpArrow, {2.5f - share + 0.02f, 0, 2.5f}, true},
        {"down, 0.25 left", KeyCode::S, {2.25f, 0, 2.5f}, true},
        {"right, 0.35 up", KeyCode::D, {2.5f, 0, 2.85f}, true},
        {"left, 0.2 down", KeyCode::A, {2.5f, 0, 2.3f}, true},
        {"up, just beyond the share right", KeyCode::W, {2.5f + share + 0.04f, 0, 2.5f}, false},
        {"right, 0.45 down", KeyCode::D, {2.5f, 0, 2.05f}, false},
        {"up, in the cell under a stone", KeyCode::UpArrow, {3.1f, 0, 2.5f}, false},
    };
    for (const Case& c : cases) {
        Place(c.start);
        Press(c.key);
        Frames(30);  // half a second at 2.5 cells a second: well into the next cell of a free lane
        const Vector3 end = hero->transform().position();
        Release(c.key);
        const Vector3 moved = end - c.start;
        if (c.enters) {
            EXPECT_GT(moved.magnitude(), 0.9f) << c.name;
            // On the lane's centre line, in a cell between two stones beyond the crossing.
            const Vector2 cell = hero->posGrid();
            EXPECT_EQ((static_cast<int>(cell.x) + static_cast<int>(cell.y)) % 2, 1)
                << c.name << " ends in " << cell.x << "," << cell.y;
            EXPECT_NEAR(std::fabs(moved.x) < std::fabs(moved.z) ? end.x : end.z, 2.5f, 1e-3f) << c.name;
        } else {
            EXPECT_LT(moved.magnitude(), 0.2f) << c.name << " went to " << end.x << "," << end.z;
        }
        EXPECT_EQ(overlaps, 0) << c.name;
    }
}

TEST_F(Cornering, ATurnPressedEarlyIsTakenAtTheCrossingAndOneTooEarlyIsDropped) {
    ASSERT_TRUE(hero);
    // Walking up column 2 between the stones of row 1; the crossing with row 2 is at z = 2.5.
    const float speed = hero->moveSpeed();
    struct Case {
        const char* name;
        float early;  // how far before the crossing's centre the turn is pressed, in cells
        bool turns;
    };
    const float reach = Move360Free::kCornerShare + Move360Free::kTurnBufferSeconds * speed;
    const Case cases[] = {
        {"a little early", 0.3f, true},
        {"early, within the kept time", reach - 0.08f, true},
        {"far too early", reach + 0.15f, false},
    };
    for (const Case& c : cases) {
        Place({2.5f, 0, 0.5f});
        Press(KeyCode::W);
        for (int i = 0; i < 120 && hero->transform().position().z < 2.5f - c.early; ++i)
            Frames(1);
        Frames(1,
               {test::UiInput::Key(Type::KeyUp, KeyCode::W), test::UiInput::Key(Type::KeyDown, KeyCode::D)});
        Frames(40);
        const Vector3 end = hero->transform().position();
        Release(KeyCode::D);
        if (c.turns) {
            EXPECT_GT(end.x, 3.4f) << c.name << ": along row 2";
            EXPECT_NEAR(end.z, 2.5f, 1e-3f) << c.name;
        } else {
            EXPECT_NEAR(end.x, 2.5f, 0.2f) << c.name << ": stopped against the stone";
            EXPECT_LT(end.z, 2.5f - Move360Free::kCornerShare) << c.name;
        }
        EXPECT_EQ(overlaps, 0) << c.name;
    }
}

}  // namespace
}  // namespace bg
