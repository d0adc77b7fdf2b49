// Bombers: when they may lay, what they send, the bombs every device creates when the host relays
// a lay or a throw, thrown bombs landing, and what role data and items change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleWorld.h"
#include "engine/Guid.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "world/Bomb_Fly.h"
#include "world/BomberMan.h"
#include "world/BomberThrow3.h"
#include "world/BomberThrowTarget.h"

namespace bg {
namespace {

using test::HostInbox;
using test::LogCapture;
using test::RoleWorld;

// The bomb count is left at its default, which gives one bomb until an ITEM_BOMB makes it two. The
// role type matters as well: with 62 the role data is applied, while the same class with 60
// ignores it.
const std::string kBomber =
    RoleWorld::Kind("BomberMan", R"("m_roleType": 62, "m_templateBomb": "Prefab/Bomb", "m_bombLenSelf": 2)");
// The flight time of 1 s sets the moments at which the flight test looks: 0.5 s for half way and
// 1.05 s for just after landing.
const std::string kThrower = RoleWorld::Kind(
    "BomberThrowTarget",
    R"("m_roleType": 80, "m_templateFlyBomb": "Prefab/BombFly", "m_bombFlyTime": 1, "m_bombNumSelf": 2)");
const std::string kThrower3 = RoleWorld::Kind(
    "BomberThrow3", R"("m_roleType": 100, "m_templateFlyBomb": "Prefab/BombFly", "m_bombNumSelf": 2)");

class Bombers : public ::testing::Test {
protected:
    // The identifiers "player" and "enemy" are fixed, and the tests look for them as bomb owner
    // and attacker. A second bomber of the same sort therefore needs the first one cleared away.
    BomberMan* SpawnBomber(bool player, const Vector2& cell = {2, 2}) {
        auto* bomber = w.Spawn<BomberMan>(kBomber, cell, player ? "player" : "enemy",
                                          player ? TEAM::TEAM1 : TEAM::NEUTRAL);
        if (bomber && player) bomber->MakePlayer();
        return bomber;
    }
    // A relayed lay at the bomber's own cell, as every device gets it.
    Bomb* Lay(BomberMan& bomber, const std::string& guidBomb) {
        // OnSetBomb's outcome is read by looking the bomb up under its identifier, so a null
        // result means that the lay was refused.
        bomber.OnSetBomb(guidBomb, bomber.posGrid());
        return RoleMgr::Instance().GetRole<Bomb>(guidBomb);
    }

