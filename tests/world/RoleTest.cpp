// Role objects: danger ahead and arrival for the behaviours, items and what they change, role data,
// the invincibility blink, move intents and death.
#include <gtest/gtest.h>

#include <string>

#include "RoleWorld.h"
#include "core/AppConst.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "move/NormalMove.h"
#include "move/PlayerMove.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "world/Balloon.h"
#include "world/BomberMan.h"

namespace bg {
namespace {

using test::HostInbox;
using test::RoleWorld;

const std::string kBomb = RoleWorld::Kind("Bomb", R"("m_roleType": 40)", R"({"type": "Rigidbody"})");
const std::string kBomber = RoleWorld::Kind("BomberMan", R"("m_roleType": 60)");

// The text in more is pasted straight after the role type's number, so extra fields must begin
// with a comma to keep the JSON valid.
std::string BalloonKind(ROLE_TYPE type, const std::string& more = "") {
    return RoleWorld::Kind("Balloon", R"("m_roleType": )" + std::to_string(static_cast<int>(type)) + more);
}

// A role with a body that a test can colour, and an owner team for bombs.
class Roles : public ::testing::Test {
protected:
    // The walker is always NEUTRAL, so bombs owned by a neutral role count as its own team's. Its
    // mesh sits on a child object, which is why the blink test searches the children for the
    // renderer.
    Role* SpawnWalker(const Vector2& cell, int dangerDstn = 0, const std::string& guid = "walker") {
        const std::string json = R"({"name": "Walker", "components": [{"type": "Rigidbody"},
            {"type": "NormalMove", "m_moveSpeed": 2}, {"type": "Animator"},
            {"type": "Balloon", "m_roleType": 53, "m_checkDangerDstn": )" +
                                 std::to_string(dangerDstn) + R"(}], "children": [{"name": "Body",
            "components": [{"type": "MeshRenderer", "m_mesh": "Sphere", "m_material": "Material/Item/Heart"}]}]})";
        return w.Spawn(json, cell, guid, TEAM::NEUTRAL);
    }
    // The owner is only an identifier and need not belong to a registered role. The bomb is
    // spawned without naming a team, so friend or enemy has to be worked out through the owner.
    void PutBomb(const Vector2& cell, const std::string& owner, const std::string& guid) {
        w.Spawn<Bomb>(kBomb, cell, guid)->setGuidOwner(owner);
    }

    RoleWorld w;
};

TEST_F(Roles, DangerAheadIsAnEnemyBombWithinReach) {
    w.Spawn(kBomber, {8, 6}, "enemy", TEAM::TEAM1);
    w.Spawn(kBomber, {8, 5}, "friend", TEAM::NEUTRAL);
    struct Case {
        const char* what;
        int dangerDstn;
        DIR moving;
        Vector2 bomb;
        const char* owner;
        bool danger;
    };
    // The walker stands in {1, 3}, so a reach of 3 to the right covers x = 2 to 4: a bomb in {4,
    // 3} is a danger and one in {5, 3} is not. The walker's own cell matters only when it has no
    // direction.
    const Case cases[] = {
        {"enemy bomb 3 ahead behind a wall", 3, DIR::RIGHT, {4, 3}, "enemy", true},
        {"enemy bomb 4 ahead", 3, DIR::RIGHT, {5, 3}, "enemy", false},
        {"own team's bomb 1 ahead", 3, DIR::RIGHT, {2, 3}, "friend", false},
        {"bomb of an owner that is gone", 3, DIR::RIGHT, {2, 3}, "gone", false},
        {"enemy bomb behind", 3, DIR::RIGHT, {0, 3}, "enemy", false},
        {"enemy bomb underneath, no direction", 3, DIR::NONE, {1, 3}, "enemy", true},
        {"enemy bomb underneath, moving", 3, DIR::UP, {1, 3}, "enemy", false},
        {"no danger distance", 0, DIR::RIGHT, {2, 3}, "enemy", false},
    };
    // Placed once, so the wall stands in every case. It lies between the walker and the bomb of
    // the first row and must not hide that bomb.
    w.map->CreateMapItem({2, 3}, MAP_ITEM::WALL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoleMgr::Instance().DelRole("walker");
        RoleMgr::Instance().DelRole("bomb");
        // The cases reuse the same identifiers, and deleted objects go only at the end of a frame.
        // One frame clears them before the next pair is spawned; on the first pass there is
        // nothing to delete.
        w.world.StepFrames(1);
        Role* walker = SpawnWalker({1, 3}, c.dangerDstn);
        // IsFrontDanger looks along the direction set here, so it has to come before the question.
        walker->OnMove(c.moving);
        PutBomb(c.bomb, c.owner, "bomb");
        EXPECT_EQ(walker->IsFrontDanger(), c.danger);
    }
}

