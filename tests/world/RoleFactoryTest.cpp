// The role factory: every kind's template and the class it yields, naming, placing, registering
// and wiring of the roles it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <typeindex>
#include <vector>

#include "TestWorld.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "move/EditorRoleMove.h"
#include "move/MapUtility.h"
#include "move/Move4Direction.h"
#include "move/NormalMove.h"
#include "world/Balloon.h"
#include "world/BehaviourSlot.h"
#include "world/Bomb.h"
#include "world/BomberMan.h"
#include "world/BomberThrow3.h"
#include "world/BomberThrowTarget.h"
#include "world/MachineRayExplode.h"
#include "world/MakerBomber.h"
#include "world/MapLayer.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

using test::LogCapture;
using WallRequests = std::vector<std::pair<Vector2, MAP_ITEM>>;

// A scene with a map view and a stand-in for the game controller bound to the factory.
class Factory : public ::testing::Test {
protected:
    // The default folder serves the ordinary tests; FactoryOwnAssets passes its own. The member
    // world is built before this body runs, so the map view and the controller are created inside
    // a live world. Bind comes last because it needs the controller to exist.
    explicit Factory(std::string assets = BLASTGRID_DEFAULT_ASSETS) : world(std::move(assets)) {
        map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        map->OnInitCustomMap({10, 7}, GROUND_TYPE::TYPE1);
        controller = SceneObject::Create("Game");
        // The callback captures this fixture and only records what it is asked for, so a test can
        // compare the requests in walls. No wall is placed or removed by it.
        RoleFactory::Instance().Bind(controller, [this](const Vector2& cell, MAP_ITEM item) {
            walls.push_back({cell, item});
        });
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // pointers below refer to scene objects and are not deleted by the fixture.
    test::TestWorld world;
    MapLayer* map = nullptr;
    SceneObject* controller = nullptr;
    WallRequests walls;
};

// How each kind moves: computer-steered kinds walk the grid, fixed ones only turn or stand.
enum class Moves { Walks, Turns, Stands, Edits };

// One row of the table: what the factory must report and build for a kind. A type_index compares
// exact classes, so a role of a derived class would not pass for its base.
struct Kind {
    ROLE_TYPE type;
    const char* path;
    std::type_index roleClass;
    Moves moves;
};

using R = ROLE_TYPE;
// Several kinds share one class and differ by template, such as Tiger and Ghost, which are both a
// Balloon. A row's position also decides its cell and guid in the test that walks the table, so
// rows may be reordered freely as long as they fit the map.
const Kind kKinds[] = {
    {R::Bomb, "Prefab/Bomb", typeid(Bomb), Moves::Stands},
    {R::Balloon, "Prefab/Balloon", typeid(Balloon), Moves::Walks},
    {R::Tiger, "Prefab/Tiger", typeid(Balloon), Moves::Walks},
    {R::Leopard, "Prefab/Leopard", typeid(Balloon), Moves::Walks},
    {R::Ghost, "Prefab/Ghost", typeid(Balloon), Moves::Walks},
    {R::Coin, "Prefab/Coin", typeid(Balloon), Moves::Walks},
    {R::Bomber_Normal, "Prefab/BomberNormal", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Normal2, "Prefab/BomberNormal2", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Normal3, "Prefab/BomberNormal3", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Explode, "Prefab/BomberExplode", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Explode2, "Prefab/BomberExplode2", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Explode3, "Prefab/BomberExplode3", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Target, "Prefab/BomberThrowTarget", typeid(BomberThrowTarget), Moves::Walks},
    {R::Bomber_Target2, "Prefab/BomberThrowTarget2", typeid(BomberThrowTarget), Moves::Walks},
    {R::Bomber_Target5, "Prefab/BomberThrowTarget5", typeid(BomberThrowTarget), Moves::Walks},
    {R::Bomber_Throw3, "Prefab/BomberThrow3", typeid(BomberThrow3), Moves::Walks},
    {R::Bomber_Throw3B, "Prefab/BomberThrow3B", typeid(BomberThrow3), Moves::Walks},
    {R::Bomber_Throw3X, "Prefab/BomberThrow3X", typeid(BomberThrow3), Moves::Walks},
    {R::Bomber_Throw1, "Prefab/BomberThrow1", typeid(BomberThrow1), Moves::Walks},
    {R::Bomber_Throw1B, "Prefab/BomberThrow1B", typeid(BomberThrow1), Moves::Walks},
    {R::Bomber_Throw1X, "Prefab/BomberThrow1X", typeid(BomberThrow1), Moves::Walks},
    {R::Bomber_Sly, "Prefab/BomberSly", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Sudden, "Prefab/BomberSudden", typeid(BomberMan), Moves::Walks},
    {R::Bomber_Sudden2, "Prefab/BomberSudden2", typeid(BomberMan), Moves::Walks},
    {R::Invisible_Balloon, "Prefab/InvisibleBalloon", typeid(Balloon), Moves::Walks},
    {R::Invisible_Tiger, "Prefab/InvisibleTiger", typeid(Balloon), Moves::Walks},
    {R::Invisible_Leopard, "Prefab/InvisibleLeopard", typeid(Balloon), Moves::Walks},
    {R::Invisible_Ghost, "Prefab/InvisibleGhost", typeid(Balloon), Moves::Walks},
    {R::Invisible_Coin, "Prefab/InvisibleCoin", typeid(Balloon), Moves::Walks},
    {R::Invisible_BomberNormal, "Prefab/InvisibleBomberNormal", typeid(BomberMan), Moves::Walks},
    {R::Invisible_BomberExplode, "Prefab/InvisibleBomberExplode", typeid(BomberMan), Moves::Walks},
    {R::Invisible_BomberTarget, "Prefab/InvisibleBomberThrowTarget", typeid(BomberThrowTarget), Moves::Walks},
    {R::Invisible_BomberThrow1, "Prefab/InvisibleBomberThrow1", typeid(BomberThrow1), Moves::Walks},
    {R::Invisible_BomberThrow3, "Prefab/InvisibleBomberThrow3", typeid(BomberThrow3), Moves::Walks},
    {R::Machine_Explode, "Prefab/MachineExplode", typeid(MachineExplode), Moves::Turns},
    {R::Machine_Ray_Explode, "Prefab/MachineRayExplode", typeid(MachineRayExplode), Moves::Turns},
    {R::Machine_Ray_Explode_R1, "Prefab/MachineRayExplodeRot1", typeid(MachineRayExplodeRot), Moves::Turns},
    {R::Machine_Ray_Explode_R2, "Prefab/MachineRayExplodeRot2", typeid(MachineRayExplodeRot), Moves::Turns},
    {R::Machine_Ray_Explode_RR, "Prefab/MachineRayExplodeRotR", typeid(MachineRayExplodeRot), Moves::Turns},
    {R::Machine_Extend_Fire, "Prefab/MachineExtendFire", typeid(MachineExtendFire), Moves::Turns},
    {R::Machine_Turn_Fire, "Prefab/MachineTurnFire", typeid(MachineTurnFire), Moves::Turns},
    {R::Machine_Rebound_Fire, "Prefab/MachineReboundFire", typeid(MachineReboundFire), Moves::Turns},
    {R::Maker_BomberNormal, "Prefab/MakerBomberNormal", typeid(MakerBomber), Moves::Stands},
    {R::Maker_BomberExplode, "Prefab/MakerBomberExplode", typeid(MakerBomber), Moves::Stands},
    {R::Maker_BomberTarget, "Prefab/MakerBomberTarget", typeid(MakerBomber), Moves::Stands},
    {R::Maker_BomberThrow1, "Prefab/MakerBomberThrow1", typeid(MakerBomber), Moves::Stands},
    {R::Maker_BomberThrow3, "Prefab/MakerBomberThrow3", typeid(MakerBomber), Moves::Stands},
    {R::Maker_BomberSudden, "Prefab/MakerBomberSudden", typeid(MakerBomber), Moves::Stands},
    {R::Maker_Random, "Prefab/MakerRandom", typeid(MakerBomber), Moves::Stands},
    {R::Editor_Role, "Prefab/EditorRole", typeid(Role), Moves::Edits},
};

// Every renderer names a primitive and a material that exist.
void ExpectDrawable(const SceneObject& go) {
    // An object without renderers passes this loop unchecked, which is why the caller counts the
    // renderers separately. The material path is printed on failure to show which name did not
    // resolve.
    for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>(true)) {
        SCOPED_TRACE(r->gameObject().name());
        EXPECT_NE(r->resolvedMesh(), nullptr);
        EXPECT_NE(r->sharedMaterial(), nullptr) << r->materialPath();
    }
}

