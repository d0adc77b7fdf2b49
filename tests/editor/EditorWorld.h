#pragma once
// A headless editor: the game's dialog templates under a main canvas of a 1920 x 1080 screen, the map
// view, the game controller the role factory builds under, a main camera, and pointer input that taps
// cells of the map through the camera's physics ray caster.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "UiInput.h"
#include "editor/MapEditor.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetRef.h"
#include "move/MapUtility.h"
#include "ui/DlgBase.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg::test {

class EditorWorld : public ::testing::Test {
protected:
    EditorWorld() {
        Screen::SetSize(1920, 1080);
        Canvas::Create("MainCanvas");
        map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        Game::Instance();
        follow = CameraFollow::OfMainCamera();
        editor = MapEditor::Instance();
    }

    // A new map being edited, the camera high over its centre so that every cell is in view between
    // the editor's panels.
    void EditNewMap(Vector2 size = {9, 7}) {
        editor->CreateNewMap(size, GROUND_TYPE::TYPE1, true);
        LookAtMap();
    }
    void LookAtMap() {
        follow->SetTarget(nullptr);
        follow->SetFollowInfo(80, 14);
        follow->SetTargetPos(map->GetMapCenterPos() + Vector3(1.5f, 0, -0.5f));
        follow->UpdateCameraPos(true);
        world.StepFrames(2);
    }

    // Where a point of the world shows on the screen.
    static Vector2 ScreenOf(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Vector2 ScreenOfCell(const Vector2& cell) {
        return ScreenOf(MapUtility::Grid2World(cell) + Vector3(0.2f, 0, 0.2f));
    }
    void TapCell(const Vector2& cell) { input.Click(ScreenOfCell(cell)); }
    void Create(CREATE_TYPE type, const Vector2& cell) {
        editor->setOperationType(OPERATION_TYPE::CREATE);
        editor->setCreateType(type);
        TapCell(cell);
    }

    // The widget at that path in the dialog.
    template <typename T>
    static T* Widget(DlgBase* dlg, const std::string& path) {
        SceneObject* go = dlg ? FindWidget(dlg->gameObject(), path) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A point of a widget's rectangle, (0, 0) its lower-left corner and (1, 1) its upper-right one.
    static Vector2 PointOf(DlgBase* dlg, const std::string& path, Vector2 at = {0.5f, 0.5f}) {
        const auto* rect = Widget<RectTransform>(dlg, path);
        EXPECT_NE(rect, nullptr) << path;
        if (!rect) return {};
        const auto corners = RectTransformUtility::ScreenCorners(*rect);
        return corners[0] + Vector2::Scale(corners[2] - corners[0], at);
    }
    static bool Shown(DlgBase* dlg, const std::string& path) {
        SceneObject* go = dlg ? FindWidget(dlg->gameObject(), path) : nullptr;
        return go && go->activeInHierarchy();
    }

    MapData& record() { return *editor->mapData(); }
    // The map view shows exactly what the record holds.
    void ExpectViewShowsRecord() {
        ASSERT_EQ(map->mapData().get(), editor->mapData().get());
        size_t blocks = 0, items = 0;
        for (MapItem* item : map->AllBlockItem()) {
            if (item->gameObject().pendingDestroy()) continue;
            ++blocks;
            auto it = record().dictBlock.find(item->posGrid());
            ASSERT_NE(it, record().dictBlock.end()) << item->posGrid();
            EXPECT_EQ(it->second, item->ItemType());
        }
        for (MapItem* item : map->AllHideItem()) {
            if (item->gameObject().pendingDestroy()) continue;
            ++items;
            auto it = record().dictHideItem.find(item->posGrid());
            ASSERT_NE(it, record().dictHideItem.end()) << item->posGrid();
            EXPECT_EQ(it->second, item->ItemType());
        }
        EXPECT_EQ(blocks, record().dictBlock.size());
        EXPECT_EQ(items, record().dictHideItem.size());
        for (const auto& [guid, role] : record().dictRole) {
            const Role* shown = RoleMgr::Instance().GetRole(guid);
            ASSERT_NE(shown, nullptr) << guid;
            EXPECT_EQ(shown->roleType(), role.roleType);
        }
    }

    TestWorld world;
    UiInput input{world};
    MapLayer* map = nullptr;
    CameraFollow* follow = nullptr;
    MapEditor* editor = nullptr;
};

}  // namespace bg::test
