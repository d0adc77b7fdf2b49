/*
 * Keeps one list of map entries for two tabs and a camera that films the loaded map into a
 * texture. A tab's toggle going on leads to ListMaps, which records the tab in GlobalData, refills
 * the container and marks the loaded map. An entry's click comes back through OnSelectMap, which
 * checks it against the current tab, stores it and starts a routine that aims the preview once a
 * game is loaded. The preview lives from OnEnable to OnDisable, while title and best score are
 * read afresh in every Update.
 */
#include "ui/DlgSelectMap.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "map/MapDataMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/UserScoreMgr.h"
#include "ui/DlgRoleSelect.h"
#include "ui/DlgStartMenu.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// Looking down steeply enough that walls do not hide the cells behind them.
constexpr float kPreviewAngle = 65;
// Vertical and in degrees. The camera and PreviewDistance must share this value, or the computed
// distance no longer fits the picture.
constexpr float kPreviewFieldOfView = 60;

bool IsGameLoaded() {
    return Game::HasInstance() && Game::Instance()->isGameLoaded();
}

}  // namespace

void DlgSelectMap::Awake() {
    if (Toggle* t = m_toggleStage.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgSelectMap::OnToggleStage);
    if (Toggle* t = m_toggleCustomMap.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgSelectMap::OnToggleCustomMap);
    if (Button* b = m_btnBack.get()) b->onClick += Delegate<void()>(this, &DlgSelectMap::OnBnBack);
}

void DlgSelectMap::OnEnable() {
    m_stageFiller.m_templateItem = m_templateItem;
    m_customFiller.m_templateItem = m_templateItem;
    CreatePreview();
    ShowStageTab(GlobalData::isSelectStage);
    if (IsGameLoaded()) PointPreviewAtMap();
}

void DlgSelectMap::OnDisable() {
    DestroyPreview();
}

void DlgSelectMap::Update() {
    DlgBase::Update();
    ShowMapInfo();
}

// ---- The preview ----

