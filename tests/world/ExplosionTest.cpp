// Blasts: the walk along the grid with its stopping rules, what goes into the attack registry and
// whom it credits, the flame pieces, the machines' fire, and the bomb and flame templates.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "RoleWorld.h"
#include "core/AppConst.h"
#include "core/SceneObjectPool.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "move/Move4Direction.h"
#include "world/AutoTakeBack.h"
#include "world/Bomb_Fly.h"
#include "world/BomberMan.h"
#include "world/MachineRayExplode.h"
#include "world/MapItem.h"

namespace bg {
namespace {

using test::RoleWorld;
using Cell = std::pair<int, int>;

const std::string kMachine =
    RoleWorld::Kind("MachineExplode", R"("m_roleType": 210)", R"({"type": "Move4Direction"})");
const std::string kBomber = RoleWorld::Kind("BomberMan", R"("m_roleType": 60)");

// Each test calls OnDead or OnExplode directly on a spawned role, with no frame in between, then
// reads the result from two places: the cells AttackMgr holds for an owner, and the AutoTakeBack
// pieces standing in the scene. The two can differ, so both are checked.
class Blast : public ::testing::Test {
protected:
    // A map-placed bomb (no owner) of `length` at `cell`, with a wall-destroy request that records.
    Bomb* PlaceBomb(const Vector2& cell, int length, const std::string& guid = "bomb") {
        Bomb* bomb = w.SpawnAsset<Bomb>("Prefab/Bomb", cell, guid);
        // A failed spawn is passed on as null, so that a caller's ASSERT_TRUE can report it
        // instead of crashing in Init.
        if (bomb)
            bomb->Init("", length, [this](const Vector2& at, MAP_ITEM kind) {
                // The callback only notes the request. The wall itself stays on the map, so a test
                // sees what was asked and in which order.
                destroyed.push_back({at, kind});
            });
        return bomb;
    }
    // Every cell of the map with fire of that owner.
    std::set<Cell> FireOf(const std::string& owner) const {
        // The scan runs one cell past the map on every side, from -1 to the size inclusive. Fire
        // registered outside the map therefore turns up as an extra cell and fails the comparison.
        std::set<Cell> cells;
        const Vector2 size = w.map->GetMapSize();
        for (int x = -1; x <= size.x; ++x)
            for (int y = -1; y <= size.y; ++y)
                if (AttackMgr::IsExistExplode({static_cast<float>(x), static_cast<float>(y)}, owner))
                    cells.insert({x, y});
        return cells;
    }
    // Counts the pieces of the whole scene, whichever bomb or machine made them. A test that
    // blasts more than once has to compare with an earlier count.
    static size_t FlamePieces() { return Engine::Instance().FindObjectsOfType<AutoTakeBack>().size(); }

