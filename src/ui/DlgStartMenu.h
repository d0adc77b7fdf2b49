#pragma once
// The start menu over the game loaded in the background: the selected role, the gold, and Start
// with the mode and map it starts, which appear once a game is loaded.
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgStartMenu : public DlgBase {
    BG_COMPONENT(DlgStartMenu)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgStartMenu"}); }

    void OnBnStart();
    void OnBnSelectRole();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The map title follows the loaded game (another map may be chosen while the menu is open).
    void Update() override;

private:
    void Refresh();
    Routine ShowStartWhenLoaded();

    WidgetRef<Image> m_imgSelectRole{this, "RoleImage"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Button> m_btnStart{this, "BtnStart"};
    WidgetRef<Button> m_btnSelectRole{this, "BtnSelectRole"};
    WidgetRef<SceneObject> m_mapPlate{this, "MapPlate"};
    WidgetRef<Text> m_textMap{this, "MapPlate/Text"};
};

}  // namespace bg
