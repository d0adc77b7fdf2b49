/*
 * Runs the map editor: it loads a map into a record and a view, turns taps, drags and panel input
 * into edits, and saves the record as text. Edits from the player pass through ApplyAndRecord,
 * which changes record and view together and then stores the edit in m_history; Undo and Redo feed
 * stored edits back through Apply alone. A drag starts in OnBeginDragObject, is carried on by
 * Update, and forms one history group. Loading or unloading a map resets the history, since its
 * steps fit just the map they were made on.
 */
#include "editor/MapEditor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/CustomAnalytics.h"
#include "core/AppConst.h"
#include "core/DialogHooks.h"
#include "core/GoFunc.h"
#include "editor/DlgEditorStatusBar.h"
#include "editor/DlgMapEditor.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "map/MapDataMgr.h"
#include "map/MapTool.h"
#include "move/MapUtility.h"
#include "progress/UserDataMgr.h"
#include "ui/UIManager.h"
#include "world/CameraFollow.h"
#include "world/GlobalData.h"
#include "world/Ground.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

using Kind = MapEdit::Kind;

// The editor's own role never takes a tap: the ray goes through it to the cell below.
void SetLayerRecursive(Transform& node, int layer) {
    node.gameObject().setLayer(layer);
    for (Transform* child : node.children())
        SetLayerRecursive(*child, layer);
}

bool IsGround(const SceneObject* go) {
    return go && go->GetComponent<Ground>() != nullptr;
}

bool IsInside(const MapData& map, const Vector2& cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < map.mapSize.x && cell.y < map.mapSize.y;
}

bool IsStartCell(const MapData& map, const Vector2& cell) {
    return std::any_of(map.listPosPlayer.begin(), map.listPosPlayer.end(),
                       [&](const Vector2& start) { return GridPosEqual()(start, cell); });
}

// The cells of the straight run from `from` to `to` (both included), one step at a time.
std::vector<Vector2> CellsBetween(const Vector2& from, const Vector2& to) {
    // The longer axis sets the number of steps, so the run has no gaps: (0,0) to (4,2) takes 4
    // steps and gives (0,0), (1,1), (2,1), (3,2), (4,2), as halves round away from zero.
    const int steps = static_cast<int>(std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y)));
    std::vector<Vector2> cells;
    for (int i = 0; i <= steps; ++i) {
        // Equal ends give 0 steps; t is then 1, which avoids 0/0 and yields that one cell.
        const float t = steps == 0 ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
        cells.emplace_back(std::round(from.x + (to.x - from.x) * t),
                           std::round(from.y + (to.y - from.y) * t));
    }
    return cells;
}

// The entry's place in its dictionary, for an undo that puts it back there.
template <typename Dict, typename Key>
size_t IndexOf(const Dict& dict, const Key& key) {
    const auto it = dict.find(key);
    return it == dict.end() ? dict.size() : static_cast<size_t>(it - dict.begin());
}

template <typename Dict, typename Key, typename Value>
void InsertAt(Dict& dict, size_t order, const Key& key, const Value& value) {
    if (dict.contains(key)) return;
    // A new edit carries the largest size_t as its order, so it goes to the end; the undo of a
    // deletion carries the old index and goes back there.
    if (order < dict.size())
        dict.insert_at_position(dict.begin() + static_cast<std::ptrdiff_t>(order), {key, value});
    else
        dict.emplace(key, value);
}

}  // namespace

void MapEditor::Awake() {
    if (!AwakeSingleton()) return;
    if (SceneObject* selector = GoFunc::Instantiate("Prefab/Selector", &transform())) {
        m_goSelector = selector;
        selector->SetActive(false);
    }
}

void MapEditor::OnDestroy() {
    SceneSingleton<MapEditor>::OnDestroy();
}

// ---- Loading ----

void MapEditor::StartNewHistory() {
    m_history.Clear();
    m_lastPaintCell.reset();
    // Clear leaves the depth of open groups alone, so a drag under way must have its group closed
    // here; otherwise undo would stay blocked on the new map.
    if (m_dragPointer) {
        m_dragPointer.reset();
        m_history.EndGroup();
    }
    onMapChanged.Invoke();
}