// Looks for the components a way of moving needs. The checks are EXPECTs, so one wrong component
// does not hide the others, and the caller's trace tells which kind was at fault.
void ExpectMovement(const Role& role, Moves moves) {
    const SceneObject& go = role.gameObject();
    switch (moves) {
        case Moves::Walks:
            EXPECT_NE(go.GetComponent<NormalMove>(), nullptr);
            EXPECT_GT(role.moveSpeed(), 0);
            EXPECT_NE(go.GetComponent<BehaviourSlot>(), nullptr)
                << "computer-steered kinds name their behaviour";
            {
                // A footprint that stops the role at a wall close to its cell's centre.
                const Vector3 size = role.sizeGO();
                // Half the diagonal of the footprint is the radius of the circle around it, and it
                // must stay below half a cell. A square of 0.7 gives about 0.495 and passes; one
                // of 0.72 gives about 0.509 and fails.
                EXPECT_LT(std::sqrt(size.x * size.x + size.z * size.z) / 2, 0.5f);
            }
            break;
        case Moves::Turns:
            EXPECT_NE(go.GetComponent<Move4Direction>(), nullptr) << "machines turn to face their fire";
            break;
        case Moves::Edits:
            EXPECT_NE(go.GetComponent<EditorRoleMove>(), nullptr);
            break;
        case Moves::Stands:
            // Asks for AbstractMove rather than for one of the movers named in the other cases, as
            // a standing kind must have no movement at all.
            EXPECT_EQ(go.GetComponent<AbstractMove>(), nullptr);
            break;
    }
}

