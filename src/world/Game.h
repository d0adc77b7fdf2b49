#pragma once
// The client side's controller of one game on this device: it makes the player roles the host
// announces, keeps the numbers the status bar shows, and applies walls destroyed and items picked
// up. Roles and bombs are made under its object.
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/math/Vector2.h"
#include "map/MapEnums.h"
#include "net/MsgRecords.h"
#include "server/GameServer.h"
#include "world/Role.h"

namespace bg {

class Game : public SceneSingleton<Game> {
public:
    GAME_STATE gameState() const { return m_gameState; }
    bool isGameLoaded() const { return m_bGameLoaded; }

    // A player's role of the host's announcement; none when the factory makes none.
    Role* CreatePlayer(const std::string& guid, const Vector2& posGrid, ROLE_TYPE roleType,
                       const std::vector<MAP_ITEM>& items);
    void OnMapExtraInfo(const MsgMapExtraInfo& info);
    // The stage's map into the map view; nothing without a map view or such a stage.
    void LoadStageMap(int nStage);
    void OnStartGame();
    void OnGameOver(const MsgGameOver& msg);
    void OnContinueGame(int playTime);
    void UpdateScore(int nScore, int nKill);
    void GetScore(int& nScore, int& nKill) const;
    void UpdateLife(int nLife) { m_nLife = nLife; }
    int GetLife() const { return m_nLife; }
    void SetLeftTime(float leftTime) { m_timeLeft = leftTime; }
    float GetLeftTime() const { return m_timeLeft; }
    void OnDestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem);
    void OnRoleGainMapItem(const std::string& guidRole, const Vector2& posGrid);
    // Items granted by the host (a reward) go to the role in order; the store then refreshes.
    void OnGainRewardItem(const std::string& guidRole, const std::vector<MAP_ITEM>& items);
    // Back to no game: roles, map items and everything made under this object go.
    void UnloadGame();
    // The host ended the game: unload it and close the game's dialogs.
    void ExitGame();

    // Given to bombs: on the host device, asks the host to destroy a wall the fire reached.
    static void DestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem);

protected:
    void Awake() override;

private:
    int m_nHeroScore = 0;
    int m_nKill = 0;
    int m_nLife = 0;
    float m_timeLeft = 0;
    GAME_STATE m_gameState = GAME_STATE::NONE;
    bool m_bGameLoaded = false;
};

}  // namespace bg
