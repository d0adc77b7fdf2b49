#pragma once
// The application's main component: sets the frame rate, makes this device's host, opens the
// start menu and runs the start-up sequence behind it (offline gold, the background game, ads,
// custom maps). Escape asks whether to quit. Once a save of the preferences fails, it says so on
// screen, once: progress and gold will not be kept.
#include "engine/ComponentRegistry.h"
#include "engine/Routine.h"
#include "world/GlobalData.h"

namespace bg {

// Keeps a routine waiting until this device's client has connected and made the hero identifier.
struct WaitForHeroId : WaitUntil {
    WaitForHeroId() : WaitUntil([] { return !GlobalData::HeroId.empty(); }) {}
};

class GameMain : public Component {
    BG_COMPONENT(GameMain)
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    // The game's scene: the main canvas, the map view, the main camera, the game controller and
    // this component, which then makes the host and opens the start menu.
    static GameMain* CreateScene();

    // The game behind the start menu: the last played stage (or custom map) as a stage game.
    static void LoadGame();
    // The start-up sequence is over (a rejoin it began may still run).
    bool startedUp() const { return m_startedUp; }

    // The ad manager's events: a granted reward pays the video's gold; a closed video pays the
    // plain gold two frames later if nothing else has.
    void OnGainRewardItem();
    void OnRewardVideoClose();
    static void GainNormalGold();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine StartUp();
    void ShowSaveProblemOnce();

    bool m_adsSubscribed = false;
    bool m_startedUp = false;
    bool m_saveProblemShown = false;
};

}  // namespace bg