void MapEditor::CreateNewMap(const Vector2& mapSize, GROUND_TYPE groundType, bool bStartEdit) {
    m_bMapLoaded = true;
    // With no name SaveMap returns at once, so a new map needs a name before it can be saved.
    m_strMapWillSave.clear();
    auto map = std::make_shared<MapData>();
    map->mapSize = mapSize;
    map->groundType = groundType;
    // The last cell is the size less one: a 10 by 8 map gets its starts at (0,0), (9,7), (9,0) and
    // (0,7).
    const float w = mapSize.x - 1, h = mapSize.y - 1;
    map->listPosPlayer = {{0, 0}, {w, h}, {w, 0}, {0, h}};
    m_mapData = std::move(map);
    LoadMapObject(m_mapData);
    StartNewHistory();
    if (bStartEdit) StartEdit();
}

void MapEditor::LoadStageMap(int nStage, bool bStartEdit) {
    m_bMapLoaded = true;
    m_strMapWillSave.clear();
    m_mapData = MapDataMgr::Instance().LoadMapData(fmt::format("MapData_{0}", nStage), true);
    // Reset before the null test, so that a failed load leaves no steps of the former map behind.
    StartNewHistory();
    if (!m_mapData) return;
    m_mapData->stageIndex = nStage;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = nStage;
    LoadMapObject(m_mapData);
    if (bStartEdit) StartEdit();
}

void MapEditor::LoadCustomMap(const std::string& mapName, bool bStartEdit) {
    m_strMapWillSave = mapName;
    m_bMapLoaded = true;
    m_mapData = MapDataMgr::Instance().LoadMapData(mapName, false);
    StartNewHistory();
    if (!m_mapData) return;
    GlobalData::lastLoadIsStage = false;
    GlobalData::lastLoadCustomMap = mapName;
    LoadMapObject(m_mapData);
    if (bStartEdit) StartEdit();
}

void MapEditor::LoadMapObject(const std::shared_ptr<MapData>& mapData) {
    if (MapLayer* map = MapLayer::Instance()) {
        map->LoadMap(mapData);
        for (MapItem* item : map->AllBlockItem())
            MakeMapItemClickable(item->gameObject(), false,
                                 "MapEditor.LoadMapObject error: type {0} not found Collider.");
        for (MapItem* item : map->AllHideItem())
            MakeMapItemClickable(item->gameObject(), true, nullptr);
    }
    if (!mapData) return;
    for (const auto& [guid, roleData] : mapData->dictRole)
        CreateRole(roleData);
}

// Gives a map object the collider and listener that taps and drags need. A block without a
// collider is logged and stays unclickable, while an item gets a box centred half a unit up.
// errorFormat is read for blocks only, so null will do for items.
void MapEditor::MakeMapItemClickable(SceneObject& go, bool isItem, const char* errorFormat) {
    if (!go.GetComponentInChildren<BoxCollider>()) {
        if (!isItem) {
            const MapItem* item = go.GetComponent<MapItem>();
            Log::Error(fmt::runtime(errorFormat), item ? item->ItemType() : MAP_ITEM::END);
            return;
        }
        go.AddComponent<BoxCollider>()->setCenter({0, 0.5f, 0});
    }
    ListenPointer(go, true);
}

// Makes the view of a role from its record and attaches the pointer listener to the object that
// holds the collider, which may be a child. A Bomb without a collider gets one; another type
// without one is logged and returned, but takes no taps. Null means the factory failed.
Role* MapEditor::CreateRole(const RoleData& roleData) {
    Role* role = RoleFactory::Instance().CreateRole(roleData.roleType, roleData.guidRole, roleData.posGrid,
                                                    TEAM::NEUTRAL, true);
    if (!role) {
        Log::Error("MapEditor.CreateRole type:{0} failed.", roleData.roleType);
        return nullptr;
    }
    role->OnRoleData(roleData.data1, roleData.data2, roleData.data3);
    SceneObject* target = nullptr;
    if (auto* collider = role->gameObject().GetComponentInChildren<BoxCollider>()) {
        target = &collider->gameObject();
    } else if (roleData.roleType == ROLE_TYPE::Bomb) {
        role->gameObject().AddComponent<BoxCollider>()->setCenter({0, 0.5f, 0});
        target = &role->gameObject();
    } else {
        Log::Error("MapEditor.CreateRole error: not found Collier!");
        return role;
    }
    ListenPointer(*target, true);
    return role;
}

