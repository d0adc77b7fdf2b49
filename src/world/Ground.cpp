#include "world/Ground.h"

namespace bg {

BG_REGISTER_COMPONENT(Ground, Component)

}  // namespace bg
