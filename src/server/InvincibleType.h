#pragma once
// Which invincibility a role shows and the host honours: after a rebirth, or from the item.
#include "engine/Enum.h"

namespace bg {

#define BG_INVINCIBLE_TYPE(X) X(NONE, 0) X(INVINCIBLE_BORN, 1) X(INVINCIBLE, 2)
BG_DEFINE_ENUM(INVINCIBLE_TYPE, BG_INVINCIBLE_TYPE)

}  // namespace bg