void MapEditor::ListenPointer(SceneObject& go, bool listen) {
    // Taps and drag starts come in through one hook; with no hook set, the map takes no pointer
    // input.
    if (!DialogHooks::listenPointer) return;
    const PointerHandlers handlers{
        Delegate<void(const PointerEventData&)>(this, &MapEditor::OnClickObject),
        Delegate<void(const PointerEventData&)>(this, &MapEditor::OnBeginDragObject)};
    DialogHooks::listenPointer(go, handlers, listen);
}

// ---- Editing on and off ----

void MapEditor::StartEdit() {
    // A map loaded while editing brings a new ground and no editor role: both are set up again.
    if (!RoleMgr::Instance().GetRole(m_guidRole)) CreateEditorRole();
    RegisterEditorEvent(true);
    // The listeners above are renewed for a newly loaded map; what follows is done once per
    // editing session.
    if (m_bEditing) return;
    m_bEditing = true;
    RegisterGamePad(true);
    ShowEditorUI(true);
    CustomAnalytics::LogEnterMapEditor();
}

void MapEditor::CreateEditorRole() {
    // The role is not kept as a pointer: the pad handlers look it up by this identifier, and
    // StartEdit makes a new one when the lookup fails.
    m_guidRole = NewGuid();
    Role* role = RoleFactory::Instance().CreateRole(ROLE_TYPE::Editor_Role, m_guidRole, Vector2::zero,
                                                    TEAM::NEUTRAL, true);
    if (!role) return;
    SetLayerRecursive(role->transform(), Layers::IgnoreRaycast);
    CameraFollow* follow = CameraFollow::OfMainCamera();
    const UserDataMgr& user = UserDataMgr::Instance();
    follow->setFlickerMove(true);
    // The camera follows this role, so steering it with the pad moves the view over the map.
    follow->SetTarget(&role->transform());
    follow->SetFollowInfo(user.GetCameraAngle(), user.GetCameraDstn());
    if (m_mapData) follow->SetArena(m_mapData->mapSize);
    follow->UpdateCameraPos(true);
}

void MapEditor::RegisterGamePad(bool bRegister) {
    if (!DialogHooks::bindEditorPad) return;
    DialogHooks::bindEditorPad({Delegate<void(Vector2)>(this, &MapEditor::OnDirectionDown),
                                Delegate<void(Vector2)>(this, &MapEditor::OnDirectionUp),
                                {},
                                {},
                                {},
                                {}},
                               bRegister);
}

void MapEditor::RegisterEditorEvent(bool bRegister) {
    MapLayer* map = MapLayer::Instance();
    SceneObject* ground = map ? map->GetTerrain() : nullptr;
    Camera* camera = Camera::main();
    // The ground belongs to the map layer, so the load calls fill the layer before StartEdit comes
    // here.
    if (!ground || !camera) return;
    if (bRegister) {
        camera->gameObject().GetOrAddComponent<PhysicsRaycaster>();
        ListenPointer(*ground, true);
    } else {
        if (auto* caster = camera->GetComponent<PhysicsRaycaster>()) Destroy(caster);
        ListenPointer(*ground, false);
    }
}

void MapEditor::ShowEditorUI(bool bShow) {
    UIManager& ui = UIManager::Instance();
    if (bShow) {
        ui.OpenDialog<DlgMapEditor>();
        ui.OpenDialog<DlgEditorStatusBar>();
    } else {
        ui.CloseDialog<DlgMapEditor>();
        ui.CloseDialog<DlgEditorStatusBar>();
    }
}

void MapEditor::ExitEditor() {
    m_createType = CREATE_TYPE::STONE;
    m_operationType = OPERATION_TYPE::SELECT;
    // The ground's listener goes before the map that holds it.
    RegisterEditorEvent(false);
    UnloadMap();
    RegisterGamePad(false);
    ShowEditorUI(false);
    ShowSelector(nullptr);
    m_bEditing = false;
}

void MapEditor::UnloadMap() {
    if (!m_bMapLoaded) return;
    m_bMapLoaded = false;
    // The selection goes first, as the roles it may point at are about to be cleared.
    m_selectedRole.reset();
    ShowSelector(nullptr);
    RoleMgr::Instance().ClearAllRole();
    if (MapLayer* map = MapLayer::Instance()) map->ClearAllMapItem();
    m_mapData.reset();
    // Comes after the record is dropped, so the listeners of onMapChanged find no map.
    StartNewHistory();
}

// ---- Saving ----