TEST_F(Roles, ArrivesAlongItsDirectionOfTravelOnly) {
    struct Case {
        const char* what;
        DIR moving;
        Vector3 pos;
        bool arrived;
    };
    // The centre of {2, 3} is (2.5, 0, 3.5), and only the axis of travel is compared. Moving UP, z
    // = 3.45 is 0.05 short and counts as arrived although x is 0.4 off; z = 3.35 is 0.15 short and
    // does not. The tolerance therefore lies between those two distances. Without a direction
    // there is no axis to compare, so even the exact centre is no arrival.
    const Case cases[] = {
        {"moving UP, off-centre in x", DIR::UP, {2.9f, 0, 3.45f}, true},
        {"moving UP, 0.15 short", DIR::UP, {2.5f, 0, 3.35f}, false},
        {"moving LEFT, off-centre in z", DIR::LEFT, {2.55f, 0, 3.9f}, true},
        {"moving RIGHT, 0.15 short", DIR::RIGHT, {2.35f, 0, 3.5f}, false},
        {"never moved, at the centre", DIR::NONE, {2.5f, 0, 3.5f}, false},
    };
    for (const Case& c : cases) {
        Role* walker = SpawnWalker({2, 2}, 0, c.what);
        walker->OnMove(c.moving);
        // No frame runs between placing the walker and asking, so the movement begun by OnMove
        // cannot shift it.
        walker->SetPosition(c.pos);
        EXPECT_EQ(walker->IsArrivePos({2, 3}), c.arrived) << c.what;
    }
}

