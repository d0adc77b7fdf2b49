#pragma once
// Values of the process that several screens and the game world share. The game controller sets
// the two parents when it is made, and the client sets the hero's identifier on connecting.
#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "world/GameMode.h"

namespace bg {

struct GlobalData {
    // This device's player, and its hero role's identifier.
    static inline std::string HeroId;
    // The kind of game chosen on this device (a remote host's on its clients).
    static inline GAME_MODE gameMode = GAME_MODE::STAGE;
    // The map of the last load or start request.
    static inline bool lastLoadIsStage = true;
    static inline int lastLoadStage = 0;
    // Whether the last match was won.
    static inline bool isWin = false;
    // Where bombs and blast pieces are placed; none puts them at the scene's root.
    static inline Ref<SceneObject> BombParent;
    static inline Ref<SceneObject> explodeEffectRoot;
};

}  // namespace bg
