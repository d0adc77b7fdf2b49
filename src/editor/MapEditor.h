#pragma once
// The map editor: builds a map record on the client's own map view and role registry. An invisible
// editor role walks the map (the camera follows it); taps and clicks on the ground and on placed
// objects select, create or delete by the current operation, dragging paints or erases over several
// cells. The record and the view change together (the view shows the very record being edited), and
// every change is a step that can be undone and redone. Saving writes the record as a custom map.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "editor/EditHistory.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "map/MapData.h"
#include "map/MapEnums.h"
#include "progress/RoleAttributeMgr.h"
#include "world/Role.h"

namespace bg {

// clang-format off
// What the create operation places: the two plain blocks, the nine items of a map and every role
// kind a map may hold, with their MAP_ITEM and ROLE_TYPE values. Below 20 a block, 20 to 39 an item,
// 40 and above a role.
#define BG_CREATE_TYPE(X)                                                          \
    X(STONE, 0) X(WALL, 10)                                                       \
    X(ITEM_BOMB, 20) X(ITEM_BOMB_LEN, 21) X(ITEM_SHOE, 22) X(ITEM_PASS_WALL, 23)  \
    X(ITEM_PASS_BOMB, 24) X(ITEM_PASS_STONE, 25) X(ITEM_IGNORE_FRIEND_DAMAGE, 26) \
    X(ITEM_INVINCIBLE_SHORT_TIME, 27) X(ITEM_GOLD, 28)                            \
    BG_MAP_ROLE_KINDS(X)
BG_DEFINE_ENUM(CREATE_TYPE, BG_CREATE_TYPE)

#define BG_OPERATION_TYPE(X) X(SELECT, 0) X(CREATE, 1) X(DELETE, 2)
BG_DEFINE_ENUM(OPERATION_TYPE, BG_OPERATION_TYPE)
// clang-format on

constexpr bool IsRoleCreateType(CREATE_TYPE type) {
    return static_cast<int32_t>(type) >= 40;
}
constexpr bool IsBlockCreateType(CREATE_TYPE type) {
    return static_cast<int32_t>(type) < 20;
}

// What a save did: written or not, why not, and what the saved map lacks to play well.
struct MapSaveResult {
    bool saved = false;
    std::string error;
    std::vector<std::string> warnings;
};

class MapEditor : public SceneSingleton<MapEditor> {
public:
    // The selection marker stands this far above the selected role.
    static constexpr float SELECTOR_HEIGHT = 1.2f;
    // Steps kept for undo; older ones are forgotten.
    static constexpr size_t MAX_UNDO_STEPS = 200;
    // World units of camera distance per notch of the mouse wheel.
    static constexpr float WHEEL_ZOOM_STEP = 1;

    CREATE_TYPE createType() const { return m_createType; }
    void setCreateType(CREATE_TYPE type) { m_createType = type; }
    OPERATION_TYPE operationType() const { return m_operationType; }
    void setOperationType(OPERATION_TYPE type) { m_operationType = type; }
    const std::string& mapName() const { return m_strMapWillSave; }
    void setMapName(std::string name) { m_strMapWillSave = std::move(name); }
    // The record's play time; 0 without a record. Setting it is a step; without a record it does nothing.
    int mapPlayTime() const { return m_mapData ? m_mapData->playTime : 0; }
    void setMapPlayTime(int playTime);
    bool isMapLoaded() const { return m_bMapLoaded; }
    bool isEditing() const { return m_bEditing; }
    Role* selectedRole() const { return m_selectedRole.get(); }
    // The record being edited, the one the map view shows.
    const std::shared_ptr<MapData>& mapData() const { return m_mapData; }
    const std::string& editorRoleId() const { return m_guidRole; }
    SceneObject* selector() const { return m_goSelector.get(); }
    // Changed since it was loaded or last saved.
    bool isMapChanged() const { return m_history.IsChanged(); }
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }

    // Every select tap: the attribute ranges of the selected role's kind, none for no role or a kind
    // without attributes.
    Event<std::optional<RoleAttributeConfig>> onSelectRoleEvent;
    // The record changed (an edit, an undo or redo, a save, another map).
    Event<> onMapChanged;

