#pragma once
// Values of the process that several screens and the game world share. The game controller sets
// the two parents when it is made, and the client sets the hero's identifier on connecting. A
// device scope's reset (GlobalData.cpp) puts back the values written here.
#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "map/GameMode.h"

namespace bg {

struct GlobalData {
    // This device's player, and its hero role's identifier.
    static inline std::string HeroId;
    // The kind of game chosen on this device (a remote host's on its clients).
    static inline GAME_MODE gameMode = GAME_MODE::STAGE;
    // False after the main menu's multi-player choice, true again when the main menu resets.
    static inline bool isSinglePlayer = true;
    // The map chosen for the next game: a built-in stage (1..35, 0 before any choice) or a custom map.
    static inline bool isSelectStage = true;
    static inline int selectStage = 0;
    static inline std::string selectCustomMap;
    // The map of the last load or start request (and of the editor's last load or save).
    static inline bool lastLoadIsStage = true;
    static inline int lastLoadStage = 0;
    static inline std::string lastLoadCustomMap;
    // Whether the last match was won.
    static inline bool isWin = false;
    // Game-over dialogs in a row closed with the plain gold instead of a video.
    static inline int notWatchADTimes = 0;
    // Gold earned and not yet credited (offline reward, kill gold), and what a watched video pays.
    static inline int normalGold = 0;
    static inline int rewardGold = 0;
    // Where bombs and blast pieces are placed; none puts them at the scene's root.
    static inline Ref<SceneObject> BombParent;
    static inline Ref<SceneObject> explodeEffectRoot;
    // False while nothing of the match is ever drawn (the simulator): work that changes only the
    // picture (effects, model animation, blast pieces) is left out.
    static inline bool drawn = true;
};

}  // namespace bg
