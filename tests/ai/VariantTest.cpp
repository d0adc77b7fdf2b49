#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "AiWorld.h"
#include "ai/rolebehavior/ActionBomberThrow.h"
#include "ai/rolebehavior/ActionSlyBomber.h"
#include "engine/Random.h"

namespace bg {
namespace {

using test::AiWorld;

// Every role template that names a behaviour variant gets that class from its behaviour slot.
TEST(Variants, EveryTemplateGetsItsNamedVariant) {
    AiWorld world;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BLASTGRID_DEFAULT_ASSETS "/Prefab")) {
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.contains("components")) continue;
        for (const auto& c : json["components"]) {
            if (c.value("type", "") != "BehaviourSlot" || !c.contains("m_behaviour")) continue;
            const std::string variant = c["m_behaviour"];
            const std::string path = "Prefab/" + entry.path().stem().string();
            test::LogCapture log;
            Role* role = world.SpawnAsset(path, {4, 3}, "r" + std::to_string(checked));
            ASSERT_TRUE(role) << path;
            const ActionBase* behaviour = role->GetComponent<ActionBase>();
            ASSERT_TRUE(behaviour) << path << " names " << variant;
            const ComponentType* type = ComponentRegistry::Instance().Find(variant);
            ASSERT_TRUE(type && type->create) << variant;
            const auto expected = type->create();
            EXPECT_EQ(typeid(*expected), typeid(*behaviour)) << path;
            EXPECT_TRUE(role->GetComponent<AutoFindPath>()) << path;
            EXPECT_EQ(log.Count(LogType::Error), 0u) << path;
            Destroy(&role->gameObject());
            world.world.StepFrames(1);
            ++checked;
        }
    }
    EXPECT_GE(checked, 25);
}

// A corridor along row 3 from x = 1 to x = 7, stones elsewhere; the bomber starts at its left end,
// so its only way is RIGHT.
class CorridorBomber : public ::testing::Test {
protected:
    void Start(const std::string& variant, const std::string& fields) {
        std::vector<Vector2> open;
        for (int x = 1; x <= 7; ++x)
            open.push_back({static_cast<float>(x), 3});
        world.CarveCorridor(open);
        bombs = &world.inbox.Capture<MsgSetBomb>(MsgDefine::SetBomb);
        bomber = world.SpawnBehaving<BomberMan>("BomberMan", variant, fields, {1, 3});
        ASSERT_TRUE(bomber);
    }
    void ReplaceWithWall(const Vector2& cell) {
        world.map->DelMapItem(cell, MAP_ITEM::STONE);
        world.map->CreateMapItem(cell, MAP_ITEM::WALL);
    }

    AiWorld world;
    const std::vector<MsgSetBomb>* bombs = nullptr;
    BomberMan* bomber = nullptr;
};

TEST_F(CorridorBomber, WallBombSkipsTheWallBehind) {
    Start("ActionBomber", R"({"m_proBombWall": 100, "m_proSetBombIgnoreWall": 0, "m_proChangeDir": 0})");
    ReplaceWithWall({4, 4});  // above (4, 3)
    // 2 units a second from x = 1.5: cell 2's centre at 0.5 s, cell 3's at 1 s, cell 4's at 1.5 s.
    world.world.Step(1.2);
    EXPECT_TRUE(bombs->empty());
    // A wall appears right behind the bomber once it has left (3, 3): ignored at (4, 3)'s centre,
    // where the wall above is bombed.
    world.map->CreateMapItem({3, 3}, MAP_ITEM::WALL);
    world.world.Step(0.4);
    ASSERT_EQ(bombs->size(), 1u);
    EXPECT_EQ((*bombs)[0].posGrid, Vector2(4, 3));
    world.map->DelMapItem({4, 4}, MAP_ITEM::WALL);
    world.world.Step(0.5);  // (5, 3): only the wall far behind
    EXPECT_EQ(bombs->size(), 1u);
}

TEST_F(CorridorBomber, ExplodeBomberFreezesAfterEachBomb) {
    Start("ActionBomberExplode",
          R"({"m_proBombWall": 0, "m_proSetBombIgnoreWall": 100, "m_proChangeDir": 0})");
    world.world.Step(0.55);  // past cell 2's centre
    ASSERT_EQ(bombs->size(), 1u);
    ASSERT_FALSE(world.moves.empty());
    EXPECT_EQ(world.moves.back().dierction, DIR::NONE);
    const size_t movesAtBomb = world.moves.size();
    world.world.Step(0.7);
    EXPECT_EQ(world.moves.size(), movesAtBomb) << "frozen";
    EXPECT_FALSE(bomber->isMoving());
    world.world.Step(0.2);
    ASSERT_GT(world.moves.size(), movesAtBomb);
    EXPECT_NE(world.moves.back().dierction, DIR::NONE);
}