MapSaveResult MapEditor::SaveMap() {
    MapSaveResult result;
    if (m_strMapWillSave.empty() || !m_mapData) return result;
    if (const std::string problem = MapDataMgr::MapNameProblem(m_strMapWillSave); !problem.empty()) {
        result.error = fmt::format("the name \"{0}\" {1}", m_strMapWillSave, problem);
        Log::Error("MapEditor.SaveMap error: {0}.", result.error);
        return result;
    }
    // A map the map tool refuses would not load for play: it stays unsaved until mended.
    if (const auto problems = FindMapProblems(*m_mapData); !problems.empty()) {
        const MapProblem& first = problems.front();
        result.error = first.cell ? fmt::format("({0}, {1}): {2}", first.cell->x, first.cell->y, first.what)
                                  : first.what;
        Log::Error("MapEditor.SaveMap error: {0} cannot be saved: {1}.", m_strMapWillSave, result.error);
        return result;
    }
    MapDataMgr& store = MapDataMgr::Instance();
    const std::string folder = store.customMapFolder();
    std::string reason;
    // A folder that cannot be made skips the write and leaves reason empty, hence the general text
    // below.
    if (!Files::CreateDirectories(folder) ||
        !Files::WriteAllText(folder + m_strMapWillSave + ".txt", m_mapData->ToJson(), &reason)) {
        result.error = reason.empty() ? "the custom-map folder cannot be written" : reason;
        Log::Error("MapEditor.SaveMap error: {0} not written: {1}.", m_strMapWillSave, result.error);
        return result;
    }
    result.saved = true;
    // Play problems are only warnings, found after the file is written; the problems above stop
    // the save.
    result.warnings = FindPlayProblems(*m_mapData);
    for (const std::string& warning : result.warnings)
        Log::Info("MapEditor.SaveMap: {0} saved, but {1}.", m_strMapWillSave, warning);
    GlobalData::lastLoadIsStage = false;
    GlobalData::lastLoadCustomMap = m_strMapWillSave;
    store.SearchAllCustomMap();
    // Reached only after a successful write, so a failed save still counts as changed.
    m_history.MarkSaved();
    CustomAnalytics::LogSaveCustomMap();
    onMapChanged.Invoke();
    return result;
}

std::vector<std::string> MapEditor::FindPlayProblems(const MapData& mapData) {
    std::vector<std::string> problems;
    if (mapData.listPosPlayer.empty()) problems.emplace_back("the map has no start cell");
    GridDict<bool> seen;
    for (const Vector2& start : mapData.listPosPlayer) {
        // Several players may share a start cell; it is reported once.
        if (!seen.emplace(start, true).second) continue;
        const Vector2 around[] = {
            {start.x + 1, start.y}, {start.x - 1, start.y}, {start.x, start.y + 1}, {start.x, start.y - 1}};
        // A neighbour off the map counts as closed: a start at (0,0) is walled in once blocks
        // stand on (1,0) and (0,1). Roles and items do not count.
        const bool walledIn = std::none_of(std::begin(around), std::end(around), [&](const Vector2& cell) {
            return IsInside(mapData, cell) && !mapData.ContainsBlockItem(cell);
        });
        if (walledIn)
            problems.push_back(fmt::format("the start cell ({0}, {1}) is walled in: no free cell next to it",
                                           start.x, start.y));
    }
    return problems;
}

// ---- Edits of record and view ----

