#pragma once
// The start menu over the game loaded in the background: the selected role, the gold, the
// single-player mode (Stage or Endless, kept in the preferences) over the map it applies to, and
// Start, which appears once a game (or a map in the editor) is loaded. Buttons on the right lead to
// the map list, the map editor and, once LAN play connects it, to a LAN game; they stack from the bottom,
// hidden ones taking no room.
#include <functional>

#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "map/GameMode.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgStartMenu : public DlgBase {
    BG_COMPONENT(DlgStartMenu)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgStartMenu"}); }

    void OnBnStart();
    void OnBnSelectRole();
    // The game's map list, on the tab of the selected map's kind.
    void OnBnSelectMap();
    // Single-player only: the mode of the games started from here, stored for the next run.
    void SelectMode(GAME_MODE mode);

    // The map editor's list of maps to edit.
    void OnBnMapEditor();

    // The map editor stands above the dialogs: start-up installs how to open its map list, whether it
    // has a map loaded (Start then edits it) and how to start editing.
    struct EditorHooks {
        std::function<void()> openMapList;
        std::function<bool()> hasMap;
        std::function<void()> startEdit;
    };
    static inline EditorHooks editorHooks;

    // Multi-player: the LAN dialog, to join a room or host one.
    void OnBnLan();

    Button* lanButton() const { return m_btnLan.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The map title follows the loaded game (another map may be chosen while the menu is open).
    void Update() override;

private:
    void Refresh();
    void ShowMode();
    Routine ShowStartWhenLoaded();
    void OnToggleStage(bool isOn);
    void OnToggleEndless(bool isOn);

    WidgetRef<Image> m_imgSelectRole{this, "RoleImage"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Button> m_btnStart{this, "BtnStart"};
    WidgetRef<Button> m_btnSelectRole{this, "BtnSelectRole"};
    WidgetRef<Button> m_btnSelectMap{this, "BtnSelectMap"};
    WidgetRef<Button> m_btnLan{this, "BtnLan"};
    WidgetRef<Button> m_btnMapEditor{this, "BtnMapEditor"};
    WidgetRef<SceneObject> m_modeChoice{this, "ModeChoice"};
    WidgetRef<Toggle> m_toggleStage{this, "ModeChoice/ModeStage"};
    WidgetRef<Toggle> m_toggleEndless{this, "ModeChoice/ModeEndless"};
    WidgetRef<SceneObject> m_mapPlate{this, "MapPlate"};
    WidgetRef<Text> m_textMap{this, "MapPlate/Text"};
};

}  // namespace bg
