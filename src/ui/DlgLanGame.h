#pragma once
// The LAN dialog of the game, opened by the start menu's LAN button: join a room heard on the local
// network, or create one, in versus or playing a stage together, on a map of the stage list.
#include "engine/ui/Toggle.h"
#include "ui/DlgLanGameBase.h"

namespace bg {

class DlgLanGame : public DlgLanGameBase {
    BG_COMPONENT(DlgLanGame)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgLanGame"}); }
    // A room's host allows this many guests.
    static constexpr int MAX_GUESTS = 3;

    // Asks the room's name, then its map.
    void OnBnCreateHost();
    // Opens the map list on the stage tab; the choice made there opens the room.
    void ChooseMap();
    // The room's map is chosen (GlobalData's selection): this device hosts the room and announces it.
    void OnSelectMapFinish();
    void JoinServer(const LanServerInfo& info);
    void StoreUserName(const std::string& name);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToggleVersus(bool isOn);
    void OnToggleStage(bool isOn);

    WidgetRef<Button> m_btnCreateHost{this, "BtnCreateHost"};
    WidgetRef<Toggle> m_toggleVersus{this, "ModeVersus"};
    WidgetRef<Toggle> m_toggleStage{this, "ModeStage"};
};

}  // namespace bg