void MapEditor::Apply(const MapEdit& edit) {
    // Puts an edit into effect on both record and view. It does not touch the history, so player
    // edits and replays can share it. Callers must have checked m_mapData, while a null view is
    // allowed and leaves just the record changed.
    MapData& map = *m_mapData;
    MapLayer* view = MapLayer::Instance();
    switch (edit.kind) {
        case Kind::AddBlock:
        case Kind::AddItem: {
            const bool block = edit.kind == Kind::AddBlock;
            InsertAt(block ? map.dictBlock : map.dictHideItem, edit.order, edit.posGrid, edit.item);
            if (!view) break;
            MapItem* item = view->CreateMapItem(edit.posGrid, edit.item);
            if (item)
                MakeMapItemClickable(item->gameObject(), !block,
                                     "MapEditor.OnCreateObject error: type {0} not foud collider.");
            break;
        }
        case Kind::DelBlock:
        case Kind::DelItem:
            if (edit.kind == Kind::DelBlock)
                map.DelBockItem(edit.posGrid, edit.item);
            else
                map.DelHideItem(edit.posGrid, edit.item);
            if (view) view->DelMapItem(edit.posGrid, edit.item);
            break;
        case Kind::AddRole:
            // An undone deletion goes back to its old place; a newly made role carries the largest
            // order and is added by the record itself.
            if (edit.order < map.dictRole.size() && !edit.role.guidRole.empty())
                InsertAt(map.dictRole, edit.order, edit.role.guidRole, edit.role);
            else
                map.AddRole(edit.role);
            CreateRole(edit.role);
            break;
        case Kind::DelRole:
            if (Role* selected = m_selectedRole.get(); selected && selected->guid() == edit.role.guidRole)
                Select(nullptr);
            map.DelRole(edit.role.guidRole);
            RoleMgr::Instance().DelRole(edit.role.guidRole);
            break;
        case Kind::SetAttribute: {
            // The record is updated first and read back, because the role takes all three values
            // at once.
            map.UpdateRoleAttribute(edit.role.guidRole, edit.attrIndex, edit.after);
            const RoleData* data = map.GetRoleData(edit.role.guidRole);
            Role* role = RoleMgr::Instance().GetRole(edit.role.guidRole);
            if (data && role) role->OnRoleData(data->data1, data->data2, data->data3);
            break;
        }
        case Kind::SetPlayTime:
            map.playTime = static_cast<int32_t>(edit.after);
            break;
    }
}

void MapEditor::Record(const MapEdit& edit) {
    m_history.Record(edit);
    onMapChanged.Invoke();
}

void MapEditor::ApplyAndRecord(const MapEdit& edit) {
    // Recording notifies the listeners of onMapChanged, so record and view must already hold the
    // change.
    Apply(edit);
    Record(edit);
}

void MapEditor::EndEditGroup() {
    m_history.EndGroup();
}

bool MapEditor::Undo() {
    // The map is tested first, because TakeUndo moves the step to the redo list even if nobody
    // applies it.
    return m_mapData && Replay(m_history.TakeUndo());
}

bool MapEditor::Redo() {
    return m_mapData && Replay(m_history.TakeRedo());
}

bool MapEditor::Replay(const std::optional<std::vector<MapEdit>>& edits) {
    if (!edits) return false;
    // Apply is used alone: recording these edits would drop the redo steps and add a new undo
    // step.
    for (const MapEdit& edit : *edits)
        Apply(edit);
    // The attribute panel shows the selected role's values as they are now.
    if (Role* selected = m_selectedRole.get()) Select(selected);
    onMapChanged.Invoke();
    return true;
}

void MapEditor::setMapPlayTime(int playTime) {
    if (!m_mapData || m_mapData->playTime == playTime) return;
    MapEdit edit;
    edit.kind = Kind::SetPlayTime;
    // Edits hold floats; whole numbers up to 16777216 come back unchanged when Apply casts them to
    // int32_t.
    edit.before = static_cast<float>(m_mapData->playTime);
    edit.after = static_cast<float>(playTime);
    ApplyAndRecord(edit);
}

const RoleData* MapEditor::GetSelectRoleData() const {
    const Role* role = m_selectedRole.get();
    if (!role || !m_mapData) return nullptr;
    return m_mapData->GetRoleData(role->guid());
}

void MapEditor::UpdateSelectRoleAttribute(int nAttrIndex, float nData) {
    Role* role = m_selectedRole.get();
    // The indices 0, 1 and 2 stand for data1, data2 and data3.
    if (!role || !m_mapData || nAttrIndex < 0 || nAttrIndex > 2) return;
    const RoleData* data = m_mapData->GetRoleData(role->guid());
    if (!data) {
        // The record names the missing identifier.
        m_mapData->UpdateRoleAttribute(role->guid(), nAttrIndex, nData);
        return;
    }
    const float before = nAttrIndex == 0 ? data->data1 : nAttrIndex == 1 ? data->data2 : data->data3;
    if (before == nData) return;
    MapEdit edit;
    edit.kind = Kind::SetAttribute;
    edit.role.guidRole = role->guid();
    edit.attrIndex = nAttrIndex;
    edit.before = before;
    edit.after = nData;
    ApplyAndRecord(edit);
}

// ---- Taps ----

