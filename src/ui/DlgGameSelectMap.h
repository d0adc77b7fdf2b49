#pragma once
// The game's map list. In single-player, choosing a map loads it behind the list as a STAGE-mode
// game (a custom map too), and Start plays it. In multi-player (GlobalData's isSinglePlayer
// cleared), choosing closes the list and raises onSelectFinish; the choice is then in GlobalData
// (isSelectStage with selectStage or selectCustomMap). To pick a stage for another purpose:
//
//   GlobalData::isSinglePlayer = false;
//   auto* list = UIManager::Instance().OpenDialog<DlgGameSelectMap>();
//   list->ShowStageTab(true);
//   list->onSelectFinish += Delegate<void()>(this, &DlgLanGame::OnMapChosen);
#include "ui/DlgSelectMap.h"

namespace bg {

class DlgGameSelectMap : public DlgSelectMap {
    BG_COMPONENT(DlgGameSelectMap)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgGameSelectMap"}); }

    Event<> onSelectFinish;

    void OnSelectMap(const ListItemData& data) override;
    // Closes the list and the start menu and plays the loaded game (else the last map asked for).
    void OnBnStartGame();

protected:
    void Awake() override;

private:
    WidgetRef<Button> m_btnStart{this, "BtnStart"};
};

}  // namespace bg