// Builds all kinds in one world without removing any, so each role needs a guid and a cell of its
// own. One log capture spans the whole run.
TEST_F(Factory, EveryKindLoadsItsTemplateAndYieldsItsClass) {
    LogCapture log;
    int i = 0;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(EnumName(k.type));
        EXPECT_EQ(RoleFactory::Instance().GetTemplatePath(k.type), k.path);
        // Ten kinds to a row, matching the map's width of 10: the kind at index 23 stands at (3,
        // 2). The fifty rows end at (9, 4), inside the 7 rows of the map. The cell is computed
        // before i is advanced in the next line.
        const Vector2 cell(static_cast<float>(i % 10), static_cast<float>(i / 10));
        const std::string guid = "role" + std::to_string(i++);
        Role* role = RoleFactory::Instance().CreateRole(k.type, guid, cell, TEAM::NEUTRAL, true);
        // The lines below dereference the role, so a refusal has to end the test here; the kinds
        // after it are then not tried.
        ASSERT_NE(role, nullptr);
        // Dereferencing inside typeid gives the class of the object itself, not Role, the type of
        // the pointer.
        EXPECT_EQ(std::type_index(typeid(*role)), k.roleClass);
        EXPECT_EQ(role->roleType(), k.type);
        EXPECT_EQ(role->guid(), guid);
        EXPECT_EQ(role->posGrid(), cell);
        // The factory must have registered the role itself, since nothing in this test adds it to
        // the manager.
        EXPECT_EQ(RoleMgr::Instance().GetRole(guid), role);
        EXPECT_EQ(role->transform().parent(), &controller->transform());
        ExpectMovement(*role, k.moves);
        EXPECT_NE(role->GetComponent<BoxCollider>(), nullptr);
        // The editor's role is exempt from having an animator and a built-up model. Every other
        // kind needs at least four renderers.
        if (k.type != R::Editor_Role) {
            EXPECT_NE(role->animator(), nullptr);
            EXPECT_GT(role->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 3u);
        }
        ExpectDrawable(role->gameObject());
    }
    // Counted after the loop, so an error logged while making any of the kinds fails the test. The
    // emptiness check keeps front() from being called on an empty list.
    EXPECT_EQ(log.Count(LogType::Error), 0u) << (log.lines().empty() ? "" : log.lines().front().message);
}