void MapEditor::OnClickObject(const PointerEventData& eventData) {
    SceneObject* object = eventData.pointerCurrentRaycast.gameObject.get();
    if (!object) return;
    switch (m_operationType) {
        case OPERATION_TYPE::SELECT:
            return OnSelectObject(object);
        case OPERATION_TYPE::DELETE:
            return OnDeleteObject(object);
        case OPERATION_TYPE::CREATE:
            return OnCreateObject(eventData);
    }
}

void MapEditor::OnCreateObject(const PointerEventData& eventData) {
    if (!m_mapData) return;
    SceneObject* object = eventData.pointerCurrentRaycast.gameObject.get();
    Vector2 cell;
    // On the ground the hit point gives the cell; on a boost item the item's own cell is used.
    // Other hits create nothing.
    if (IsGround(object)) {
        cell = MapUtility::World2Grid(eventData.pointerCurrentRaycast.worldPosition, Vector2::zero);
    } else if (const MapItem* item = object ? object->GetComponentInParent<MapItem>() : nullptr;
               item && item->IsBoostItem()) {
        cell = item->posGrid();
    } else {
        return;
    }
    CreateAt(cell);
}

// Checks what the cell already holds, then builds and applies one edit; false means the map was
// not changed. Blocks and roles exclude each other and their own kind, while an item is refused
// only where another item lies. A block or role may therefore share a cell with an item.
bool MapEditor::CreateAt(const Vector2& posGrid) {
    if (!m_mapData || !IsInside(*m_mapData, posGrid)) return false;
    MapData& map = *m_mapData;
    MapEdit edit;
    edit.posGrid = posGrid;
    if (IsRoleCreateType(m_createType)) {
        if (map.ContainsBlockItem(posGrid) || map.ContainsRole(posGrid)) return false;
        auto role = RoleAttributeMgr::GetDefaultRoleData(static_cast<ROLE_TYPE>(m_createType));
        if (!role) return false;
        // The identifier is the key in dictRole and stays with the edit, so redo brings the role
        // back under the same one.
        role->guidRole = NewGuid();
        role->posGrid = posGrid;
        edit.kind = Kind::AddRole;
        edit.role = *role;
    } else if (IsBlockCreateType(m_createType)) {
        // Neither a role nor a player may start inside a block: such a map would not load for play.
        if (map.ContainsBlockItem(posGrid) || map.ContainsRole(posGrid) || IsStartCell(map, posGrid))
            return false;
        edit.kind = Kind::AddBlock;
        edit.item = static_cast<MAP_ITEM>(m_createType);
    } else {
        if (map.ContainsHideItem(posGrid)) return false;
        edit.kind = Kind::AddItem;
        edit.item = static_cast<MAP_ITEM>(m_createType);
    }
    ApplyAndRecord(edit);
    return true;
}

void MapEditor::OnSelectObject(SceneObject* objSelect) {
    // A tap on the ground or on something without a role clears the selection.
    Role* role = objSelect && !IsGround(objSelect) ? objSelect->GetComponentInParent<Role>() : nullptr;
    Select(role);
}

// m_selectedRole is set before the event goes out, so a listener that calls GetSelectRoleData
// reads the new role. A null role hides the marker and sends an empty config.
void MapEditor::Select(Role* role) {
    m_selectedRole = role;
    ShowSelector(role);
    onSelectRoleEvent.Invoke(role ? RoleAttributeMgr::GetRoleAttributeConfig(role->roleType())
                                  : std::nullopt);
}

void MapEditor::ShowSelector(Role* role) {
    SceneObject* selector = m_goSelector.get();
    if (!selector) return;
    selector->SetActive(role != nullptr);
    if (role)
        selector->transform().setPosition(role->transform().position() + Vector3(0, SELECTOR_HEIGHT, 0));
}

void MapEditor::OnDeleteObject(SceneObject* objDelete) {
    DeleteAt(objDelete);
}