TEST_F(Roles, ItemsChangeSpeedAndWhatTheRolePasses) {
    Role* walker = SpawnWalker({2, 2});
    auto* bomber = w.Spawn(kBomber, {4, 4}, "bomber");
    EXPECT_EQ(bomber->CalcIgnoreFlag(), 0);
    for (int i = 0; i < 3; ++i)
        bomber->OnGainItem(MAP_ITEM::ITEM_SHOE);
    // Three shoes add 1.5 to the role's own speed of 2.0. The bonus shows in moveSpeed only;
    // speedSelf stays at the base value.
    EXPECT_FLOAT_EQ(bomber->moveSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(bomber->speedSelf(), 2.0f);
    bomber->OnGainItem(MAP_ITEM::ITEM_GOLD);
    // Gold is not kept among the role's items, whereas repeated shoes are counted one by one.
    EXPECT_FALSE(bomber->HasItem(MAP_ITEM::ITEM_GOLD));
    EXPECT_EQ(bomber->CountItem(MAP_ITEM::ITEM_SHOE), 3);

    w.map->CreateMapItem({5, 4}, MAP_ITEM::WALL);
    w.map->CreateMapItem({5, 5}, MAP_ITEM::STONE);
    PutBomb({3, 4}, "", "bomb");
    struct Case {
        MAP_ITEM item;
        int32_t flag;
        Vector2 nowFree;
    };
    // The order of the rows matters: the bomber keeps what it gained, so each expected flag
    // contains those before it. The stone in {5, 5} must still block a bomber that already passes
    // walls, and the bomb in {3, 4} one that passes walls and stones.
    const Case cases[] = {
        {MAP_ITEM::ITEM_PASS_WALL, AppConst::IGNORE_WALL, {5, 4}},
        {MAP_ITEM::ITEM_PASS_STONE, AppConst::IGNORE_WALL | AppConst::IGNORE_STONE, {5, 5}},
        {MAP_ITEM::ITEM_PASS_BOMB,
         AppConst::IGNORE_WALL | AppConst::IGNORE_STONE | AppConst::IGNORE_BOMB,
         {3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(bomber->IsGridBlocked(c.nowFree)) << EnumName(c.item);
        bomber->OnGainItem(c.item);
        EXPECT_EQ(bomber->CalcIgnoreFlag(), c.flag) << EnumName(c.item);
        EXPECT_FALSE(bomber->IsGridBlocked(c.nowFree)) << EnumName(c.item);
    }
    EXPECT_TRUE(walker->IsGridBlocked({-1, 2})) << "the map's edge holds for everyone";
}

TEST_F(Roles, GhostsAndCoinsFloatThroughWallsButNotStones) {
    w.map->CreateMapItem({3, 2}, MAP_ITEM::WALL2);
    w.map->CreateMapItem({3, 3}, MAP_ITEM::STONE);
    struct Case {
        ROLE_TYPE type;
        bool throughWalls;
    };
    const Case cases[] = {{ROLE_TYPE::Ghost, true},           {ROLE_TYPE::Coin, true},
                          {ROLE_TYPE::Invisible_Ghost, true}, {ROLE_TYPE::Invisible_Coin, true},
                          {ROLE_TYPE::Balloon, false},        {ROLE_TYPE::Tiger, false}};
    // No role here gains an item, so passing through walls must follow from the role type alone.
    // The stone in {3, 3} stops all six types.
    for (const Case& c : cases) {
        Role* role = w.Spawn(BalloonKind(c.type), {1, 1}, EnumName(c.type));
        EXPECT_EQ(role->IsGridBlocked({3, 2}), !c.throughWalls) << EnumName(c.type);
        EXPECT_TRUE(role->IsGridBlocked({3, 3})) << EnumName(c.type);
    }
}

TEST_F(Roles, ACoinNeverTurns) {
    Role* coin = w.Spawn(BalloonKind(ROLE_TYPE::Coin), {1, 1}, "coin");
    Role* ghost = w.Spawn(BalloonKind(ROLE_TYPE::Ghost), {2, 1}, "ghost");
    const Vector3 facing = coin->transform().forward();
    coin->OnMove(DIR::RIGHT);
    // The ghost is the control: it gets the same order and does turn, which shows that half a
    // second is long enough and that the coin's unchanged facing means something.
    ghost->OnMove(DIR::RIGHT);
    w.world.Step(0.5);
    EXPECT_EQ(coin->transform().forward(), facing);
    EXPECT_EQ(ghost->transform().forward(), Vector3::right);
}

TEST_F(Roles, RoleDataSetsSpeedAndVisionOfConfigurableKinds) {
    Role* leopard = w.Spawn(BalloonKind(ROLE_TYPE::Leopard), {1, 1}, "leopard");
    Role* tiger = w.Spawn(BalloonKind(ROLE_TYPE::Tiger), {2, 1}, "tiger");
    // The vision of 6.9 is cut down to 6 whole cells, not rounded to 7. Unlike shoes, role data
    // changes speedSelf as well as moveSpeed.
    leopard->OnRoleData(5, 6.9f, 0);
    tiger->OnRoleData(5, 6, 0);
    EXPECT_FLOAT_EQ(leopard->moveSpeed(), 5);
    EXPECT_FLOAT_EQ(leopard->speedSelf(), 5);
    EXPECT_EQ(leopard->checkDangerDstn(), 6);
    // A tiger is not configurable, so the same call leaves its speed at 2 and its danger distance
    // at 0.
    EXPECT_FLOAT_EQ(tiger->moveSpeed(), 2);
    EXPECT_EQ(tiger->checkDangerDstn(), 0);
}

TEST_F(Roles, InvincibilityBlinksTowardsBlackAndEnds) {
    Role* walker = SpawnWalker({2, 2});
    auto* body = walker->gameObject().GetComponentInChildren<MeshRenderer>();
    // Kept as a copy, because the blink changes the material's colour in place.
    const Color original = body->material().color;
    walker->StartInvincible(INVINCIBLE_TYPE::INVINCIBLE_BORN);
    w.world.StepFrames(1, 0.125);  // half way into a quarter-second pulse
    EXPECT_EQ(body->material().color, Color::Lerp(original, Role::COLOR_INVINCIBLE, 0.5f));

    // Starting again mid-blink must not take the darkened colour as the one to return to.
    walker->StartInvincible(INVINCIBLE_TYPE::INVINCIBLE_BORN);
    // The time counts from the second start: still invincible after 2.9 seconds, over after 3.1.
    // The first start lies another 0.125 seconds back.
    w.world.Step(2.9);
    EXPECT_EQ(walker->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
    w.world.Step(0.2);
    EXPECT_EQ(walker->invincibleType(), INVINCIBLE_TYPE::NONE);
    // The colour must return exactly, not nearly, or repeated blinks would slowly darken the body.
    EXPECT_EQ(body->material().color, original);
    // Without a blink the role's Update sleeps; the next invincibility wakes it.
    EXPECT_TRUE(walker->isAsleep(Component::Hook::Update));

    walker->OnGainItem(MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME);
    EXPECT_EQ(walker->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE);
    EXPECT_FALSE(walker->isAsleep(Component::Hook::Update));
    w.world.StepFrames(1, 0.125);
    EXPECT_EQ(body->material().color, Color::Lerp(original, Role::COLOR_INVINCIBLE, 0.5f));
    // With the 0.125 seconds already stepped this makes 14.9, still invincible; the next 0.2 reach
    // 15.1, past the end. The item's invincibility thus lasts far longer than the one at birth but
    // blinks at the same pace.
    w.world.Step(14.775);
    EXPECT_EQ(walker->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE);
    w.world.Step(0.2);
    EXPECT_EQ(walker->invincibleType(), INVINCIBLE_TYPE::NONE);
    EXPECT_EQ(body->material().color, original);
}

TEST_F(Roles, MovesAreIntentsAndRelayedMovesApplyWhileAlive) {
    Role* walker = SpawnWalker({2, 2});
    HostInbox host;
    // The captures are set up before any intent is sent, and the references stay bound to lists
    // that fill later.
    const auto& moves = host.Capture<MsgRoleMove>(MsgDefine::RoleMove);
    const auto& faces = host.Capture<MsgFaceToPos>(MsgDefine::FaceToPos);
    walker->Move(DIR::UP);
    walker->StopMove();
    walker->FaceToPos({4, 2});
    EXPECT_FALSE(walker->isMoving()) << "nothing moves before the host relays it";
    // The intents reach the host's inbox only after a frame has run.
    w.world.StepFrames(1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].guid, "walker");
    EXPECT_EQ(moves[0].dierction, DIR::UP);
    EXPECT_EQ(moves[0].posWorld, MapUtility::Grid2World({2, 2}));
    // Stopping travels as an ordinary move message whose direction is NONE.
    EXPECT_EQ(moves[1].dierction, DIR::NONE);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].posGrid, Vector2(4, 2));
    EXPECT_FALSE(walker->MoveTo({6, 6})) << "no path planned, nothing sent";

    walker->OnMove(DIR::UP);
    EXPECT_TRUE(walker->isMoving());
    // The On methods apply what the host relays. Cell {4, 2} lies to the right of {2, 2}, so the
    // role turns right at once, even though it was last told to move UP.
    walker->OnFaceToPos({4, 2});
    EXPECT_EQ(walker->transform().forward(), Vector3::right);
    // Stopped before dying, so isMoving could be true at the end only if the dead role had
    // accepted the new move.
    walker->OnStopMove();
    walker->OnDead();
    walker->OnMove(DIR::UP);
    EXPECT_FALSE(walker->isMoving());
}

TEST_F(Roles, DeathIsReportedByTheHostTwoSecondsLater) {
    Role* walker = SpawnWalker({2, 2});
    Role* other = w.Spawn(BalloonKind(ROLE_TYPE::Balloon), {3, 3}, "other");
    HostInbox host;
    const auto& finished = host.Capture<MsgRoleGuid>(MsgDefine::PlayDeadAnimFinish);
    walker->OnDead();
    // A second death must not start a second report; exactly one message for the walker is
    // expected below.
    walker->OnDead();
    other->OnDead();
    EXPECT_FALSE(walker->isAlive());
    EXPECT_FALSE(walker->animator()->GetBool(Role::PARAM_ALIVE));
    EXPECT_TRUE(other->animator()->GetBool(Role::PARAM_ALIVE) == false);
    RoleMgr::Instance().DelRole("other");  // gone before the report: none is sent for it

    // Nothing may arrive by 1.9 seconds, and the report must be there by 2.1, which brackets the
    // two-second delay.
    w.world.Step(1.9);
    EXPECT_TRUE(finished.empty());
    w.world.Step(0.2);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].guid, "walker");
}

