#include "world/MakerBomber.h"

namespace bg {

BG_REGISTER_COMPONENT(MakerBomber, Role)

}  // namespace bg