// Finds what the object stands for, first a map item and then a role, and deletes it through an
// edit. True means the record changed.
bool MapEditor::DeleteAt(SceneObject* objDelete) {
    if (!m_mapData || !objDelete || IsGround(objDelete)) return false;
    MapEdit edit;
    if (const MapItem* item = objDelete->GetComponentInParent<MapItem>()) {
        edit.kind = IsBlockKind(item->ItemType()) ? Kind::DelBlock : Kind::DelItem;
        edit.posGrid = item->posGrid();
        edit.item = item->ItemType();
        const auto& layer = edit.kind == Kind::DelBlock ? m_mapData->dictBlock : m_mapData->dictHideItem;
        const auto it = layer.find(edit.posGrid);
        // The record deletes only the kind it holds; a view object it does not hold only leaves the view.
        if (it == layer.end() || it->second != edit.item) {
            if (MapLayer* view = MapLayer::Instance()) view->DelMapItem(edit.posGrid, edit.item);
            return false;
        }
        // The index fits the dictionary as it is now. From A, B, C, deleting A and then B stores 0
        // both times; undo puts B back at 0 and then A at 0, which restores A, B, C.
        edit.order = IndexOf(layer, edit.posGrid);
    } else if (const Role* role = objDelete->GetComponentInParent<Role>()) {
        const RoleData* data = m_mapData->GetRoleData(role->guid());
        if (!data) return false;
        edit.kind = Kind::DelRole;
        // A full copy, since undo must rebuild the role after the record has dropped it.
        edit.role = *data;
        edit.order = IndexOf(m_mapData->dictRole, data->guidRole);
    } else {
        return false;
    }
    ApplyAndRecord(edit);
    return true;
}

// ---- Drags ----

void MapEditor::OnBeginDragObject(const PointerEventData& eventData) {
    // Selecting has no stroke, and a second finger is ignored during a stroke, so one drag holds
    // one group.
    if (m_operationType == OPERATION_TYPE::SELECT || !m_mapData || m_dragPointer) return;
    m_dragPointer = eventData.pointerId;
    // Stays open until ContinueDrag sees the release or a map change ends it, which makes the
    // whole stroke one undo step.
    BeginEditGroup();
    m_lastPaintCell.reset();
    // The cell pressed is the first one painted.
    PaintAlong(eventData.pointerPressRaycast);
    // The pointer may have moved on since the press; this fills the cells in between.
    PaintAlong(eventData.pointerCurrentRaycast);
}

// The stroke follows the pointer itself, since erasing may destroy the object the drag began on.
void MapEditor::ContinueDrag() {
    const int id = *m_dragPointer;
    std::optional<Vector2> at;
    if (id == Input::kMouseFingerId) {
        if (Input::GetMouseButton(0)) at = Input::mousePosition();
    } else {
        for (const Touch& touch : Input::touches())
            if (touch.fingerId == id && touch.phase != TouchPhase::Ended &&
                touch.phase != TouchPhase::Canceled)
                at = touch.position;
    }
    // No position means the button or finger is up; a lost map ends the stroke as well.
    if (!at || !m_mapData) {
        m_dragPointer.reset();
        m_lastPaintCell.reset();
        EndEditGroup();
        return;
    }
    // Over a panel the stroke pauses.
    if (EventSystem::Raycast(*at)) return;
    RaycastHit hit;
    if (!PhysicsRaycaster::RaycastAll(*at, hit)) return;
    RaycastResult result;
    result.gameObject = hit.gameObject;
    result.worldPosition = hit.point;
    result.isWorld = true;
    PaintAlong(result);
}

void MapEditor::PaintAlong(const RaycastResult& hit) {
    SceneObject* object = hit.gameObject.get();
    if (!object || !hit.isWorld || !m_mapData) return;
    Vector2 cell;
    // An object counts by its own cell, not by the point hit on its surface, which could lie over
    // a neighbouring cell.
    if (const MapItem* item = object->GetComponentInParent<MapItem>())
        cell = item->posGrid();
    else if (const Role* role = object->GetComponentInParent<Role>())
        cell = MapUtility::World2Grid(role->transform().position(), Vector2::zero);
    else if (IsGround(object))
        cell = MapUtility::World2Grid(hit.worldPosition, Vector2::zero);
    else
        return;  // a border
    // A first hit starts and ends in its own cell. Later ones start from the last cell painted, so
    // a fast pointer leaves no gaps: from (2,3) to (5,3) it visits x 2, 3, 4 and 5.
    const Vector2 from = m_lastPaintCell.value_or(cell);
    if (m_lastPaintCell && GridPosEqual()(from, cell)) return;
    // Only the end cell has an object that was hit; the others are looked up in the record.
    for (const Vector2& step : CellsBetween(from, cell))
        PaintCell(step, GridPosEqual()(step, cell) ? object : nullptr);
    m_lastPaintCell = cell;
}