float DlgSelectMap::PreviewDistance(const Vector2& mapSize) {
    // Two distances are worked out, and the larger one shows the whole map. Tilted by the angle a,
    // the near edge lies halfH * cos(a) closer to the camera than the centre, so both add that
    // term; the rest is the half extent divided by the tangent of the half view. For a 13 x 11
    // map, halfW is 7.5 and halfH 6.5, across is about 10.05 and along about 12.95, so the result
    // is 12.95 * 1.05, about 13.6. For tiny maps the floor of 3 gives 3.15.
    const float a = kPreviewAngle * Mathf::Deg2Rad;
    const float tanHalfV = std::tan(kPreviewFieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanHalfH = tanHalfV * static_cast<float>(PREVIEW_WIDTH) / PREVIEW_HEIGHT;
    // The map and its one-cell border; the near edge, closest to the camera, is the widest on screen.
    const float halfW = mapSize.x / 2 + 1;
    const float halfH = mapSize.y / 2 + 1;
    const float across = halfW / tanHalfH + halfH * std::cos(a);
    const float along = halfH * (std::sin(a) / tanHalfV + std::cos(a));
    return std::max({across, along, 3.0f}) * 1.05f;
}

void DlgSelectMap::CreatePreview() {
    m_rtPreview = RenderTexture::GetTemporary(PREVIEW_WIDTH, PREVIEW_HEIGHT, 24);
    SceneObject* go = SceneObject::Create("PreivewCamera");
    auto* camera = go->AddComponent<Camera>();
    auto* follow = go->AddComponent<CameraFollow>();
    // Kept before the check below can return, so that DestroyPreview finds and destroys the camera
    // object even when the image widget is missing.
    m_camera = camera;
    RawImage* image = m_rawImage.get();
    if (!image || !camera || !follow) return;
    camera->setDepth(-2);
    camera->setFieldOfView(kPreviewFieldOfView);
    follow->setFlickerMove(true);
    camera->setTargetTexture(m_rtPreview);
    image->setTexture(m_rtPreview);
    PointPreviewAtMap();
}

void DlgSelectMap::DestroyPreview() {
    if (Camera* camera = m_camera.get()) Engine::Instance().Destroy(&camera->gameObject());
    m_camera = nullptr;
    // The image lets go of the target before it is released, so that it does not go on showing a
    // texture that is no longer the preview's.
    if (RawImage* image = m_rawImage.get()) image->setTexture(nullptr);
    if (m_rtPreview) RenderTexture::ReleaseTemporary(std::move(m_rtPreview));
    m_rtPreview = nullptr;
}

void DlgSelectMap::PointPreviewAtMap() {
    Camera* camera = m_camera.get();
    const MapLayer* map = MapLayer::Instance();
    if (!camera || !map) return;
    auto* follow = camera->GetComponent<CameraFollow>();
    if (!follow) return;
    // Angle, distance and target are all set before the position is computed from them.
    follow->SetFollowInfo(kPreviewAngle, PreviewDistance(map->GetMapSize()));
    follow->SetTargetPos(map->GetMapCenterPos());
    follow->UpdateCameraPos(true);
}

Routine DlgSelectMap::FollowLoadedMap() {
    // Right after a choice IsGameLoaded may still answer for the previous game, and the wait below
    // would then pass at once and aim at the old map. The frame in between leaves time for the
    // change to begin.
    co_await WaitFrames(1);
    co_await WaitUntil(IsGameLoaded);
    PointPreviewAtMap();
}

// ---- Tabs and the list ----

void DlgSelectMap::ShowStageTab(bool bStageTab) {
    Toggle* on = (bStageTab ? m_toggleStage : m_toggleCustomMap).get();
    if (!on) return;
    // Switched on already, it would not list again.
    if (on->isOn())
        ListMaps(bStageTab);
    else
        on->setIsOn(true);
}

bool DlgSelectMap::isStageTab() const {
    const Toggle* t = m_toggleStage.get();
    return t && t->isOn();
}

// Changing tabs can report one toggle going off and the other going on. Only the one going on
// lists, so the container is filled once and for the right tab.
void DlgSelectMap::OnToggleStage(bool isOn) {
    if (isOn) ListMaps(true);
}

void DlgSelectMap::OnToggleCustomMap(bool isOn) {
    if (isOn) ListMaps(false);
}

void DlgSelectMap::ListMaps(bool bStageTab) {
    GlobalData::isSelectStage = bStageTab;
    RectTransform* content = m_mapList.get();
    if (!content) return;
    if (auto* grid = content->GetComponent<GridLayoutGroup>())
        grid->setCellSize({bStageTab ? STAGE_CELL : CUSTOM_CELL_WIDTH, STAGE_CELL});
    const Delegate<void(const ListItemData&)> onSelect(this, &DlgSelectMap::OnSelectMap);
    const std::vector<ListItemCommon*> made =
        bStageTab ? m_stageFiller.Fill(*content, onSelect) : m_customFiller.Fill(*content, onSelect);
    // Must come before MarkLoadedMap, which searches m_listItems through FindEntry.
    m_listItems.assign(made.begin(), made.end());
    if (auto* group = content->GetComponent<ToggleGroup>())
        for (ListItemCommon* item : made)
            if (Toggle* t = item->toggle()) t->setGroup(group);
    MarkLoadedMap();
    // The hint belongs to the custom tab alone. Its text names the folder where custom maps are
    // looked for.
    if (Text* empty = m_textEmpty.get()) {
        empty->gameObject().SetActive(!bStageTab && made.empty());
        empty->setText(StringDataMgr::GetString(StringDataMgr::HintNoCustomMap,
                                                MapDataMgr::Instance().customMapFolder()));
    }
    if (auto* scroll = content->transform().parent()
                           ? content->transform().parent()->gameObject().GetComponent<ScrollRect>()
                           : nullptr)
        scroll->setVerticalNormalizedPosition(1);
}

void DlgSelectMap::MarkLoadedMap() {
    // In multi-player the map behind the list is no choice yet: its entry must take a click.
    if (!GlobalData::isSinglePlayer || !IsGameLoaded() || GlobalData::lastLoadIsStage != isStageTab()) return;
    const ListItemData loaded = GlobalData::lastLoadIsStage ? ListItemData(GlobalData::lastLoadStage)
                                                            : ListItemData(GlobalData::lastLoadCustomMap);
    // Switched on without notifying, since marking the map that is already loaded must not count
    // as a new choice.
    if (ListItemCommon* item = FindEntry(loaded))
        if (Toggle* t = item->toggle()) t->SetIsOnWithoutNotify(true);
}

std::vector<ListItemCommon*> DlgSelectMap::entries() const {
    std::vector<ListItemCommon*> out;
    for (const Ref<ListItemCommon>& ref : m_listItems)
        if (ListItemCommon* item = ref.get()) out.push_back(item);
    return out;
}

// Entries compare by kind as well as value: stage 3 does not match a custom map named "3".
ListItemCommon* DlgSelectMap::FindEntry(const ListItemData& data) const {
    for (ListItemCommon* item : entries())
        if (item->data() == data) return item;
    return nullptr;
}

// ---- Choosing ----

bool DlgSelectMap::IsValidSelection(const ListItemData& data) const {
    if (isStageTab()) {
        // Data of the other tab's kind gives a null pointer here and is refused. With
        // maxStageReached at 5, stages 1 to 5 pass if they have map data, while 0 and 6 do not.
        const int* stage = std::get_if<int>(&data);
        return stage && *stage > 0 && *stage <= UserDataMgr::Instance().maxStageReached() &&
               MapDataMgr::Instance().GetStageMapData(*stage);
    }
    const std::string* name = std::get_if<std::string>(&data);
    return name && !name->empty() && MapDataMgr::Instance().IsCustomMapExist(*name) &&
           MapDataMgr::Instance().CustomMapProblem(*name).empty();
}

void DlgSelectMap::OnSelectMap(const ListItemData& data) {
    if (!IsValidSelection(data)) return;
    // The check above has settled that the data is of this tab's kind, so std::get cannot throw.
    // Without that check a mismatch would.
    if (isStageTab())
        GlobalData::selectStage = std::get<int>(data);
    else
        GlobalData::selectCustomMap = std::get<std::string>(data);
    StartRoutine(FollowLoadedMap());
}

void DlgSelectMap::ShowMapInfo() {
    const bool loaded = IsGameLoaded();
    if (Text* title = m_textMapTitle.get())
        title->setText(loaded
                           ? DlgStatusBar::MapTitle(GlobalData::gameMode, GlobalData::lastLoadIsStage,
                                                    GlobalData::lastLoadStage, GlobalData::lastLoadCustomMap)
                           : std::string());
    if (Text* best = m_textBestScore.get()) {
        const UserScoreMgr& scores = UserScoreMgr::Instance();
        // Title and score go by the lastLoad values, not the selected ones, so they describe the
        // map in the preview even while another choice is still loading. A score of 0 counts as
        // none and leaves the text empty.
        const int score = GlobalData::lastLoadIsStage
                              ? scores.GetUserScore(GlobalData::lastLoadStage, GlobalData::gameMode)
                              : scores.GetUserScore(GlobalData::lastLoadCustomMap, GlobalData::gameMode);
        best->setText(loaded && score > 0
                          ? StringDataMgr::GetString(StringDataMgr::DlgGameOverHighScore, score)
                          : std::string());
    }
}

void DlgSelectMap::OnBnBack() {
    CloseDialog();
    // In multi-player the list closes only itself; the role selection and the start menu are left
    // alone.
    if (!GlobalData::isSinglePlayer) return;
    UIManager::Instance().CloseDialog<DlgRoleSelect>();
    UIManager::Instance().OpenDialog<DlgStartMenu>();
}

// Registered as abstract because the constructor is protected: only derived lists are created.
BG_REGISTER_ABSTRACT_COMPONENT(DlgSelectMap, DlgBase, BG_FIELD(m_mapList), BG_FIELD(m_templateItem),
                               BG_FIELD(m_toggleStage), BG_FIELD(m_toggleCustomMap), BG_FIELD(m_rawImage),
                               BG_FIELD(m_textEmpty), BG_FIELD(m_textMapTitle), BG_FIELD(m_textBestScore),
                               BG_FIELD(m_btnBack))

}  // namespace bg
