// Host-side roles: hits and their cool-down, the player rule and invincibility, bomb countdowns,
// machines and makers, and the factory's choice of class.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>

#include "ServerWorld.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "server/SEnemyMaker.h"
#include "server/SMachine.h"
#include "server/SPlayerInfoMgr.h"
#include "server/ServerRoleFactory.h"
#include "world/Balloon.h"
#include "world/MapItem.h"

namespace bg {
namespace {

using test::ServerWorld;

// A custom map may hold any float in data1..data3: every reader of whole numbers and directions
// truncates, saturates at the int range and reads NaN as 0.
TEST(RoleData, ReadsAsWholeNumbersAndDirectionsForEveryFloat) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // DIR covers the whole numbers 1 (UP) to 4 (LEFT). A value is truncated toward zero first and
    // judged afterwards, so 4.9 becomes 4 and still means LEFT, while 5.0 and -0.9 (which becomes
    // 0) give NONE. 2147483648.0f is 2^31, one more than an int holds, so a plain cast of it would
    // be undefined; -2^31 is exactly INT_MIN and fits.
    const struct {
        float data;
        int whole;
        DIR dir;
    } cases[] = {
        {0.0f, 0, DIR::NONE},
        {1.0f, 1, DIR::UP},
        {4.9f, 4, DIR::LEFT},
        {5.0f, 5, DIR::NONE},
        {-0.9f, 0, DIR::NONE},
        {-2.5f, -2, DIR::NONE},
        {2147483520.0f, 2147483520, DIR::NONE},  // the largest float below 2^31
        {2147483648.0f, INT_MAX, DIR::NONE},
        {-2147483648.0f, INT_MIN, DIR::NONE},
        {3e9f, INT_MAX, DIR::NONE},
        {-3e9f, INT_MIN, DIR::NONE},
        {kInf, INT_MAX, DIR::NONE},
        {-kInf, INT_MIN, DIR::NONE},
        {std::numeric_limits<float>::quiet_NaN(), 0, DIR::NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::TruncToInt(c.data), c.whole) << c.data;
        EXPECT_EQ(RoleDataDir(c.data), c.dir) << c.data;
    }
}

// Two points let a test tell a hit from a death: the first hit leaves 1, the second leaves 0.
const std::string kEnemy2Hp = ServerWorld::Kind("Role", R"("m_roleType": 51, "m_maxHp": 2)");
const std::string kPlayer = ServerWorld::Kind("Role", R"("m_roleType": 62)");

// Tests spawn a client-side Role in the world, wrap it in its host-side SRole with Build, lay fire
// through AttackMgr and then call Process or IsAttacked themselves. Nothing here processes the
// SRole for them, so world time can pass without the role noticing it.
class ServerRoles : public ::testing::Test {
protected:
    // Without data the factory gets an empty map, which stands for a role created during play
    // rather than placed in the map. The map lives only for this call, so the role must take what
    // it needs from it while Create runs.
    std::unique_ptr<SRole> Build(Role* role, const RoleData* data = nullptr) {
        MapData map;
        if (data) map.AddRole(*data);
        return ServerRoleFactory::Create(role, &map);
    }
    // Runs the role's step once per frame for the given seconds.
    void Run(SRole& role, double seconds) {
        // Process comes before the frame step, so the role's first step happens at the current
        // time. Checks around a deadline need a margin of a few frames, since t is a sum of
        // rounded 1/60 steps.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            role.Process();
            w.world.StepFrames(1);
        }
    }

    ServerWorld w;
    // This must stay below w, because members are initialised in the order of declaration and the
    // list comes from w. It is a reference to a list that goes on growing, so tests read it after
    // the frames have run.
    const std::vector<MsgRoleGuid>& died = w.Sent<MsgRoleGuid>(MsgDefine::RoleDie);
};

TEST_F(ServerRoles, HitsAreSpacedByTheCoolDown) {
    Role* enemy = w.Spawn(kEnemy2Hp, {2, 2}, "enemy");
    auto sRole = Build(enemy);
    // Both fires lie in the enemy's cell before it is processed. Only the first one counts, so hp
    // goes from 2 to 1 and the attacker is p1, not p2.
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM1, "p1", DIR::UP);
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM2, "p2", DIR::LEFT);
    sRole->Process();
    EXPECT_EQ(sRole->curtHp(), 1) << "two fires in one frame take one point";
    EXPECT_EQ(sRole->guidAttacker(), "p1");
    // The checks stand at 0.69 s and 0.71 s after the first hit, which pins the cool-down to about
    // 0.7 s.
    w.world.Step(0.69);
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM1, "p1", DIR::UP);
    sRole->Process();
    EXPECT_TRUE(sRole->isAlive()) << "still within the cool-down";
    w.world.Step(0.02);
    // No new fire is laid here: the one added 0.02 s earlier must still be burning when the
    // cool-down ends, and it takes the last point.
    sRole->Process();
    EXPECT_FALSE(sRole->isAlive());
    w.world.StepFrames(2);
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(died[0].guid, "enemy");
}

