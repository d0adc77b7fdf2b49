/*
 * Turns a pick in the map list into a loaded preview, and the Edit button into an editing session.
 * A pick is recorded in GlobalData, then the running game and the editor's previous map are
 * unloaded before the new one loads. Edit keeps the map that is already loaded, and falls back on
 * the last loaded one noted in GlobalData.
 */
#include "editor/DlgEditorSelectMap.h"

#include <variant>

#include "editor/DlgSetMapSize.h"
#include "editor/MapEditor.h"
#include "map/MapDataMgr.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {

void DlgEditorSelectMap::Awake() {
    DlgSelectMap::Awake();
    if (Button* b = m_btnEdit.get()) b->onClick += Delegate<void()>(this, &DlgEditorSelectMap::OnBnEdit);
    if (Button* b = m_btnNewMap.get()) b->onClick += Delegate<void()>(this, &DlgEditorSelectMap::OnBnNewMap);
    if (Button* b = m_btnBack.get()) b->onClick += Delegate<void()>(this, &DlgEditorSelectMap::OnBnClose);
}

void DlgEditorSelectMap::OnSelectMap(const ListItemData& data) {
    const int* stage = std::get_if<int>(&data);
    const std::string* name = std::get_if<std::string>(&data);
    if (stage) {
        // A stage number counts only while the stage tab is showing; the custom-map branch checks
        // the name and that the map exists instead.
        if (!isStageTab() || !IsValidSelection(data)) return;
        GlobalData::selectStage = *stage;
    } else {
        // A custom map that fails the map checks still opens, so that the editor can mend it.
        if (!name || name->empty() || !MapDataMgr::Instance().IsCustomMapExist(*name)) return;
        GlobalData::selectCustomMap = *name;
    }
    Game::Instance()->UnloadGame();
    MapEditor* editor = MapEditor::Instance();
    editor->UnloadMap();
    if (stage)
        editor->LoadStageMap(*stage, false);
    else
        editor->LoadCustomMap(*name, false);
    PointPreviewAtMap();
}

void DlgEditorSelectMap::OnBnEdit() {
    CloseDialog();
    UIManager::Instance().CloseDialog<DlgStartMenu>();
    Game::Instance()->UnloadGame();
    MapEditor* editor = MapEditor::Instance();
    // A previewed map is edited in place, without a reload. With nothing loaded and neither a
    // positive stage nor a custom name on record, the menus close and no editing starts.
    if (editor->isMapLoaded() && editor->mapData()) {
        editor->StartEdit();
    } else if (GlobalData::lastLoadIsStage && GlobalData::lastLoadStage > 0) {
        editor->UnloadMap();
        editor->LoadStageMap(GlobalData::lastLoadStage, true);
    } else if (!GlobalData::lastLoadCustomMap.empty()) {
        editor->UnloadMap();
        editor->LoadCustomMap(GlobalData::lastLoadCustomMap, true);
    }
}

void DlgEditorSelectMap::OnBnNewMap() {
    UIManager::Instance().OpenDialog<DlgSetMapSize>();
}

// Takes down the size dialog that New map may have opened over the list.
void DlgEditorSelectMap::OnBnClose() {
    UIManager::Instance().CloseDialog<DlgSetMapSize>();
}

BG_REGISTER_DIALOG(DlgEditorSelectMap, DlgSelectMap, BG_FIELD(m_btnEdit), BG_FIELD(m_btnNewMap))

}  // namespace bg