    RoleWorld w;
    RoleMgr& roles = RoleMgr::Instance();
};

TEST_F(Bombers, LayingIsPacedDifferentlyForPlayersAndComputerBombers) {
    struct Case {
        const char* what;
        bool player;
        double after;  // seconds since the last lay
        bool canLay;
    };
    const Case cases[] = {
        {"player, too soon", true, 0.05, false},
        {"player, after 0.1 s", true, 0.15, true},
        {"computer, after 0.1 s", false, 0.15, false},
        {"computer, after its 1 s", false, 1.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the identifiers "player" and "first", so the roles of the last case are
        // cleared and a frame is stepped to let their objects go.
        roles.ClearAllRole();
        w.world.StepFrames(1);
        BomberMan* bomber = SpawnBomber(c.player);
        bomber->OnGainItem(MAP_ITEM::ITEM_BOMB);  // enough bombs: only the pacing counts
        EXPECT_TRUE(bomber->CanSetBomb()) << "a fresh bomber may lay at once";
        ASSERT_TRUE(Lay(*bomber, "first"));
        // The waits lie just beside the limits: 0.05 s and 0.15 s around the player's 0.1 s, and
        // 1.05 s after the computer's 1 s.
        w.world.Step(c.after);
        EXPECT_EQ(bomber->CanSetBomb(), c.canLay);
        EXPECT_EQ(Lay(*bomber, "second") != nullptr, c.canLay) << "the relayed lay is checked again";
    }
}

TEST_F(Bombers, BombsOutCountUntilTheirObjectsAreGone) {
    BomberMan* bomber = SpawnBomber(true);
    bomber->OnGainItem(MAP_ITEM::ITEM_BOMB);
    EXPECT_EQ(bomber->GetBombNum(), 2);
    ASSERT_TRUE(Lay(*bomber, "b1"));
    // Waiting 0.2 s gets past the player's 0.1 s pacing, so the later refusal can be put down to
    // the number of bombs.
    w.world.Step(0.2);
    bomber->SetPosition(MapUtility::Grid2World({3, 2}));
    ASSERT_TRUE(Lay(*bomber, "b2"));
    w.world.Step(0.2);
    bomber->SetPosition(MapUtility::Grid2World({4, 2}));
    // Two bombs allowed less two lying out leaves 0. Once the object of "b1" is gone, one is left
    // and the third lay succeeds.
    EXPECT_EQ(bomber->GetLeftBombNum(), 0);
    EXPECT_FALSE(bomber->CanSetBomb());

    roles.DelRole("b1");
    EXPECT_EQ(bomber->GetLeftBombNum(), 0) << "its object lives until the end of the frame";
    w.world.StepFrames(1);
    EXPECT_EQ(bomber->GetLeftBombNum(), 1);
    EXPECT_TRUE(Lay(*bomber, "b3"));
}

TEST_F(Bombers, NoLayOnItsOwnFireNorWhileDying) {
    BomberMan* bomber = SpawnBomber(true);
    // Both fires mark the bomber's own cell. The first, of another team and owner, does not stop a
    // lay; the second carries the bomber's team and identifier and does.
    AttackMgr::AddExplodePos(bomber->posGrid(), TEAM::TEAM2, "someone else", DIR::NONE);
    EXPECT_TRUE(bomber->CanSetBomb());
    AttackMgr::AddExplodePos(bomber->posGrid(), TEAM::TEAM1, "player", DIR::UP);
    EXPECT_FALSE(bomber->CanSetBomb());
    // The fire is cleared so that the refusals below come from the bomber's death alone.
    AttackMgr::Reset();
    bomber->OnDead();
    EXPECT_FALSE(bomber->CanSetBomb());
    EXPECT_FALSE(Lay(*bomber, "b1"));
}

TEST_F(Bombers, ARelayedLayMakesAnArmedBombOfTheBombersLength) {
    BomberMan* bomber = SpawnBomber(true, {4, 3});
    std::vector<Vector2> asked;
    // Set before the lay, because the finished bomb is expected to carry this request with it.
    bomber->onDestroyMapItem = [&asked](const Vector2& cell, MAP_ITEM) { asked.push_back(cell); };
    bomber->OnGainItem(MAP_ITEM::ITEM_BOMB_LEN);
    // The wall stands three cells from the bomb at {4, 3}. The bomber's own length of 2 would end
    // at {4, 5}, so the wall is reached only if the item's extra 1 has gone into the bomb.
    w.map->CreateMapItem({4, 6}, MAP_ITEM::WALL3);

    Bomb* bomb = Lay(*bomber, "b1");
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->guidOwner(), "player");
    EXPECT_EQ(bomb->explodeLength(), 3);
    EXPECT_EQ(bomb->transform().position(), MapUtility::Grid2World({4, 3}));
    EXPECT_EQ(roles.GetBombByPos({4, 3}), bomb);
    w.world.StepFrames(1);
    EXPECT_TRUE(bomb->animator()->GetBool(Bomb::S_StartUp));

    bomb->OnDead();
    EXPECT_EQ(asked, std::vector<Vector2>{Vector2(4, 6)}) << "the bomber's wall request went with the bomb";
    std::string attacker;
    // {4, 5} lies between the bomb and the wall, so it must burn, and the fire must name the
    // bomb's owner as the attacker.
    ASSERT_TRUE(AttackMgr::IsEnemyExplodePos({4, 5}, TEAM::NEUTRAL, attacker));
    EXPECT_EQ(attacker, "player");
}

TEST_F(Bombers, ARelayedBombNeedsAFreshIdentifier) {
    BomberMan* bomber = SpawnBomber(true);
    w.Spawn(kBomber, {6, 6}, "someone");
    EXPECT_FALSE(Lay(*bomber, ""));
    // Called directly and not through Lay, as the test needs to see that the role already using
    // this identifier is still the same bomber.
    bomber->OnSetBomb("someone", bomber->posGrid());
    EXPECT_EQ(roles.GetRole("someone")->roleType(), ROLE_TYPE::Bomber_Normal3) << "no bomb replaced it";
    // Neither refused lay may use up a bomb, so the default of one is still left.
    EXPECT_EQ(bomber->GetLeftBombNum(), 1);
}

TEST_F(Bombers, IntentsGoToTheHostOnlyWhenAllowedAndConnected) {
    BomberMan* bomber = SpawnBomber(true);
    {
        LogCapture log;
        bomber->SetBomb();  // no client yet: dropped without a word
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    HostInbox host;
    // This is a reference to the inbox's own list, so messages that arrive later show up in it
    // without another call. A frame must be stepped after sending before the list is checked.
    const auto& lays = host.Capture<MsgSetBomb>(MsgDefine::SetBomb);
    bomber->SetBomb();
    w.world.StepFrames(1);
    ASSERT_EQ(lays.size(), 1u);
    EXPECT_EQ(lays[0].guidOwner, "player");
    EXPECT_EQ(lays[0].posGrid, Vector2(2, 2));
    // The sender makes the bomb's identifier and puts it in the message, so the devices that get
    // the relayed lay can use the same one.
    EXPECT_TRUE(IsGuid(lays[0].guidBomb));

    AttackMgr::AddExplodePos(bomber->posGrid(), TEAM::TEAM1, "player", DIR::NONE);
    bomber->SetBomb();  // refused here, so nothing is sent
    w.world.StepFrames(1);
    EXPECT_EQ(lays.size(), 1u);
}

TEST_F(Bombers, AThrownBombFliesAndLiesOnItsTargetOnceLanded) {
    auto* thrower = w.Spawn<BomberThrowTarget>(kThrower, {1, 1}, "thrower");
    thrower->OnThrowBomb("fly", {5, 1});
    auto* bomb = roles.GetRole<Bomb_Fly>("fly");
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->isFlying());
    EXPECT_EQ(bomb->guidOwner(), "thrower");
    // While it flies, the bomb lies on neither its start, its target nor the cells it passes, so a
    // lookup by cell must not find it.
    EXPECT_EQ(roles.GetBombByPos({1, 1}), nullptr);
    EXPECT_EQ(roles.GetBombByPos({5, 1}), nullptr);

    w.world.Step(0.5);
    EXPECT_GT(bomb->transform().position().y, 0.5f) << "up in the air half way";
    EXPECT_EQ(roles.GetBombByPos({3, 1}), nullptr);
    EXPECT_FALSE(bomb->animator()->GetBool(Bomb::S_StartUp)) << "armed only on landing";

    // Together with the 0.5 s above this makes 1.05 s, just past the flight time. Position, cell
    // lookup, arming and blocking must all have taken effect by then.
    w.world.Step(0.55);
    EXPECT_FALSE(bomb->isFlying());
    EXPECT_EQ(bomb->transform().position(), MapUtility::Grid2World({5, 1}));
    EXPECT_EQ(roles.GetBombByPos({5, 1}), bomb);
    EXPECT_TRUE(bomb->animator()->GetBool(Bomb::S_StartUp));
    EXPECT_TRUE(w.map->IsGridBlocked({5, 1}));
}

TEST_F(Bombers, Throw3KeepsOnlyTheBombsLeft) {
    auto* thrower = w.Spawn<BomberThrow3>(kThrower3, {4, 3}, "thrower3");
    const std::vector<Vector2> targets{{4, 5}, {6, 3}, {4, 1}, {2, 3}, {1, 1}};
    HostInbox host;
    const auto& sent = host.Capture<MsgThrow3Bomb>(MsgDefine::Throw3Bomb);
    // An empty list of targets sends nothing, which is why the inbox holds one message after both
    // calls.
    thrower->Throw3Bomb({});
    thrower->Throw3Bomb(targets);
    w.world.StepFrames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].guidRole, "thrower3");
    // With two bombs left, the first two of the five targets are kept in their given order, with
    // one fresh identifier for each.
    EXPECT_EQ(sent[0].posGrids, (std::vector<Vector2>{{4, 5}, {6, 3}}));
    ASSERT_EQ(sent[0].guidBombs.size(), 2u);
    EXPECT_NE(sent[0].guidBombs[0], sent[0].guidBombs[1]);

