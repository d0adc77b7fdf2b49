#pragma once
// The kinds of game and of pause request that the controller, the host and the records share.
#include "engine/Enum.h"

namespace bg {

#define BG_GAME_MODE(X) X(STAGE, 0) X(ENDLESS, 1) X(VERSUS, 2)
BG_DEFINE_ENUM(GAME_MODE, BG_GAME_MODE)

#define BG_PAUSE_TYPE(X) X(PLAY, 0) X(WAIT_PLAYER, 1) X(OPEN_MENU, 2) X(OPEN_STORE, 3) X(WATCH_AD, 4)
BG_DEFINE_ENUM(PAUSE_TYPE, BG_PAUSE_TYPE)

}  // namespace bg