TEST_F(ServerRoles, OwnTeamFireSparesEnemiesButNotPlayersWithoutProtection) {
    struct Case {
        const char* what;
        bool player;
        bool ignoreFriend;
        TEAM fireTeam;
        bool hit;
    };
    // An enemy is spared by fire of its own team, NEUTRAL here. A player is hurt by its own team's
    // fire unless it holds the protecting item, which does nothing against another team. Fire of
    // team NONE does not hurt the player.
    const Case cases[] = {
        {"enemy, own team's fire", false, false, TEAM::NEUTRAL, false},
        {"enemy, a player's fire", false, false, TEAM::TEAM1, true},
        {"player, own fire", true, false, TEAM::TEAM1, true},
        {"player, own fire, protected", true, true, TEAM::TEAM1, false},
        {"player, other team, protected", true, true, TEAM::TEAM2, true},
        {"player, fire of nobody", true, false, TEAM::NONE, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string guid = "r" + std::to_string(n);
        // Each role gets a cell of its own, seven to a row, so that the fire of one case cannot
        // reach the role of the next. The six cases fill (1,1) to (6,1).
        const Vector2 cell{static_cast<float>(n % 7 + 1), static_cast<float>(n / 7 + 1)};
        ++n;
        Role* role =
            w.Spawn(c.player ? kPlayer : kEnemy2Hp, cell, guid, c.player ? TEAM::TEAM1 : TEAM::NEUTRAL);
        // The role has to become a player before Build, since the factory chooses the host-side
        // class by what the role is at that moment.
        if (c.player) role->MakePlayer();
        auto sRole = Build(role);
        if (c.ignoreFriend) sRole->AddItem(MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE);
        // A player's fire carries its own guid in every case, even the one with TEAM2. That case
        // still expects a hit, so the protection must go by team and not by who laid the fire.
        AttackMgr::AddExplodePos(cell, c.fireTeam, c.player ? guid : "p1", DIR::NONE);
        EXPECT_EQ(sRole->IsAttacked(), c.hit);
    }
}

TEST_F(ServerRoles, InvincibilityProtectsForItsTimeAndUsesUpTheItem) {
    Role* player = w.Spawn(kPlayer, {2, 2}, "hero", TEAM::TEAM1);
    player->MakePlayer();
    auto sRole = Build(player);
    sRole->StartBornInvincible();
    w.world.Step(2.9);
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM2, "p2", DIR::UP);
    EXPECT_FALSE(sRole->IsAttacked()) << "born invincibility lasts 3 s";
    // This is 3.1 s after the start. The fire laid at 2.9 s is still there, so the same fire that
    // was held off now hits.
    w.world.Step(0.2);
    EXPECT_TRUE(sRole->IsAttacked());
    EXPECT_EQ(sRole->invincibleType(), INVINCIBLE_TYPE::NONE);

    // The item's protection starts when it is added, and the checks at 14.9 s and 15.1 s hold it
    // to about 15 s. The item stays in the list while it protects and leaves it when the time is
    // over.
    sRole->AddItem(MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME);
    sRole->AddItem(MAP_ITEM::ITEM_GOLD);
    w.world.Step(14.9);
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM2, "p2", DIR::UP);
    EXPECT_FALSE(sRole->IsAttacked());
    EXPECT_TRUE(sRole->HasItem(MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME));
    w.world.Step(0.2);
    EXPECT_TRUE(sRole->IsAttacked());
    EXPECT_TRUE(sRole->GetAllItem().empty()) << "the item is used up and gold is never kept";
}