    // Every device makes no more than the thrower has left, whatever the message claims.
    MsgThrow3Bomb relayed;
    relayed.guidRole = "thrower3";
    relayed.guidBombs = {"f1", "f2", "f3", "f4", "f5"};
    relayed.posGrids = targets;
    // The handler is called directly with five bombs, so the limit has to be kept on the receiving
    // side too. "f1" and "f2" are made and "f3" is not.
    thrower->OnThrow3Bomb(relayed);
    EXPECT_TRUE(roles.GetRole<Bomb_Fly>("f1"));
    EXPECT_TRUE(roles.GetRole<Bomb_Fly>("f2"));
    EXPECT_FALSE(roles.GetRole("f3"));
    w.world.Step(1.1);
    EXPECT_TRUE(roles.GetBombByPos({4, 5}));
    EXPECT_TRUE(roles.GetBombByPos({6, 3}));
    EXPECT_EQ(thrower->GetLeftBombNum(), 0);
}

TEST_F(Bombers, RoleDataAppliesToConfigurableBombersOnly) {
    auto* normal3 = w.Spawn<BomberMan>(kBomber, {1, 1}, "n3");
    // The length arrives as a float and its fraction is cut off, so 5.7 gives 5 and not 6.
    normal3->OnRoleData(3, 4, 5.7f);
    EXPECT_EQ(normal3->moveSpeed(), 3);
    EXPECT_EQ(normal3->checkDangerDstn(), 4);
    EXPECT_EQ(normal3->GetBombLen(), 5);

    const std::string plain = RoleWorld::Kind("BomberMan", R"("m_roleType": 60, "m_bombLenSelf": 2)");
    auto* normal = w.Spawn<BomberMan>(plain, {2, 1}, "n1");
    // The same call on type 60 must leave the template's speed of 2 and length of 2, and the
    // danger distance of 0.
    normal->OnRoleData(3, 4, 5);
    EXPECT_EQ(normal->moveSpeed(), 2);
    EXPECT_EQ(normal->checkDangerDstn(), 0);
    EXPECT_EQ(normal->GetBombLen(), 2);

    // 1e30 is far outside the range of int, and converting such a float is undefined in C++, so it
    // must be bounded first. The bound also has to leave room for growth, as the item below still
    // adds 1.
    normal3->OnRoleData(1, 2, 1e30f);
    const int huge = normal3->GetBombLen();
    EXPECT_GT(huge, 25) << "a huge length is bounded, not wrapped";
    normal3->OnGainItem(MAP_ITEM::ITEM_BOMB_LEN);
    EXPECT_EQ(normal3->GetBombLen(), huge + 1);
}

}  // namespace
}  // namespace bg
