#include "world/Game.h"

#include "core/MessageHelper.h"
#include "core/MessageName.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "map/MapDataMgr.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "ui/DlgDebugInfo.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"

namespace bg {

void Game::Awake() {
    if (!AwakeSingleton()) return;
    RoleFactory::Instance().Bind(&gameObject(), &Game::DestroyMapItem);
}

Role* Game::CreatePlayer(const std::string& guid, const Vector2& posGrid, ROLE_TYPE roleType,
                         const std::vector<MAP_ITEM>& items) {
    Role* role = RoleFactory::Instance().CreateRole(roleType, guid, posGrid, TEAM::TEAM1, false);
    if (!role) return nullptr;
    role->MakePlayer();
    for (MAP_ITEM item : items)
        role->OnGainItem(item);
    return role;
}

void Game::OnMapExtraInfo(const MsgMapExtraInfo& info) {
    m_bGameLoaded = true;
    m_timeLeft = info.mapTime;
}

void Game::LoadStageMap(int nStage) {
    MapLayer* map = MapLayer::Instance();
    if (!map) return;
    std::shared_ptr<MapData> mapData = MapDataMgr::Instance().GetStageMapData(nStage);
    if (!mapData) return;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = nStage;
    map->LoadMap(mapData);
    m_bGameLoaded = true;
}

void Game::OnStartGame() {
    Time::setTimeScale(1);
    m_nHeroScore = 0;
    m_nKill = 0;
    m_nLife = 0;
    m_gameState = GAME_STATE::PLAYING;
}

void Game::OnGameOver(const MsgGameOver&) {
    m_gameState = GAME_STATE::GAME_OVER;
}

void Game::OnContinueGame(int playTime) {
    m_gameState = GAME_STATE::PLAYING;
    m_timeLeft = static_cast<float>(playTime);
}

void Game::UpdateScore(int nScore, int nKill) {
    m_nHeroScore = nScore;
    m_nKill = nKill;
}

void Game::GetScore(int& nScore, int& nKill) const {
    nScore = m_nHeroScore;
    nKill = m_nKill;
}

void Game::OnDestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    if (MapLayer* map = MapLayer::Instance()) map->DelMapItem(posGrid, mapItem);
}

void Game::OnRoleGainMapItem(const std::string& guidRole, const Vector2& posGrid) {
    Role* role = RoleMgr::Instance().GetRole(guidRole);
    MapLayer* map = MapLayer::Instance();
    if (!role || !map) return;
    MapItem* item = map->GetHideItem(posGrid);
    if (!item || !item->IsBoostItem()) return;
    const MAP_ITEM itemType = item->ItemType();
    role->OnGainItem(itemType);
    map->DelMapItem(posGrid, itemType);
}

void Game::OnGainRewardItem(const std::string& guidRole, const std::vector<MAP_ITEM>& items) {
    Role* role = RoleMgr::Instance().GetRole(guidRole);
    if (items.empty() || !role) return;
    for (MAP_ITEM item : items)
        role->OnGainItem(item);
    MessageHelper::Broadcast(MessageName::UPDATE_STORE_ITEM_PRICE);
    MessageHelper::Broadcast(MessageName::UPDATE_STORE_BUTTON);
    MessageHelper::Broadcast(MessageName::UPDATE_ITEM_AMOUNT);
}

void Game::UnloadGame() {
    if (!m_bGameLoaded) return;
    m_bGameLoaded = false;
    Time::setTimeScale(1);
    m_gameState = GAME_STATE::NONE;
    RoleMgr::Instance().ClearAllRole();
    if (MapLayer* map = MapLayer::Instance()) map->ClearAllMapItem();
    // Bombs and other leftovers are made under this object too.
    const std::vector<Transform*> children = gameObject().transform().children();
    for (Transform* child : children)
        Engine::Instance().Destroy(&child->gameObject());
}

void Game::ExitGame() {
    UnloadGame();
    UIManager::Instance().CloseAllDialog({typeid(DlgDebugInfo)});
}

void Game::DestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    if (!NetworkFunc::IsHost() || !MapLayer::Instance() || IsStoneKind(mapItem)) return;
    MsgMapItemInfo msg;
    msg.posGrid = posGrid;
    msg.itemType = mapItem;
    GameFunc::SendMsg(MsgDefine::DestroyMapItem, msg);
}

}  // namespace bg
