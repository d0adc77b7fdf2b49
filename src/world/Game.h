#pragma once
// The client side's controller of one game on this device: it asks the host to load and start
// maps, makes the player roles the host announces, keeps the numbers the status bar shows, steers
// the hero from the game pad, runs the game-over flow, and applies walls destroyed, items picked up
// and reward items. Roles and bombs are made under its object.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DialogHooks.h"
#include "core/SceneSingleton.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "map/GameMode.h"
#include "map/MapEnums.h"
#include "net/MsgRecords.h"
#include "server/GameServer.h"
#include "world/Role.h"

namespace bg {

class Game : public SceneSingleton<Game> {
public:
    // Game time that must pass between two video rewards.
    static constexpr float REWARD_INTERVAL = 30;
    // Game seconds from the end of a match to its game-over dialog.
    static constexpr double GAME_OVER_DIALOG_DELAY = 2;
    // Canvas heights that the play controls cover; the camera frames the hero between them. At the top
    // the status bar with its row of badges; at the bottom the shortcut bar, the joystick ring and the
    // fire pad, the last two grown by the pad size setting.
    static constexpr float CONTROLS_TOP = 232;
    static float ControlsBottom(float padScale, bool twoButtonPad);

    GAME_STATE gameState() const { return m_gameState; }
    bool isGameLoaded() const { return m_bGameLoaded; }
    bool hasReward() const { return m_nRewardAmount > 0; }
    Role* hero() const { return m_hero.get(); }

    // Requests to this device's host; nothing unless this device hosts and has a client. The two
    // with a map go out on the next frame and remember the map as the last one asked for.
    void LoadGame(GAME_MODE gameMode, bool bStage, int nStage, const std::string& customMap);
    void StartGame(GAME_MODE gameMode, bool bStage, int nStage, const std::string& customMap);
    void StartGame();
    void LoadLastGame();
    // The same map again, without the items kept from the last game.
    void ReplayGame();
    // The next stage, keeping the items; nothing after the last stage or for a custom map.
    void PlayNextLevel();
    // Only in a stage game on the host.
    void ContinueGame();

    // A player's role of the host's announcement; none when the factory makes none.
    Role* CreatePlayer(const std::string& guid, const Vector2& posGrid, ROLE_TYPE roleType,
                       const std::vector<MAP_ITEM>& items);
    // The host read the map asked for: it becomes the one to fall back on.
    void OnMapExtraInfo(const MsgMapExtraInfo& info);
    // The host could not read the map asked for and started nothing: say so, and go back to the
    // start menu over the last map it did read (stage 1 before any).
    void OnLoadMapFailed(const MsgStartGame& msg);
    // The stage's map into the map view; nothing without a map view or such a stage.
    void LoadStageMap(int nStage);
    void OnStartGame();
    // Kill gold, the hero's best score, the next stage opened by a stage won, then the game-over
    // dialog 2 s of game time later.
    void OnGameOver(const MsgGameOver& msg);
    // How the last match ended, and the hero's score in it.
    MsgGameOver::OVER_TYPE overType() const { return m_overType; }
    int overScore() const { return m_nOverScore; }
    void OnContinueGame(int playTime);
    void UpdateScore(int nScore, int nKill);
    void GetScore(int& nScore, int& nKill) const;
    void UpdateLife(int nLife) { m_nLife = nLife; }
    int GetLife() const { return m_nLife; }
    void SetLeftTime(float leftTime) { m_timeLeft = leftTime; }
    float GetLeftTime() const { return m_timeLeft; }
    void OnDestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem);
    // A pick-up, a reward and a hero made anew (a stage, a rebirth) all change what the hero holds:
    // the dialogs that show it are told each time.
    void OnRoleGainMapItem(const std::string& guidRole, const Vector2& posGrid);
    // Items granted by the host (a reward) go to the role in order.
    void OnGainRewardItem(const std::string& guidRole, const std::vector<MAP_ITEM>& items);
    // Back to no game: roles, map items and everything made under this object go.
    void UnloadGame();
    // The host ended the game: unload it and close the game's dialogs.
    void ExitGame();
    // The connection to the host is gone. In a match with a rejoin ticket the host is tried again;
    // otherwise, once confirmed, back to the start menu.
    void OnDisconnect();
    // Back into the match of the held ticket: the host is tried for its grace period behind a
    // "reconnecting" box whose button gives up as a lost connection does.
    void Rejoin();
    static constexpr std::string_view REJOIN_BOX = "Reconnecting";
    bool isRejoining() const { return m_rejoinSince >= 0; }
    // Accepted: the match's state follows and rebuilds the game. Refused: the connection is lost.
    void OnRejoinAnswer(const MsgReconnectAnswer& answer);
    // Joins another device's room as a guest: this device's own host goes and its client connects
    // there. False (logged) when no connection can be started; this device then hosts its own game
    // again.
    bool JoinRoom(const std::string& address, int port);
    // Leaves any match and room: this device's connection closes (a room it hosted closes for every
    // guest), its own start-up host is made again and the last played map loads behind the start
    // menu, which opens when `openStartMenu`.
    void ReturnToOwnHost(bool openStartMenu);