TEST_F(ServerRoles, BombsCountDownOrGoOffInABlast) {
    struct Case {
        const char* what;
        // An empty value means a bomb laid in play, which has no map entry and gets the usual 3 s.
        // That differs from a map bomb with 0, which goes off the first time it is processed.
        std::optional<float> data2;  // a bomb placed in the map
        bool inBlast;
        double goesOffAfter;
    };
    const Case cases[] = {
        {"laid bomb", std::nullopt, false, 3.0},
        {"map bomb with no countdown", 0.0f, false, 0.0},
        {"map bomb of 1 s", 1.0f, false, 1.0},
        {"laid bomb beside a blast", std::nullopt, true, 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 cell{static_cast<float>(++n), 1};
        const std::string guid = "bomb" + std::to_string(n);
        Bomb* bomb = w.SpawnAsset<Bomb>("Prefab/Bomb", cell, guid);
        RoleData data{guid, cell, ROLE_TYPE::Bomb, 1, c.data2.value_or(0), 0};
        // The pointer is null for a laid bomb, so data, whose data2 was filled with 0 by value_or,
        // never reaches the factory as a real countdown.
        auto sBomb = Build(bomb, c.data2 ? &data : nullptr);
        ASSERT_TRUE(dynamic_cast<SBomb*>(sBomb.get()));
        if (c.inBlast) AttackMgr::AddExplodePos(cell, TEAM::TEAM1, "p1", DIR::UP);
        if (c.goesOffAfter > 0) {
            // The bomb must live until 0.05 s before its time and be gone 0.05 s after it: for 3
            // s, alive at 2.95 s and dead by 3.05 s.
            Run(*sBomb, c.goesOffAfter - 0.05);
            EXPECT_TRUE(sBomb->isAlive());
            Run(*sBomb, 0.1);
        } else {
            // Built during one frame, processed from the next.
            if (!c.inBlast) w.world.StepFrames(1);
            sBomb->Process();
        }
        EXPECT_FALSE(sBomb->isAlive());
    }
}

TEST_F(ServerRoles, PeriodicMachineFiresAtOnceThenEveryInterval) {
    const auto& fired = w.Sent<MsgRoleGuid>(MsgDefine::MachineExplode);
    Role* machine = w.SpawnAsset("Prefab/MachineExplode", {3, 3}, "m");
    // The 2 in data2 is the interval in seconds. A run of 4.5 s therefore holds shots at 0, 2 and
    // 4 s, and the next would come at 6 s.
    RoleData data{"m", {3, 3}, ROLE_TYPE::Machine_Explode, 3, 2, 0};
    auto sMachine = Build(machine, &data);
    // Fire in the machine's own cell must neither kill it nor add a shot to the three expected.
    AttackMgr::AddExplodePos({3, 3}, TEAM::TEAM1, "p1", DIR::UP);
    Run(*sMachine, 4.5);
    w.world.StepFrames(1);
    EXPECT_TRUE(sMachine->isAlive()) << "fire never kills a machine";
    EXPECT_EQ(fired.size(), 3u) << "at 0, after 2 s and after 4 s";
}

TEST_F(ServerRoles, TurnMachinePassesFireRoundItsCorner) {
    const auto& passed = w.Sent<MsgMachineExtendExplode>(MsgDefine::MachineExtendExplode);
    struct Case {
        DIR travel;
        DIR out;  // NONE: ignored
    };
    // With direction UP the corner is open at the top and on the right. Fire travelling down
    // enters at the top and leaves to the right; fire travelling left enters from the right and
    // leaves upwards. The other two run into a closed side.
    const Case cases[] = {
        {DIR::DOWN, DIR::RIGHT}, {DIR::LEFT, DIR::UP}, {DIR::UP, DIR::NONE}, {DIR::RIGHT, DIR::NONE}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.travel));
        const Vector2 cell{static_cast<float>(++n), 4};
        const std::string guid = "turn" + std::to_string(n);
        Role* machine = w.SpawnAsset("Prefab/MachineTurnFire", cell, guid);
        // The 4 in data1 is the length of the fire passed on, checked below as explodeLen. It does
        // not depend on the fire that came in.
        RoleData data{guid, cell, ROLE_TYPE::Machine_Turn_Fire, 4, static_cast<float>(DIR::UP), 0};
        auto sMachine = Build(machine, &data);
        // The list is shared by all four cases, so each one counts only what was added since this
        // point.
        const size_t before = passed.size();
        AttackMgr::AddExplodePos(cell, TEAM::TEAM2, "p2", c.travel);
        sMachine->Process();
        w.world.StepFrames(3);
        if (c.out == DIR::NONE) {
            EXPECT_EQ(passed.size(), before);
            continue;
        }
        ASSERT_EQ(passed.size(), before + 1);
        EXPECT_EQ(passed.back().guid, guid);
        EXPECT_EQ(passed.back().dir, static_cast<int32_t>(c.out));
        EXPECT_EQ(passed.back().explodeLen, 4);
        // The passed fire keeps the attacker and team of the fire that came in, so a later hit is
        // still credited to p2 and not to the machine.
        EXPECT_EQ(passed.back().guidAttacker, "p2");
        EXPECT_EQ(passed.back().team, TEAM::TEAM2);
    }
}