// The last argument of CreateRole decides the naming: true gives the template name with a number,
// false leaves the template name as it is.
TEST_F(Factory, EnemiesAreNumberedByKindAndPlayersKeepTheTemplateName) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(RoleFactory::Instance()
                            .CreateRole(R::Ghost, "ghost" + std::to_string(i), {1, 1}, TEAM::NEUTRAL, true)
                            ->gameObject()
                            .name());
    // Numbers start at 0 and rise with each ghost, although all three share a cell. The tiger made
    // next starts at 0 again, which shows that the count is kept for each kind and not for all
    // enemies together.
    EXPECT_EQ(names, (std::vector<std::string>{"Ghost_0", "Ghost_1", "Ghost_2"}));
    EXPECT_EQ(RoleFactory::Instance()
                  .CreateRole(R::Tiger, "tiger", {2, 1}, TEAM::NEUTRAL, true)
                  ->gameObject()
                  .name(),
              "Tiger_0");

    Role* hero = RoleFactory::Instance().CreateRole(R::Bomber_Normal, "hero", {3, 4}, TEAM::TEAM1, false);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->gameObject().name(), "BomberNormal");
    EXPECT_EQ(hero->team(), TEAM::TEAM1);
    // The role must stand where its grid cell maps to in the world, not merely remember the cell.
    EXPECT_EQ(hero->transform().position(), MapUtility::Grid2World({3, 4}));
}

TEST_F(Factory, ObstaclesJoinTheMapViewAndBombsAskForWalls) {
    Role* machine =
        RoleFactory::Instance().CreateRole(R::Machine_Ray_Explode, "machine", {5, 2}, TEAM::NEUTRAL, true);
    Role* maker = RoleFactory::Instance().CreateRole(R::Maker_Random, "maker", {7, 2}, TEAM::NEUTRAL, true);
    ASSERT_TRUE(machine && maker);
    EXPECT_EQ(RoleMgr::Instance().GetRole("machine"), machine);
    // Machines and makers must block their cells in the map view. The balloon below is the
    // counterpart: it is made the same way, yet its cell must stay free.
    EXPECT_TRUE(map->HasBlockObject({5, 2}));
    EXPECT_TRUE(map->HasBlockObject({7, 2}));
    Role* balloon = RoleFactory::Instance().CreateRole(R::Balloon, "balloon", {1, 5}, TEAM::NEUTRAL, true);
    ASSERT_TRUE(balloon);
    EXPECT_FALSE(map->HasBlockObject({1, 5}));

    // A map-placed bomb: no owner, length 1, and the controller's wall request.
    map->CreateMapItem({3, 4}, MAP_ITEM::WALL);
    // The cast gives null both for a refused role and for one of another class, so the single
    // assertion after it covers both. The wall at (3, 4) is put down first and lies next to the
    // bomb at (3, 3), within its length of 1.
    auto* bomb =
        dynamic_cast<Bomb*>(RoleFactory::Instance().CreateRole(R::Bomb, "bomb", {3, 3}, TEAM::NEUTRAL, true));
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->guidOwner(), "");
    EXPECT_EQ(bomb->explodeLength(), 1);
    bomb->OnDead();
    // Compares the whole list, so a second request, or one for a cell without a wall, would fail
    // as well.
    EXPECT_EQ(walls, (WallRequests{{{3, 4}, MAP_ITEM::WALL}}));

    auto* bomber = dynamic_cast<BomberMan*>(
        RoleFactory::Instance().CreateRole(R::Bomber_Sly, "sly", {8, 5}, TEAM::NEUTRAL, true));
    // The factory has to set the handler on computer-steered bombers too. It is checked before the
    // call because an unset handler cannot be called.
    ASSERT_TRUE(bomber && bomber->onDestroyMapItem);
    bomber->onDestroyMapItem({6, 6}, MAP_ITEM::WALL2);
    // Only the newest entry is compared, as the list still holds the request of the bomb above.
    EXPECT_EQ(walls.back(), std::make_pair(Vector2(6, 6), MAP_ITEM::WALL2));
}

