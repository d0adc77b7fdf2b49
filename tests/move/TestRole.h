#pragma once
// A stand-in for the client world's role: alive or dead, a size, item-based ignore flags, and the
// map view's blocking rule with those flags.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "TestWorld.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "map/GridPos.h"
#include "move/IBlockMap.h"
#include "move/IObject.h"
#include "move/IRole.h"
#include "move/MapUtility.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"

namespace bg::test {

class TestRole : public Component, public IRole, public IObject, public IBlockMap {
public:
    bool alive = true;
    int32_t ignore = 0;
    Vector3 size{0.8f, 0.8f, 0.8f};

    bool isAlive() const override { return alive; }
    Vector2 posGrid() const override { return MapUtility::World2Grid(transform().position(), Vector2::zero); }
    Vector3 sizeGO() const override { return size; }
    bool IsGridBlocked(const Vector2& cell) const override {
        return MapLayer::Instance()->IsGridBlocked(cell, ignore);
    }
    bool IsPosBlocked(const Vector3& posWorld) const override {
        return IsGridBlocked(MapUtility::World2Grid(posWorld, Vector2::zero));
    }
};

// A machine standing on the map as an obstacle.
class TestBlocker : public Component {
public:
    bool isBlockObject() const { return true; }
    std::string guid() const { return "blocker"; }
};

// A map view of `width` x `height` free cells, with bombs wherever `bombs` says. Its stones, walls and
// items are bare cell markers from tests/data/move.
class MoveWorld {
public:
    MoveWorld(int width = 7, int height = 5) : world(BLASTGRID_TEST_DATA "/move") {
        map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        map->OnInitCustomMap({static_cast<float>(width), static_cast<float>(height)}, GROUND_TYPE::TYPE1);
        map->SetBombQuery([this](const Vector2& cell) { return bombs.contains(cell); });
    }

    // A role of `MoveT` standing on the centre of `cell`.
    template <typename MoveT>
    MoveT* Spawn(const Vector2& cell, TestRole** role = nullptr) {
        SceneObject* go = SceneObject::Create("Role");
        go->transform().setPosition(MapUtility::Grid2World(cell));
        go->AddComponent<Rigidbody>();
        TestRole* r = go->AddComponent<TestRole>();
        if (role) *role = r;
        return go->AddComponent<MoveT>();
    }

    void Put(const Vector2& cell, MAP_ITEM item) { map->CreateMapItem(cell, item); }
    void PutBlocker(const Vector2& cell) {
        map->AddBlockObject(cell, SceneObject::Create("Machine")->AddComponent<TestBlocker>());
    }

    TestWorld world;
    MapLayer* map = nullptr;
    std::unordered_set<Vector2, GridPosHash, GridPosEqual> bombs;
};

}  // namespace bg::test
