/*
 * Registers a callback that puts the shared values back to their defaults when the device scope
 * resets, so that a choice, a result or uncredited gold does not carry over.
 */
#include "world/GlobalData.h"

#include "engine/DeviceScope.h"

namespace bg {
namespace {

// As a fresh process starts: the values written beside their declarations.
const DeviceScope::OnReset kReset([] {
    GlobalData::HeroId.clear();
    GlobalData::gameMode = GAME_MODE::STAGE;
    GlobalData::isSinglePlayer = true;
    GlobalData::isSelectStage = true;
    GlobalData::selectStage = 0;
    GlobalData::selectCustomMap.clear();
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 0;
    GlobalData::lastLoadCustomMap.clear();
    GlobalData::isWin = false;
    GlobalData::notWatchADTimes = 0;
    GlobalData::normalGold = 0;
    GlobalData::rewardGold = 0;
    // Only the reference is dropped here; this code destroys no object.
    GlobalData::BombParent.reset();
    GlobalData::explodeEffectRoot.reset();
    GlobalData::drawn = true;
});

}  // namespace
}  // namespace bg