TEST_F(Roles, APlayerIsSteeredByTheStickAtTheSameSpeed) {
    Role* bomber = w.Spawn(kBomber, {2, 2}, "player", TEAM::TEAM1);
    EXPECT_FALSE(bomber->isPlayer());
    EXPECT_TRUE(bomber->animator()->GetBool(Role::PARAM_ALIVE));
    bomber->MakePlayer();
    EXPECT_TRUE(bomber->isPlayer());
    EXPECT_TRUE(bomber->IsCanGetMapItem());
    // MakePlayer exchanges the role's mover for one driven by the stick and has to carry the speed
    // of 2 over to it.
    ASSERT_TRUE(dynamic_cast<PlayerMove*>(bomber->move()));
    EXPECT_FLOAT_EQ(bomber->moveSpeed(), 2);
    // The old mover is looked for only after a frame, when its removal has taken effect.
    w.world.StepFrames(1);
    EXPECT_EQ(bomber->gameObject().GetComponent<NormalMove>(), nullptr);

    // This overload takes a stick direction instead of a DIR. From the cell centre at x = 2.5,
    // half a second at speed 2 covers one unit and ends near 3.5.
    bomber->OnMove(Vector2(1, 0));
    w.world.Step(0.5);
    EXPECT_NEAR(bomber->transform().position().x, 3.5f, 0.05f);
}

}  // namespace
}  // namespace bg