void MapEditor::PaintCell(const Vector2& posGrid, SceneObject* hitObject) {
    if (!IsInside(*m_mapData, posGrid)) return;
    if (m_operationType == OPERATION_TYPE::DELETE) {
        // What a tap on the cell would hit: a role, else a block, else an item.
        if (hitObject && DeleteAt(hitObject)) return;
        for (const auto& [guid, role] : m_mapData->dictRole)
            if (GridPosEqual()(role.posGrid, posGrid)) {
                MapEdit edit;
                edit.kind = Kind::DelRole;
                edit.role = role;
                edit.order = IndexOf(m_mapData->dictRole, guid);
                // Deleting changes dictRole while the loop walks it, so the return must follow at
                // once.
                ApplyAndRecord(edit);
                return;
            }
        MapEdit edit;
        edit.posGrid = posGrid;
        // One call removes at most one entry: with a block and an item in the cell, the block
        // goes.
        if (auto it = m_mapData->dictBlock.find(posGrid); it != m_mapData->dictBlock.end()) {
            edit.kind = Kind::DelBlock;
            edit.item = it->second;
            edit.order = IndexOf(m_mapData->dictBlock, posGrid);
        } else if (auto hide = m_mapData->dictHideItem.find(posGrid); hide != m_mapData->dictHideItem.end()) {
            edit.kind = Kind::DelItem;
            edit.item = hide->second;
            edit.order = IndexOf(m_mapData->dictHideItem, posGrid);
        } else {
            return;
        }
        ApplyAndRecord(edit);
        return;
    }
    // Painting places only where a tap would: on the ground or on an item, not on a block or a role.
    if (m_mapData->ContainsBlockItem(posGrid) || m_mapData->ContainsRole(posGrid)) return;
    CreateAt(posGrid);
}

// ---- Pad, keys and wheel ----

void MapEditor::OnDirectionDown(Vector2 direction) {
    if (Role* role = RoleMgr::Instance().GetRole(m_guidRole)) role->OnMove(direction);
}

void MapEditor::OnDirectionUp(Vector2) {
    if (Role* role = RoleMgr::Instance().GetRole(m_guidRole)) role->OnStopMove();
}

void MapEditor::Update() {
    // Runs before the editing test, so an open drag group is closed even after editing has ended.
    if (m_dragPointer) ContinueDrag();
    if (!m_bEditing) return;
    HandleShortcutKeys();
    HandleWheelZoom();
    // The selected role can vanish without a call to Select; the reference then reads empty and
    // the marker is hidden.
    if (m_goSelector && m_goSelector->activeSelf() && !m_selectedRole) ShowSelector(nullptr);
}

void MapEditor::HandleShortcutKeys() {
    // Typing in a field keeps its keys.
    if (const EventSystem* events = EventSystem::current()) {
        const SceneObject* focus = events->currentSelectedGameObject();
        if (focus && focus->GetComponent<InputField>()) return;
    }
    if (!Input::GetKey(KeyCode::LeftControl) && !Input::GetKey(KeyCode::RightControl)) return;
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Redo is tested first, because Ctrl+Shift+Z also satisfies the plain Z test below. While a
    // drag or a held control has a group open, both calls do nothing.
    if (Input::GetKeyDown(KeyCode::Y) || (shift && Input::GetKeyDown(KeyCode::Z)))
        Redo();
    else if (Input::GetKeyDown(KeyCode::Z))
        Undo();
}

void MapEditor::HandleWheelZoom() {
    const float wheel = Input::mouseScrollDelta().y;
    if (wheel == 0 || UIManager::Instance().IsPointerOverDlg(Input::mousePosition())) return;
    Camera* camera = Camera::main();
    CameraFollow* follow = camera ? camera->GetComponent<CameraFollow>() : nullptr;
    if (!follow) return;
    // A positive wheel value shortens the distance, kept within the two limits. The base is the
    // target distance the camera was last given.
    const float dstn = std::clamp(follow->targetDstn() - wheel * WHEEL_ZOOM_STEP, AppConst::MIN_CAMERA_DSTN,
                                  AppConst::MAX_CAMERA_DSTN);
    follow->SetFollowDstn(dstn, true);
    // Stored for the user, so CreateEditorRole starts the camera at this distance next time.
    UserDataMgr::Instance().SetCameraDstn(dstn);
}

BG_REGISTER_COMPONENT(MapEditor, Component)

}  // namespace bg
