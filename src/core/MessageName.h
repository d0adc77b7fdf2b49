#pragma once
#include "engine/Enum.h"

namespace bg {

// Event ids of the event bus. The values are fixed: 0 and 4 to 6 are kept although nothing uses them.
#define BG_MESSAGE_NAME(X)         \
    X(None, 0)                     \
    X(PLAYER_ENTER, 1)             \
    X(PLAYER_LEAVE, 2)             \
    X(DISCONNECT, 3)               \
    X(UPDATE_WHOLE_MAP, 4)         \
    X(Add_MAP_ITEM, 5)             \
    X(DEL_MAP_ITEM, 6)             \
    X(UPDATE_TEAM_INFO, 7)         \
    X(UPDATE_LIFE, 8)              \
    X(UPDATE_SCORE, 9)             \
    X(UPDATE_GOLD, 10)             \
    X(UPDATE_STORE_ITEM_PRICE, 11) \
    X(UPDATE_STORE_BUTTON, 12)     \
    X(UPDATE_ITEM_AMOUNT, 13)      \
    X(UPDATE_SELECT_ROLE, 14)
BG_DEFINE_ENUM(MessageName, BG_MESSAGE_NAME)

}  // namespace bg