TEST_F(ServerRoles, RotatingMachineTurnsWhenHitAndFiresLater) {
    const auto& rotated = w.Sent<MsgRotate>(MsgDefine::Rotate);
    const auto& fired = w.Sent<MsgRoleGuid>(MsgDefine::MachineExplode);
    Role* machine = w.SpawnAsset("Prefab/MachineRayExplodeRot1", {3, 3}, "rot");
    RoleData data{"rot", {3, 3}, machine->roleType(), 3, static_cast<float>(DIR::UP), 5};
    auto sMachine = Build(machine, &data);
    // The hit turns the machine one step clockwise, from UP to RIGHT, and the shot follows later.
    // At 0.45 s there is a turn but no shot; the second run goes past 0.65 s, beyond the half
    // second.
    AttackMgr::AddExplodePos({3, 3}, TEAM::TEAM1, "p1", DIR::UP);
    Run(*sMachine, 0.45);
    w.world.StepFrames(1);
    ASSERT_EQ(rotated.size(), 1u);
    EXPECT_EQ(rotated[0].direction, DIR::RIGHT);
    EXPECT_TRUE(fired.empty());
    Run(*sMachine, 0.2);
    w.world.StepFrames(1);
    EXPECT_EQ(fired.size(), 1u) << "half a second after the turn";
}

// Makers need a registered host player and a connected local client, which the constructor sets up
// on top of the world of ServerRoles.
class Makers : public ServerRoles {
protected:
    Makers() {
        SPlayerInfoMgr::Instance().hostPlayerId = "host";
        SPlayerInfoMgr::Instance().AddPlayerInfo({"host", 0, "me"});
        w.world.StepFrames(2);  // the local client's connection
    }
    // The player registry is a singleton that outlives the test, so it is emptied here to keep
    // "host" out of the next one.
    ~Makers() override { SPlayerInfoMgr::Instance().ClearAll(); }

    const std::vector<MsgCreateEnemy>& made = w.Sent<MsgCreateEnemy>(MsgDefine::CreateEnemy);
    const std::vector<MsgMapItemInfo>& items = w.Sent<MsgMapItemInfo>(MsgDefine::CreateItem);
};

TEST_F(Makers, AHitMakesAnEnemyInFrontUnlessTheCellIsTaken) {
    Role* maker = w.SpawnAsset("Prefab/MakerBomberExplode", {3, 3}, "maker");
    // For a maker, data1 is the direction it faces. From (3,3) facing UP the enemy appears at
    // (3,4).
    RoleData data{"maker", {3, 3}, maker->roleType(), static_cast<float>(DIR::UP), 0, 0};
    auto sMaker = Build(maker, &data);
    AttackMgr::AddExplodePos({3, 3}, TEAM::TEAM1, "p1", DIR::UP);
    sMaker->Process();
    w.world.StepFrames(2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].roleType, ROLE_TYPE::Bomber_Explode);
    EXPECT_EQ(made[0].posGrid, Vector2(3, 4));
    // The host makes up the guid of the new enemy, so only its length can be checked.
    EXPECT_EQ(made[0].guid.size(), 36u);

    w.map->CreateMapItem({3, 4}, MAP_ITEM::WALL);
    // The wait is longer than the hit cool-down of about 0.7 s. Otherwise the second hit would not
    // count and the test would pass without the wall.
    w.world.Step(0.8);
    AttackMgr::AddExplodePos({3, 3}, TEAM::TEAM1, "p1", DIR::UP);
    sMaker->Process();
    w.world.StepFrames(2);
    EXPECT_EQ(made.size(), 1u) << "a wall in front";
    EXPECT_TRUE(sMaker->isAlive());
}

