// Flat sprite animation: frame order and play modes, missing sprites, and a sprite role walking and
// facing. The sprites are the tiny pictures of tests/data/assets/Sprites/Walker.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Template.h"
#include "world/Actor2D.h"
#include "world/Role2D.h"

namespace bg {
namespace {

using test::LogCapture;

// The tests depend on these numbers: a speed of 2 moves the role 1 unit in half a second. The dead
// animation names its sprite in overrideAnims, so "hit" is shown instead of a name built with a
// frame number.
const char* kWalker = R"({
  "name": "Walker",
  "components": [
    {"type": "SpriteRenderer", "m_size": [1.5, 2]},
    {"type": "Move4Direction2D", "m_moveSpeed": 2},
    {"type": "Role2D", "m_animPath": "Sprites/Walker",
     "m_moveLeftAnim": {"animName": "walk", "frameAmount": 3, "tmFrameInterval": 0.09},
     "m_deadAnim": {"animName": "hit", "overrideAnims": ["hit"], "frameAmount": 1, "playMode": 1}}
  ]
})";

class SpriteRole : public ::testing::Test {
protected:
    // The world is a member and so exists before this body instantiates the role. The role's null
    // initialiser also runs earlier and does not undo the assignment.
    SpriteRole() {
        auto tmpl = Template::Parse(kWalker, "walker");
        role = Instantiate(*tmpl)->GetComponent<Role2D>();
    }
    // Gives an empty string when no sprite is shown, so callers can compare names without a null
    // check.
    std::string Shown() const {
        auto sprite = role->curtSprite();
        return sprite ? sprite->name() : "";
    }
    // The sprites shown one after another over `seconds`, at most `count` of them.
    std::vector<std::string> Play(double seconds, size_t count) {
        // The list starts with the sprite already shown, so this must be called straight after
        // PlayAnim. Stepping goes on for the full time even once the list is full, because callers
        // check afterwards whether the animation finished.
        std::vector<std::string> seen{Shown()};
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.StepFrames(1);
            // A repeated sprite is noted once; a new entry needs a change of name.
            if (Shown() != seen.back() && seen.size() < count) seen.push_back(Shown());
        }
        return seen;
    }

    test::TestWorld world{std::string(BLASTGRID_TEST_DATA) + "/assets"};
    Role2D* role = nullptr;
};

// At 0.09 s a frame, 0.6 s covers more than six frames, so a loop gets past its third sprite and
// fills the five entries. The modes that end have stopped by then, after three frames or about
// 0.27 s.
TEST_F(SpriteRole, PlayModesDecideWhatFollowsTheLastFrame) {
    using V = std::vector<std::string>;
    struct Case {
        PLAY_MODE mode;
        std::vector<std::string> overrides;
        V seen;
        bool finished;
    };
    const Case cases[] = {
        {PLAY_MODE::LOOP, {}, {"walk_0", "walk_1", "walk_2", "walk_0", "walk_1"}, false},
        {PLAY_MODE::STAY_LAST_FRAME, {}, {"walk_0", "walk_1", "walk_2"}, true},
        {PLAY_MODE::REVERT_STATIC, {}, {"walk_0", "walk_1", "walk_2", "down"}, true},
        {PLAY_MODE::LOOP, {"up", "walk_2", "left"}, {"up", "walk_2", "left", "up", "walk_2"}, false},
    };
    ASSERT_TRUE(role);
    EXPECT_EQ(role->size(), Vector2(1.5f, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode) + (c.overrides.empty() ? "" : " with its own sprite names"));
        AnimFrame frame;
        frame.animName = "walk";
        frame.frameAmount = 3;
        frame.tmFrameInterval = 0.09f;
        frame.playMode = c.mode;
        frame.overrideAnims = c.overrides;
        int finished = 0, updates = 0;
        // Both callbacks refer to counters that live for one pass of the loop, so no frame may be
        // stepped between the end of a pass and the next PlayAnim.
        role->PlayAnim(
            frame, [&] { ++finished; }, [&] { ++updates; });
        EXPECT_EQ(Play(0.6, 5), c.seen);
        EXPECT_EQ(finished, c.finished ? 1 : 0);
        EXPECT_EQ(role->isPlaying(), !c.finished);
        if (c.finished)
            EXPECT_EQ(updates, 3) << "one for each frame shown";
        else
            EXPECT_GE(updates, 5);
    }
}

TEST_F(SpriteRole, WhatCannotBePlayedFinishesAtOnce) {
    LogCapture log;
    int finished = 0;
    AnimFrame missing;
    missing.animName = "swim";
    role->PlayAnim(missing, [&] { ++finished; });
    // The notice comes before PlayAnim returns, since no frame is stepped in between. A caller
    // waiting for the end is therefore not left hanging by a missing sprite.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(role->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Error, "Walker has no sprite \"swim_0\""));

    role->PlayAnim(AnimFrame{}, [&] { ++finished; });  // no name
    EXPECT_EQ(finished, 2);

    AnimFrame walk;
    walk.animName = "walk";
    role->PlayAnim(walk, [&] { ++finished; });
    // Passing no animation ends the walk that is running, and the count stays at 2: an interrupted
    // animation does not call its finish callback.
    role->PlayAnim(std::nullopt);  // stops without a notice
    EXPECT_FALSE(role->isPlaying());
    EXPECT_EQ(finished, 2);

    role->SetStaticAnim("sideways");
    EXPECT_TRUE(log.Contains(LogType::Error, "Walker has no sprite \"sideways\""));
}

TEST_F(SpriteRole, WalksInTheSpritePlaneAndShowsItsFacing) {
    const Vector3 start = role->transform().position();
    role->Move(DIR::LEFT);
    EXPECT_EQ(Shown(), "walk_0");
    world.Step(0.5);
    // 2 units per second for 0.5 s is 1 unit to the left. The tolerance is a little more than the
    // 0.033 units walked in one frame at 60 frames a second.
    EXPECT_NEAR(role->transform().position().x, start.x - 1, 0.05f);
    EXPECT_EQ(role->transform().position().y, start.y);
    EXPECT_TRUE(role->isPlaying());
    role->StopMove();
    EXPECT_EQ(Shown(), "left");
    EXPECT_FALSE(role->isPlaying());

    // The axis with the larger difference decides the facing: (0.2, 3) is mostly vertical and
    // gives "up", (4, 0.5) is mostly horizontal and gives "right".
    role->FaceTo(role->transform().position() + Vector3(0.2f, 3, 0));
    EXPECT_EQ(Shown(), "up");
    role->FaceTo(role->transform().position() + Vector3(4, 0.5f, 0));
    EXPECT_EQ(Shown(), "right");
    role->FaceTo(role->transform().position() + Vector3(0, -2, 0));
    EXPECT_EQ(Shown(), "down");

    role->OnDead();
    EXPECT_EQ(Shown(), "hit");
    const Vector3 deadAt = role->transform().position();
    // A dead role must ignore the order to move: neither its position nor its sprite may change
    // during the next half second.
    role->Move(DIR::UP);
    world.Step(0.5);
    EXPECT_EQ(role->transform().position(), deadAt);
    EXPECT_EQ(Shown(), "hit");
}

}  // namespace
}  // namespace bg