// The throw targets on row 3 of an open map, from (1, 3) heading RIGHT with range 4.
TEST(Variants, ThrowOneBombOverObstacles) {
    struct Case {
        const char* name;
        std::vector<Vector2> stones;
        Vector2 target;
    };
    const std::vector<Case> cases = {
        {"over a stone", {{3, 3}}, {5, 3}},
        {"first free from the far end", {{5, 3}, {4, 3}, {3, 3}}, {2, 3}},
        {"own cell last", {{5, 3}, {4, 3}, {3, 3}, {2, 3}}, {1, 3}},
    };
    for (const Case& c : cases) {
        AiWorld world;
        for (const Vector2& s : c.stones)
            world.map->CreateMapItem(s, MAP_ITEM::STONE);
        auto* role = world.SpawnBehaving<BomberThrow1>("BomberThrow1", "ActionBomberThrow1",
                                                       R"({"m_throwGridDstn": 4})", {1, 3}, c.name);
        ASSERT_TRUE(role);
        role->OnMove(DIR::RIGHT);
        const auto target = role->GetComponent<ActionBomberThrow1>()->FindThrowTarget();
        ASSERT_TRUE(target) << c.name;
        EXPECT_EQ(*target, c.target) << c.name;
    }
}

TEST(Variants, ThrowThreeBombsAheadThenRightThenLeft) {
    AiWorld world;
    auto* role = world.SpawnBehaving<BomberThrow3>("BomberThrow3", "ActionBomberThrow3",
                                                   R"({"m_throwGridDstn": 4})", {4, 1});
    ASSERT_TRUE(role);
    role->OnMove(DIR::UP);
    auto* behaviour = role->GetComponent<ActionBomberThrow3>();
    EXPECT_EQ(behaviour->FindThrowTargets(), (std::vector<Vector2>{{4, 5}, {6, 5}, {2, 5}}));
    // A stone on the right-hand side cell drops it; a stone ahead moves the row nearer.
    world.map->CreateMapItem({4, 5}, MAP_ITEM::STONE);
    world.map->CreateMapItem({6, 4}, MAP_ITEM::STONE);
    EXPECT_EQ(behaviour->FindThrowTargets(), (std::vector<Vector2>{{4, 4}, {2, 4}}));
}

TEST(Variants, TargetThrowerStopsFacesAndThrowsAtWhereTheEnemyStood) {
    AiWorld world;
    const auto& throws = world.inbox.Capture<MsgSetBomb>(MsgDefine::ThrowBomb);
    const auto& faces = world.inbox.Capture<MsgFaceToPos>(MsgDefine::FaceToPos);
    // The enemy three cells up the corridor from where the thrower reaches its first cell centre.
    world.CarveCorridor({{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
    Role* hero = world.Spawn(test::RoleWorld::Kind("Role", ""), {2, 4}, "hero", TEAM::TEAM1);
    ASSERT_TRUE(hero);
    auto* role = world.SpawnBehaving<BomberThrowTarget>(
        "BomberThrowTarget", "ActionThrowTarget", R"({"m_throwGridDstn": 4, "m_proChangeDir": 0})", {1, 1});
    ASSERT_TRUE(role);
    world.world.Step(0.55);  // (2, 1)'s centre reached at 0.5 s
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].posGrid, Vector2(2, 4));
    EXPECT_EQ(world.moves.back().dierction, DIR::NONE);
    hero->SetPosition(MapUtility::Grid2World({2, 3}));  // the hero moves on; the throw does not follow
    EXPECT_TRUE(throws.empty());
    world.world.Step(0.15);
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_EQ(throws[0].posGrid, Vector2(2, 4));
    EXPECT_TRUE(role->GetComponent<ActionThrowTarget>()->isThrowing());
    // One throw per second and a little: the recovery holds the next one back.
    world.world.Step(0.95);
    EXPECT_EQ(throws.size(), 1u);
}

// On a 15 x 11 map a sly bomber near the left edge flees along +x before straight away.
TEST(Variants, SlyBomberLeavesTheEdgeFirst) {
    struct Case {
        const char* name;
        std::vector<Vector2> stones;
        std::optional<Vector2> foothold;
    };
    const std::vector<Case> cases = {
        {"open", {}, Vector2(5, 5)},
        {"nearest free before it", {{5, 5}}, Vector2(4, 5)},
        // The edge way is shut: straight away from the player (down and to the left), where the
        // furthest cell that fits is a diagonal's side cell at distance 2.
        {"edge shut", {{2, 5}, {3, 5}, {4, 5}, {5, 5}}, Vector2(0, 3)},
    };
    for (const Case& c : cases) {
        AiWorld world({15, 11});
        for (const Vector2& s : c.stones)
            world.map->CreateMapItem(s, MAP_ITEM::STONE);
        ASSERT_TRUE(world.Spawn(test::RoleWorld::Kind("Role", ""), {2, 6}, std::string("hero") + c.name,
                                TEAM::TEAM1));
        auto* role = world.SpawnBehaving<BomberMan>(
            "BomberMan", "ActionSlyBomber", R"({"m_enableAvoidPlayer": true, "m_searchPlayerDstn": 5})",
            {1, 5}, c.name);
        ASSERT_TRUE(role);
        EXPECT_EQ(role->GetComponent<ActionSlyBomber>()->FindFoothold(), c.foothold) << c.name;
    }
}

}  // namespace
}  // namespace bg