TEST_F(Makers, RandomMakerChanceOfAnItem) {
    Random::Seed(5);
    // Here data2 is the chance of an item in percent. At 0 all five hits make enemies, at 100 all
    // five make items, so the counts do not hang on the random numbers.
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        const std::string guid = "rnd" + std::to_string(percent);
        const Vector2 cell{percent == 0 ? 2.0f : 5.0f, 2};
        Role* maker = w.SpawnAsset("Prefab/MakerRandom", cell, guid);
        RoleData data{
            guid, cell, ROLE_TYPE::Maker_Random, static_cast<float>(DIR::UP), static_cast<float>(percent), 0};
        auto sMaker = Build(maker, &data);
        ASSERT_TRUE(dynamic_cast<SRandomMaker*>(sMaker.get()));
        const size_t madeBefore = made.size(), itemsBefore = items.size();
        for (int hit = 0; hit < 5; ++hit) {
            AttackMgr::AddExplodePos(cell, TEAM::TEAM1, "p1", DIR::UP);
            sMaker->Process();
            // 0.75 s is just past the cool-down, so each of the five hits counts; a shorter step
            // would lose some.
            w.world.Step(0.75);
        }
        EXPECT_EQ(made.size() - madeBefore, percent == 0 ? 5u : 0u);
        EXPECT_EQ(items.size() - itemsBefore, percent == 0 ? 0u : 5u);
    }
}

TEST_F(ServerRoles, FactoryFollowsTheClientClass) {
    struct Case {
        const char* prefab;
        bool player;
        bool (*is)(SRole*);
    };
    // The typeid checks demand the exact class, so a derived one such as SBalloonPlayer in place
    // of SBalloon fails. The dynamic_cast checks for the two bombs would also accept a class
    // derived from them.
    const Case cases[] = {
        {"Prefab/BombBMB", false, [](SRole* r) { return dynamic_cast<SBombBMB*>(r) != nullptr; }},
        {"Prefab/BombFly", false, [](SRole* r) { return dynamic_cast<SBombFly*>(r) != nullptr; }},
        {"Prefab/MachineRayExplode", false,
         [](SRole* r) { return typeid(*r) == typeid(SMachineRayExplode); }},
        {"Prefab/MachineReboundFire", false,
         [](SRole* r) { return typeid(*r) == typeid(SMachineReboundFire); }},
        {"Prefab/MachineExtendFire", false,
         [](SRole* r) { return typeid(*r) == typeid(SMachineExtendFire); }},
        {"Prefab/MakerBomberNormal", false, [](SRole* r) { return typeid(*r) == typeid(SMakerBomber); }},
        {"Prefab/Balloon", false, [](SRole* r) { return typeid(*r) == typeid(SBalloon); }},
        {"Prefab/Balloon", true, [](SRole* r) { return typeid(*r) == typeid(SBalloonPlayer); }},
        {"Prefab/BomberNormal", true, [](SRole* r) { return typeid(*r) == typeid(SPlayer); }},
        {"Prefab/Tiger", false, [](SRole* r) { return typeid(*r) == typeid(SBalloon); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        Role* role = w.SpawnAsset(c.prefab, {static_cast<float>(n % 7 + 1), static_cast<float>(n / 7 + 1)},
                                  "f" + std::to_string(n));
        ++n;
        ASSERT_TRUE(role);
        if (c.player) role->MakePlayer();
        auto sRole = Build(role);
        EXPECT_TRUE(c.is(sRole.get()));
        EXPECT_EQ(sRole->guid(), role->guid());
        // Players and bombs are the kinds that cannot be born again and again; the machines, the
        // maker, the balloon and the tiger in the table can.
        EXPECT_EQ(sRole->CanContinualBorn(), !c.player && !dynamic_cast<Bomb*>(role));
    }
    // A bare Role without a class of its own falls back to exactly SRole, and a null role gives
    // null instead of an object.
    auto plain = Build(w.Spawn(kEnemy2Hp, {6, 6}, "plain"));
    EXPECT_EQ(typeid(*plain), typeid(SRole));
    EXPECT_EQ(ServerRoleFactory::Create(nullptr, nullptr), nullptr);
}

TEST_F(ServerRoles, DestroyedClientObjectEndsTheRoleSilently) {
    Role* enemy = w.Spawn(kEnemy2Hp, {2, 2}, "enemy");
    auto sRole = Build(enemy);
    // The client object goes at once while the SRole still exists, and enemy must not be used from
    // here on. Process has to notice the loss and end the role without sending RoleDie.
    Engine::Instance().DestroyImmediate(&enemy->gameObject());
    sRole->Process();
    w.world.StepFrames(2);
    EXPECT_FALSE(sRole->isAlive());
    EXPECT_TRUE(died.empty());
    // The answer must still be available after the client object is gone, and must be the same as
    // for a living enemy.
    EXPECT_TRUE(sRole->CanContinualBorn());
}

}  // namespace
}  // namespace bg