    // Loading; each starts with an empty history.
    void CreateNewMap(const Vector2& mapSize, GROUND_TYPE groundType, bool bStartEdit);
    // A copy of the stage's record, so that edits never reach the campaign unless saved as a custom map.
    void LoadStageMap(int nStage, bool bStartEdit);
    void LoadCustomMap(const std::string& mapName, bool bStartEdit);
    void StartEdit();
    // Writes the record under mapName(); nothing (and not saved) without a name or a record.
    MapSaveResult SaveMap();
    void ExitEditor();
    void UnloadMap();

    // The selected role's record, none without a selection or a record.
    const RoleData* GetSelectRoleData() const;
    // nAttrIndex 0, 1, 2: data1, data2, data3. A step, or part of the open group.
    void UpdateSelectRoleAttribute(int nAttrIndex, float nData);

    // Changes made between the two are one step (a drag, a slider held); nested groups join the outer one.
    void BeginEditGroup() { m_history.BeginGroup(); }
    void EndEditGroup();
    bool Undo();
    bool Redo();

    // Pointer hooks of the ground and of every placed object.
    void OnClickObject(const PointerEventData& eventData);
    // A drag paints (create) or erases (delete) every cell the pointer crosses until it lets go; the
    // stroke is one step.
    void OnBeginDragObject(const PointerEventData& eventData);
    void OnCreateObject(const PointerEventData& eventData);
    void OnSelectObject(SceneObject* objSelect);
    void OnDeleteObject(SceneObject* objDelete);
    // Game-pad hooks.
    void OnDirectionDown(Vector2 direction);
    void OnDirectionUp(Vector2 direction);

    // The placement rules at one cell, for taps and drags alike: the created kind goes there unless
    // the cell is off the map or its layer is taken. True when something was placed.
    bool CreateAt(const Vector2& posGrid);

    // Problems of a record that would stop it from playing well (no start cell, a walled-in start),
    // each a sentence; structural problems of the map tool are not among them.
    static std::vector<std::string> FindPlayProblems(const MapData& mapData);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadMapObject(const std::shared_ptr<MapData>& mapData);
    Role* CreateRole(const RoleData& roleData);
    void CreateEditorRole();
    void RegisterGamePad(bool bRegister);
    void RegisterEditorEvent(bool bRegister);
    void ShowEditorUI(bool bShow);
    void ShowSelector(Role* role);
    void Select(Role* role);
    void ListenPointer(SceneObject& go, bool listen);
    // A map object of the view made tappable, with a box collider added for items that lack one.
    void MakeMapItemClickable(SceneObject& go, bool isItem, const char* errorFormat);
    void StartNewHistory();

    // Edits of record and view together; each records its inverse step.
    void Apply(const MapEdit& edit);
    void Record(const MapEdit& edit);
    void ApplyAndRecord(const MapEdit& edit);
    // Applies the edits of an undo or a redo; false when there are none.
    bool Replay(const std::optional<std::vector<MapEdit>>& edits);
    bool DeleteAt(SceneObject* objDelete);

    void ContinueDrag();
    void PaintAlong(const RaycastResult& hit);
    void PaintCell(const Vector2& posGrid, SceneObject* hitObject);
    void HandleShortcutKeys();
    void HandleWheelZoom();

    CREATE_TYPE m_createType = CREATE_TYPE::STONE;
    OPERATION_TYPE m_operationType = OPERATION_TYPE::SELECT;
    std::shared_ptr<MapData> m_mapData;
    std::string m_strMapWillSave;
    std::string m_guidRole;
    Ref<Role> m_selectedRole;
    Ref<SceneObject> m_goSelector;
    bool m_bMapLoaded = false;
    bool m_bEditing = false;
    EditHistory m_history{MAX_UNDO_STEPS};
    // The pointer of the stroke being painted, and the cell it last painted, so that a fast drag fills
    // the cells between two frames.
    std::optional<int> m_dragPointer;
    std::optional<Vector2> m_lastPaintCell;
};

}  // namespace bg