// Each refusal must return null and leave nothing half made. The empty guid must also be reported
// as an error.
TEST_F(Factory, RefusesWhatItCannotMake) {
    LogCapture log;
    EXPECT_EQ(RoleFactory::Instance().CreateRole(R::Balloon, "", {1, 1}, TEAM::NEUTRAL, true), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "EnemyFactory.CreateEnemy error: guid is null."));
    EXPECT_EQ(RoleFactory::Instance().CreateRole(R::NONE, "none", {1, 1}, TEAM::NEUTRAL, true), nullptr);

    // The factory was bound to this object and must notice that it is gone. The fixture's pointer
    // is dangling from here on, so it must not be used again in this test.
    DestroyImmediate(controller);
    EXPECT_EQ(RoleFactory::Instance().CreateRole(R::Balloon, "late", {1, 1}, TEAM::NEUTRAL, true), nullptr);
    EXPECT_EQ(RoleMgr::Instance().GetRole("late"), nullptr);
    // Looks for balloons in the whole scene, which also catches one left over from the refused
    // empty guid at the top.
    EXPECT_TRUE(world.engine().FindObjectsOfType<Balloon>().empty());
}

// A base class rather than a member, because bases are built in the order they are listed and
// before all members. The folder thus exists when Factory's constructor receives its path, and it
// outlives the world that reads from it.
struct OwnAssets {
    test::TempDir assets;
};

// Assets of its own, so that a template file can go away between two roles.
class FactoryOwnAssets : protected OwnAssets, public Factory {
protected:
    FactoryOwnAssets() : Factory(assets.path()) {}
    // Takes the path as the factory names it, without the extension, and replaces a file already
    // there. The stream is a temporary, so the file is written out and closed by the end of the
    // statement, before a test asks for the role.
    void Write(const std::string& path, const std::string& json) const {
        std::filesystem::create_directories(std::filesystem::path(assets.path() + "/" + path).parent_path());
        std::ofstream(assets.path() + "/" + path + ".json") << json;
    }
};

TEST_F(FactoryOwnAssets, LoadsEachTemplateOnceAndKeepsItForLaterRoles) {
    // The ghost's template carries a Balloon, which is a role; the tiger's has only a renderer and
    // serves the failing case further down.
    Write("Prefab/Ghost", R"({"name": "Ghost", "components": [{"type": "Balloon", "m_roleType": 53}]})");
    Write("Prefab/Tiger", R"({"name": "Tiger", "components": [{"type": "MeshRenderer"}]})");
    ASSERT_TRUE(RoleFactory::Instance().CreateRole(R::Ghost, "g1", {1, 1}, TEAM::NEUTRAL, true));
    // With the file deleted and the resource cache emptied, the second ghost can come only from
    // what the factory itself has kept. Leaving out either step would let the test pass for
    // another reason.
    std::filesystem::remove(assets.path() + "/Prefab/Ghost.json");
    Resources::ClearCache();
    EXPECT_TRUE(RoleFactory::Instance().CreateRole(R::Ghost, "g2", {1, 1}, TEAM::NEUTRAL, true));

    // A template without a role leaves nothing behind.
    LogCapture log;
    // Counted after both ghosts were made, so the comparison sees only what the failed tiger might
    // leave under the controller.
    const size_t children = controller->transform().childCount();
    EXPECT_EQ(RoleFactory::Instance().CreateRole(R::Tiger, "t1", {2, 2}, TEAM::NEUTRAL, true), nullptr);
    EXPECT_EQ(controller->transform().childCount(), children);
    EXPECT_TRUE(log.Contains(LogType::Error, "has no role"));
    // No file was ever written for this kind, so a missing template must give null as well.
    EXPECT_EQ(RoleFactory::Instance().CreateRole(R::Leopard, "l1", {2, 2}, TEAM::NEUTRAL, true), nullptr);
}

}  // namespace
}  // namespace bg
