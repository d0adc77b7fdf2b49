#pragma once
// The base of the map lists: a stage tab and a custom-map tab over one list of entries, and a live
// preview of the map loaded behind the list, drawn by a camera of its own into a 960 x 540 target.
// Switching a tab on lists its maps and makes its kind the selected kind (GlobalData's
// isSelectStage); choosing an entry makes it GlobalData's selectStage or selectCustomMap (a locked
// stage or a broken custom map cannot be chosen) and, once the game controller has a game loaded,
// points the preview at the map view's centre. Back closes the list (in single-player, back to the
// start menu). Derived lists decide what a choice does (OnSelectMap).
//
// Template widgets: "TabStage", "TabCustomMap" (toggles of one group), "Panel/ListView/Content" (the
// entries' container with a grid layout, inside a scroll view), "EmptyHint" (shown over an empty
// custom-map tab), "Preview" (a raw image), "MapTitle", "BestScore", "BtnBack".
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CustomMapFiller.h"
#include "ui/DlgBase.h"
#include "ui/ListItemCommon.h"
#include "ui/StageFiller.h"

namespace bg {

class Camera;
class CameraFollow;

class DlgSelectMap : public DlgBase {
    BG_COMPONENT(DlgSelectMap)
public:
    static constexpr int PREVIEW_WIDTH = 960;
    static constexpr int PREVIEW_HEIGHT = 540;
    // Grid cells of the two tabs, in reference units.
    static constexpr float STAGE_CELL = 150;
    static constexpr float CUSTOM_CELL_WIDTH = 350;

    // Switches the tab's toggle on, which lists its maps.
    void ShowStageTab(bool bStageTab);
    bool isStageTab() const;
    // The entries of the list as it is now.
    std::vector<ListItemCommon*> entries() const;
    // The entry of a stage number or a custom map's name, or none.
    ListItemCommon* FindEntry(const ListItemData& data) const;

    // A chosen entry's data: a stage number on the stage tab, a map name on the custom tab.
    virtual void OnSelectMap(const ListItemData& data);
    void OnBnBack();

    Camera* previewCamera() const { return m_camera.get(); }
    const std::shared_ptr<RenderTexture>& previewTarget() const { return m_rtPreview; }
    // How far the preview camera stands from the centre of a map of this size to show all of it.
    static float PreviewDistance(const Vector2& mapSize);

protected:
    DlgSelectMap() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The title and best score follow the map loaded behind the list.
    void Update() override;

    // Whether the data is a choice this tab can make: a stage reached, or a custom map that plays.
    bool IsValidSelection(const ListItemData& data) const;
    // Points the preview at the centre of the map view.
    void PointPreviewAtMap();

    WidgetRef<RectTransform> m_mapList{this, "Panel/ListView/Content"};
    std::string m_templateItem = "UIPrefabs/ListItemCommon";
    WidgetRef<Toggle> m_toggleStage{this, "TabStage"};
    WidgetRef<Toggle> m_toggleCustomMap{this, "TabCustomMap"};
    WidgetRef<RawImage> m_rawImage{this, "Preview"};
    WidgetRef<Text> m_textEmpty{this, "EmptyHint"};
    WidgetRef<Text> m_textMapTitle{this, "MapTitle"};
    WidgetRef<Text> m_textBestScore{this, "BestScore"};
    WidgetRef<Button> m_btnBack{this, "BtnBack"};
    StageFiller m_stageFiller;
    CustomMapFiller m_customFiller;
    Ref<Camera> m_camera;
    std::shared_ptr<RenderTexture> m_rtPreview;

private:
    void OnToggleStage(bool isOn);
    void OnToggleCustomMap(bool isOn);
    void ListMaps(bool bStageTab);
    // In single-player, the entry of the loaded map is shown switched on.
    void MarkLoadedMap();
    void ShowMapInfo();
    void CreatePreview();
    void DestroyPreview();
    Routine FollowLoadedMap();

    std::vector<Ref<ListItemCommon>> m_listItems;
};

}  // namespace bg