    // Reward items earned by watching videos.
    void GainRewardItem();
    void ConsumeRewardItem() { m_nRewardAmount = 0; }
    // Calls back once REWARD_INTERVAL of game time has passed since the last reward.
    void WaitForRewardCDInterval(std::function<void()> cbFinish);
    // An interstitial (not forced), at once below 1 ms, else after that much wall-clock time.
    static void ShowInterstitialAD(float fDelayTime);

    // Opens the joystick pad and steers the hero with its directions and fire buttons 1 and 2.
    void RegisterGamePad();
    void UnregisterGamePad();
    // The pad layout for the hero's bomber: two fire buttons for throwers, one otherwise.
    void UpdateGamePadKey(bool bOpenGamePad);
    void BindCameraToHero();
    // In a multi-player game, paints the role in its team record's colour.
    void ChangeTeamColor(Role* role);
    // Every open dialog but the debug information.
    void CloseGameDialog();

    // Given to bombs: on the host device, asks the host to destroy a wall the fire reached.
    static void DestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Sends a map request on the next frame, if this device still has a client then.
    using MapRequestId = MsgId<MsgStartGame>;  // LoadGame or StartGameAtOnce
    void SendMapRequest(MapRequestId msgType, GAME_MODE gameMode, bool bStage, int nStage,
                        const std::string& customMap);
    void UpdateCameraFraming();
    void CelebrateWin();
    Routine OpenGameOverDialog();
    void OnDisconnectConfirm();
    void ShowLostConnection();
    void TryRejoin();
    void StopRejoin();
    void AddHeroGold(const std::string& guidRole, MAP_ITEM item) const;
    // The store and the shortcut bar refresh what they show of the items held.
    static void AnnounceItemsChanged();

    // This controller's handlers of the pad.
    GamePadHandlers PadHandlers();
    void OnDirectionDown(Vector2 direction);
    void OnDirectionUp(Vector2 direction);
    void OnFireDown();
    void OnFireUp() {}
    void OnFire2Down();
    void OnFire2Up() {}

    struct MapChoice {
        bool isStage = true;
        int stage = 1;
        std::string customMap;
    };
    MapChoice m_lastGoodMap;

    Ref<SceneObject> m_bombParent;
    Ref<SceneObject> m_explodeEffectRoot;
    Ref<Role> m_hero;
    int m_nRewardAmount = 0;
    double m_tmGainReward = 0;
    int m_nHeroScore = 0;
    int m_nKill = 0;
    int m_nLife = 0;
    MsgGameOver::OVER_TYPE m_overType = MsgGameOver::OVER_TYPE::LOSE;
    int m_nOverScore = 0;
    float m_timeLeft = 0;
    GAME_STATE m_gameState = GAME_STATE::NONE;
    bool m_bTwoButtonPad = false;
    // A direction let go; the stop is sent at the end of the frame unless a new direction follows.
    bool m_bStopPending = false;
    bool m_bGameLoaded = false;
    double m_rejoinSince = -1;  // unscaled time the rejoin began, or -1
};

}  // namespace bg