    RoleWorld w;
    std::vector<std::pair<Vector2, MAP_ITEM>> destroyed;
};

// Runs one blast per row on a freshly cleared map and compares three results: the cells registered
// under the bomb's guid, the number of flame pieces, and the walls it asked to have destroyed.
TEST_F(Blast, WalksTheGridAndStopsByTheRules) {
    enum class Put { Wall, Stone, Item, Bomb, Machine };
    struct Thing {
        Put what;
        Cell cell;
    };
    struct Case {
        const char* what;
        Cell bomb;
        int length;
        std::vector<Thing> things;
        std::set<Cell> fire;  // the centre included
        // Kept apart from `fire` because a wall's cell shows flame without being registered. In
        // the wall case six cells besides the centre burn, but seven are shown; the seventh is the
        // wall at (4, 4).
        int shownCells;       // cells of flame shown beside the centre
        // A list and not a set, so a wall asked for twice would fail. With walls at (4, 4) and (4,
        // 5) only the nearer one may appear.
        std::vector<Cell> wallsAsked;
    };
    const Case cases[] = {
        {"open ground", {4, 3}, 1, {}, {{4, 3}, {4, 4}, {5, 3}, {4, 2}, {3, 3}}, 4, {}},
        {"length 0", {4, 3}, 0, {}, {{4, 3}}, 0, {}},
        {"map edge on the left",
         {0, 3},
         2,
         {},
         {{0, 3}, {0, 4}, {0, 5}, {1, 3}, {2, 3}, {0, 2}, {0, 1}},
         6,
         {}},
        {"corner of the map", {0, 0}, 3, {}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}}, 6, {}},
        {"wall at 1: asked to go, not reported, nothing behind",
         {4, 3},
         2,
         {{Put::Wall, {4, 4}}, {Put::Wall, {4, 5}}},
         {{4, 3}, {5, 3}, {6, 3}, {4, 2}, {4, 1}, {3, 3}, {2, 3}},
         7,
         {{4, 4}}},
        {"stone at 1 leaves no flame that way",
         {4, 3},
         2,
         {{Put::Stone, {5, 3}}},
         {{4, 3}, {4, 4}, {4, 5}, {4, 2}, {4, 1}, {3, 3}, {2, 3}},
         6,
         {}},
        {"bomb at 2: its cell burns, the flame stops there",
         {4, 3},
         3,
         {{Put::Bomb, {6, 3}}},
         {{4, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 3}, {6, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 3}, {2, 3}, {1, 3}},
         11,
         {}},
        {"machine at 1: its cell burns, the flame stops there",
         {4, 3},
         2,
         {{Put::Machine, {3, 3}}},
         {{4, 3}, {4, 4}, {4, 5}, {5, 3}, {6, 3}, {4, 2}, {4, 1}, {3, 3}},
         7,
         {}},
        {"hidden items neither stop nor shorten",
         {4, 3},
         1,
         {{Put::Item, {4, 4}}, {Put::Item, {5, 3}}},
         {{4, 3}, {4, 4}, {5, 3}, {4, 2}, {3, 3}},
         4,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one world, so roles, map items, the attack registry and the recorded
        // requests are emptied first. Leftover fire under the same guid "bomb" would otherwise be
        // counted for the next row.
        RoleMgr::Instance().ClearAllRole();
        w.map->ClearAllMapItem();
        AttackMgr::Reset();
        destroyed.clear();
        w.world.StepFrames(1);
        for (const Thing& t : c.things) {
            const Vector2 at(static_cast<float>(t.cell.first), static_cast<float>(t.cell.second));
            switch (t.what) {
                case Put::Wall:
                    w.map->CreateMapItem(at, MAP_ITEM::WALL);
                    break;
                case Put::Stone:
                    w.map->CreateMapItem(at, MAP_ITEM::STONE);
                    break;
                case Put::Item:
                    w.map->CreateMapItem(at, MAP_ITEM::ITEM_SHOE);
                    break;
                case Put::Bomb:
                    // The guid must differ from "bomb": FireOf("bomb") then holds only the tested
                    // blast, and the check at the end can find this bomb by its own name.
                    PlaceBomb(at, 1, "other bomb");
                    break;
                case Put::Machine:
                    w.Spawn(kMachine, at, "machine");
                    break;
            }
        }
        // Flames of the previous row may still stand, since only one frame passes between rows. No
        // frame runs between this count and the next, so the difference is exactly what this blast
        // made.
        const size_t piecesBefore = FlamePieces();
        Bomb* bomb =
            PlaceBomb({static_cast<float>(c.bomb.first), static_cast<float>(c.bomb.second)}, c.length);
        ASSERT_TRUE(bomb);
        bomb->OnDead();

        EXPECT_EQ(FireOf("bomb"), c.fire);
        // One piece for the centre and four, a quarter of a cell apart, for each shown cell: open
        // ground gives 1 + 4 * 4 = 17, length 0 just 1, and the wall case 1 + 4 * 7 = 29.
        EXPECT_EQ(FlamePieces() - piecesBefore, 1 + 4 * static_cast<size_t>(c.shownCells));
        std::vector<Cell> asked;
        for (const auto& [at, kind] : destroyed) {
            asked.push_back({static_cast<int>(at.x), static_cast<int>(at.y)});
            EXPECT_EQ(kind, MAP_ITEM::WALL);
        }
        EXPECT_EQ(asked, c.wallsAsked);
        // Only the bomb case has this role; elsewhere the lookup gives null and the check is
        // skipped. The cell (6, 3) burns, yet OnDead of the first bomb must not kill the second.
        if (Role* other = RoleMgr::Instance().GetRole("other bomb")) {
            EXPECT_TRUE(other->isAlive()) << "no chain here";
        }
    }
}

// The credited name and the team are settled separately. A missing owner still gets the credit by
// guid, but with no role to take a team from the fire is NEUTRAL; an empty owner falls back to the
// bomb's own guid.
TEST_F(Blast, CreditsTheOwnerAndItsTeam) {
    struct Case {
        const char* what;
        bool ownerExists;
        std::string owner;
        TEAM expectTeam;
        std::string expectCredit;
    };
    const Case cases[] = {
        {"owner present", true, "laid by", TEAM::TEAM1, "laid by"},
        {"owner gone", false, "laid by", TEAM::NEUTRAL, "laid by"},
        {"placed on the map", false, "", TEAM::NEUTRAL, "bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoleMgr::Instance().ClearAllRole();
        AttackMgr::Reset();
        // The owner stands at (8, 6), far outside a blast of length 1 around (2, 2).
        if (c.ownerExists) w.Spawn(kBomber, {8, 6}, c.owner, TEAM::TEAM1);
        Bomb* bomb = PlaceBomb({2, 2}, 1);
        // Replaces the empty owner given in PlaceBomb. It has to be set before OnDead, which
        // writes the credit into the registry.
        bomb->setGuidOwner(c.owner);
        bomb->OnDead();
        std::string attacker;
        // TEAM2 is asked because both TEAM1 and NEUTRAL fire must count as hostile to it, so one
        // check serves all the rows.
        EXPECT_TRUE(AttackMgr::IsEnemyExplodePos({2, 3}, TEAM::TEAM2, attacker));
        EXPECT_EQ(attacker, c.expectCredit);
        EXPECT_EQ(AttackMgr::GetOthersExplodeInfo({2, 3}, "")->team, c.expectTeam);
        // An entry keeps the direction of its arm: (2, 3) lies above the bomb at (2, 2) and gives
        // UP, while the centre belongs to no arm.
        EXPECT_EQ(AttackMgr::GetOthersExplodeInfo({2, 3}, "")->dir, DIR::UP);
        EXPECT_EQ(AttackMgr::GetOthersExplodeInfo({2, 2}, "")->dir, DIR::NONE);
        // The dead bomb leaves only on the next frame, and the next row puts one with the same
        // guid on the same cell.
        w.world.StepFrames(1);
    }
}

TEST_F(Blast, ABombBlastsOnceAndLeavesTheRegistryOneFrameLater) {
    Bomb* bomb = PlaceBomb({4, 3}, 1);
    w.world.StepFrames(1);
    ASSERT_TRUE(bomb->animator());
    EXPECT_TRUE(bomb->animator()->GetBool(Bomb::S_StartUp));
    bomb->OnDead();
    // The second call must do nothing: 17 pieces are expected below, where a repeated blast would
    // leave 34.
    bomb->OnDead();
    EXPECT_EQ(FlamePieces(), 1u + 4 * 4);
    EXPECT_TRUE(bomb->animator()->GetBool(Bomb::S_Dead));
    EXPECT_EQ(RoleMgr::Instance().GetBombByPos({4, 3}), bomb) << "still in the way this frame";
    // The Ref turns false once its object is destroyed. The plain pointer gives no such sign and
    // must not be used after the step.
    Ref<Bomb> ref = bomb;
    w.world.StepFrames(1);
    EXPECT_EQ(RoleMgr::Instance().GetRole("bomb"), nullptr);
    EXPECT_FALSE(ref);
}

// Map cell (x, y) becomes world (x + 0.5, 0.5, y + 0.5), so map y runs along world z. For the bomb
// at (4, 3) the centre piece stands at (4.5, 0.5, 3.5).
TEST_F(Blast, FlamePiecesStandOnQuartersAndGoBackToThePool) {
    Bomb* bomb = PlaceBomb({4, 3}, 1);
    bomb->OnDead();
    std::vector<Vector3> positions;
    // The indices below rely on the pieces being listed in the order they were made: 0 is the
    // centre, 1 to 4 go UP, 5 to 8 RIGHT, and 13 to 16 LEFT.
    for (const AutoTakeBack* piece : Engine::Instance().FindObjectsOfType<AutoTakeBack>())
        positions.push_back(piece->transform().position());
    ASSERT_EQ(positions.size(), 17u);
    EXPECT_EQ(positions[0], Vector3(4.5f, 0.5f, 3.5f));
    EXPECT_EQ(positions[1], Vector3(4.5f, 0.5f, 3.75f));  // UP first, a quarter of the way
    EXPECT_EQ(positions[4], Vector3(4.5f, 0.5f, 4.5f));
    EXPECT_EQ(positions[5], Vector3(4.75f, 0.5f, 3.5f));  // then RIGHT
    EXPECT_EQ(positions[16], Vector3(3.5f, 0.5f, 3.5f));  // LEFT last, the whole way

    const std::string path(Bomb::m_explodeEffectPath);
    // Long enough for the flames to end, as the template test holds their duration to 0.7 s at
    // most.
    w.world.Step(0.75);
    EXPECT_EQ(FlamePieces(), 0u);
    EXPECT_EQ(SceneObjectPool::Instance()->IdleCount(path), 17u);
    // This blast needs 17 pieces as well, exactly the number lying idle. Newly made ones would
    // leave the pool's count above zero.
    PlaceBomb({2, 2}, 1, "again")->OnDead();
    EXPECT_EQ(SceneObjectPool::Instance()->IdleCount(path), 0u) << "the pieces are reused";
}

TEST_F(Blast, MachinesFireWithoutTheirCentre) {
    auto* machine = w.Spawn<MachineExplode>(kMachine, {4, 3}, "cross");
    // The first value becomes the flame length. The two nines would show up at once if either were
    // taken for it.
    machine->OnRoleData(2, 9, 9);
    EXPECT_EQ(machine->explodeLen(), 2);
    machine->OnExplode();
    EXPECT_EQ(FireOf("cross"),
              (std::set<Cell>{{4, 4}, {4, 5}, {5, 3}, {6, 3}, {4, 2}, {4, 1}, {3, 3}, {2, 3}}));
    // Without the centre the first cell gets only the pieces at three quarters and the whole way.
    EXPECT_EQ(FlamePieces(), 4u * (2 + 4));
    EXPECT_TRUE(machine->isAlive()) << "firing is not dying";
}

TEST_F(Blast, RayMachinesFireAlongTheirFacing) {
    // No frame runs between OnRoleData and the check of the forward vector, so with a turn time of
    // 0 the machine must face its new way at once.
    const std::string ray = RoleWorld::Kind("MachineRayExplode", R"("m_roleType": 220)",
                                            R"({"type": "Move4Direction", "m_turnBackTime": 0})");
    struct Case {
        const char* what;
        float dir;
        std::set<Cell> fire;
    };
    const Case cases[] = {
        {"facing RIGHT", 2, {{5, 3}, {6, 3}}},      {"facing UP", 1, {{4, 4}, {4, 5}}},
        {"facing NONE fires nothing", 0, {}},       {"no main direction, no flame", 7, {}},
        {"a negative direction, no flame", -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoleMgr::Instance().ClearAllRole();
        AttackMgr::Reset();
        w.world.StepFrames(1);
        auto* machine = w.Spawn<MachineRayExplode>(ray, {4, 3}, "ray");
        // The length arrives as a float and is cut, not rounded: 2.9 reaches (6, 3) but not (7,
        // 3).
        machine->OnRoleData(2.9f, c.dir, 0);
        machine->OnExplode();
        EXPECT_EQ(FireOf("ray"), c.fire);
        if (c.dir == 2) {
            EXPECT_EQ(machine->transform().forward(), Vector3::right) << "turned to face it";
        }
    }
}

// Both machines are handed the same fire, lit by "player". The extender registers it under that
// name, the rebounder under its own guid, so being hit by rebounded fire is credited to the
// machine.
TEST_F(Blast, PassedOnFireCreditsWhoeverLitItOnlyForTransmittingMachines) {
    const std::string extend =
        RoleWorld::Kind("MachineExtendFire", R"("m_roleType": 240)", R"({"type": "Move4Direction"})");
    const std::string rebound =
        RoleWorld::Kind("MachineReboundFire", R"("m_roleType": 260)", R"({"type": "Move4Direction"})");
    auto* extender = w.Spawn<MachineRayExplode>(extend, {2, 2}, "extend");
    auto* rebounder = w.Spawn<MachineRayExplode>(rebound, {6, 2}, "rebound");
    // This overload takes direction, length, team and lighter from the fire passed on. Neither
    // machine was given role data of its own.
    extender->OnExplode(static_cast<int>(DIR::UP), 2, TEAM::TEAM1, "player");
    rebounder->OnExplode(static_cast<int>(DIR::UP), 2, TEAM::TEAM1, "player");
    EXPECT_EQ(FireOf("player"), (std::set<Cell>{{2, 3}, {2, 4}}));
    EXPECT_EQ(FireOf("rebound"), (std::set<Cell>{{6, 3}, {6, 4}}));
    std::string attacker;
    EXPECT_FALSE(AttackMgr::IsEnemyExplodePos({2, 3}, TEAM::TEAM1, attacker)) << "the given team";
}

TEST_F(Blast, TurningMachinesTakeTheirTurnTimeAndNewFacing) {
    const std::string rot =
        RoleWorld::Kind("MachineRayExplodeRot", R"("m_roleType": 230)", R"({"type": "Move4Direction"})");
    auto* machine = w.Spawn<MachineRayExplodeRot>(rot, {4, 3}, "rot");
    machine->OnRoleData(1, 1, 5);
    auto* move = dynamic_cast<Move4Direction*>(machine->move());
    ASSERT_TRUE(move);
    // The third value counts in tenths of a second, so 5 gives 0.5. The -4 below must end at 0 and
    // not at -0.4.
    EXPECT_FLOAT_EQ(move->turnBackTime(), 0.5f);
    machine->OnRoleData(1, 1, -4);
    EXPECT_EQ(move->turnBackTime(), 0.0f) << "a negative turn time is taken as none";
    machine->OnRotate(DIR::LEFT);
    EXPECT_EQ(machine->dir(), DIR::LEFT);
    // Role data pointed the machine UP, towards (4, 4). The flame at (3, 3) shows that it follows
    // the later OnRotate.
    machine->OnExplode();
    EXPECT_EQ(FireOf("rot"), (std::set<Cell>{{3, 3}}));
}

TEST_F(Blast, BombAndFlameTemplatesYieldTheirClasses) {
    struct Case {
        const char* path;
        bool (*isIt)(SceneObject&);
    };
    const Case cases[] = {
        {"Prefab/Bomb",
         [](SceneObject& go) {
             const Bomb* bomb = go.GetComponent<Bomb>();
             // GetComponent<Bomb> can also return a derived class, so the exact type is compared
             // to make sure that the plain prefab does not carry a special bomb.
             return bomb && typeid(*bomb) == typeid(Bomb);
         }},
        {"Prefab/BombFly", [](SceneObject& go) { return go.GetComponent<Bomb_Fly>() != nullptr; }},
        {"Prefab/BombBMB", [](SceneObject& go) { return go.GetComponent<Bomb_BMB>() != nullptr; }},
        {"EnergyBall/Prefabs/SimpleEnergyBall",
         [](SceneObject& go) {
             // Glowing pieces: unlit, see-through, a hot core that adds its light.
             const auto* back = go.GetComponent<AutoTakeBack>();
             // The first two flags must hold for every renderer, the last for at least one. A
             // template without renderers leaves `adds` false and so fails.
             bool unlit = true, seeThrough = true, adds = false;
             for (const MeshRenderer* renderer : go.GetComponentsInChildren<MeshRenderer>()) {
                 const Material* m = renderer->sharedMaterial().get();
                 if (!m) return false;
                 unlit = unlit && m->shader == Material::Shader::Unlit;
                 seeThrough = seeThrough && (m->transparent || m->additive);
                 adds = adds || m->additive;
             }
             return back && back->duration() <= 0.7f && unlit && seeThrough && adds;
         }},
    };
    for (const Case& c : cases) {
        auto tmpl = Resources::LoadTemplate(c.path);
        ASSERT_TRUE(tmpl) << c.path;
        SceneObject* go = Instantiate(*tmpl);
        EXPECT_TRUE(c.isIt(*go)) << c.path;
        // The flame template has no Bomb and skips these checks; they apply to the bomb prefabs.
        if (auto* bomb = go->GetComponent<Bomb>()) {
            EXPECT_EQ(bomb->roleType(), ROLE_TYPE::Bomb) << c.path;
            EXPECT_TRUE(bomb->animator()) << c.path;
            EXPECT_GT(bomb->sizeGO().x, 0) << c.path;
        }
    }
}

}  // namespace
}  // namespace bg
