/*
 * Handles a choice in the map list and the start of the chosen map. OnSelectMap lets the base
 * class take the selection, then either hands it to a listener or loads it at once, depending on
 * isSinglePlayer. OnBnStartGame later plays what was loaded.
 */
#include "ui/DlgGameSelectMap.h"

#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {

void DlgGameSelectMap::Awake() {
    DlgSelectMap::Awake();
    if (Button* b = m_btnStart.get()) b->onClick += Delegate<void()>(this, &DlgGameSelectMap::OnBnStartGame);
}

void DlgGameSelectMap::OnSelectMap(const ListItemData& data) {
    // An invalid entry changes nothing: the list stays open and no event is raised.
    if (!IsValidSelection(data)) return;
    DlgSelectMap::OnSelectMap(data);
    if (!GlobalData::isSinglePlayer) {
        // The list closes before the event, so a listener may open its own dialog next.
        CloseDialog();
        onSelectFinish.Invoke();
        return;
    }
    Game* game = Game::Instance();
    // The earlier map goes first, so trying several maps in a row leaves just the latest loaded.
    game->UnloadGame();
    game->LoadGame(GAME_MODE::STAGE, GlobalData::isSelectStage, GlobalData::selectStage,
                   GlobalData::selectCustomMap);
}

void DlgGameSelectMap::OnBnStartGame() {
    CloseDialog();
    UIManager::Instance().CloseDialog<DlgStartMenu>();
    Game* game = Game::Instance();
    if (game->isGameLoaded())
        game->StartGame();
    else
        game->StartGame(GAME_MODE::STAGE, GlobalData::lastLoadIsStage, GlobalData::lastLoadStage,
                        GlobalData::lastLoadCustomMap);
}

BG_REGISTER_DIALOG(DlgGameSelectMap, DlgSelectMap, BG_FIELD(m_btnStart))

}  // namespace bg
