/*
 * Reads and writes the player's gold, role, stage progress, game mode and display settings as
 * single entries in the preferences. The object holds no values of its own, so a setter and a
 * later getter meet only through a shared key. Several getters repair what they read, by clamping
 * a number or falling back to a default, and a change ends with a save. The stage limit comes from
 * the packaged maps, which is why the stage getters ask for the last stage at each read.
 */
#include "progress/UserDataMgr.h"

#include <algorithm>

#include "core/AppConst.h"
#include "core/MessageHelper.h"
#include "engine/DeviceScope.h"
#include "engine/platform/Prefs.h"
#include "map/MapDataMgr.h"

namespace bg {

namespace {

// Clamping on the way in also covers a number that was stored under other limits; the default
// passes through the same clamp.
float ReadClamped(std::string_view key, float defaultValue, float minValue, float maxValue) {
    return std::clamp(Prefs::GetFloat(key, defaultValue), minValue, maxValue);
}

void WriteClamped(std::string_view key, float value, float minValue, float maxValue) {
    Prefs::SetFloat(key, std::clamp(value, minValue, maxValue));
    Prefs::Save();
}

}  // namespace

// The lambda makes the object here because the constructor is private and only the class's own
// code may call it.
UserDataMgr& UserDataMgr::Instance() {
    return DeviceScope::Instance<UserDataMgr>([] { return new UserDataMgr(); });
}

int UserDataMgr::goldAmount() const {
    return Prefs::GetInt(KeyGoldAmount, 0);
}

// Saves before the broadcast, so that a listener that calls goldAmount() reads the new amount.
void UserDataMgr::setGoldAmount(int value) {
    Prefs::SetInt(KeyGoldAmount, value);
    Prefs::Save();
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
}

// The role is stored as its enum number, so renumbering ROLE_TYPE would change which role an
// existing entry means.
ROLE_TYPE UserDataMgr::lastUserRole() const {
    return static_cast<ROLE_TYPE>(Prefs::GetInt(KeyLastUseRole, static_cast<int>(ROLE_TYPE::Bomber_Normal)));
}

void UserDataMgr::setLastUserRole(ROLE_TYPE roleType) {
    Prefs::SetInt(KeyLastUseRole, static_cast<int>(roleType));
    Prefs::Save();
}

bool UserDataMgr::isStage() const {
    return Prefs::GetInt(KeyIsStage, 1) == 1;
}

// At least 1, since std::clamp in the stage getters needs an upper bound that is not below the
// lower one.
int UserDataMgr::lastStage() {
    return std::max(MapDataMgr::LastStage(AppConst::MAX_STAGE), 1);
}

// A save from a build that shipped other stages may name one that is not packaged here.
int UserDataMgr::currentStage() const {
    return std::clamp(Prefs::GetInt(KeyCurrentStage, 1), 1, lastStage());
}

int UserDataMgr::maxStageReached() const {
    return std::clamp(Prefs::GetInt(KeyMaxStageReached, 1), 1, lastStage());
}

std::string UserDataMgr::curtCustomMap() const {
    return Prefs::GetString(KeyCurtCustomMap, "");
}

void UserDataMgr::SetCurrentStage(bool isStage, int nStage, const std::string& customMap) {
    Prefs::SetInt(KeyIsStage, isStage ? 1 : 0);
    Prefs::SetInt(KeyCurrentStage, nStage);
    // In a campaign of 10 stages with 5 reached, starting stage 3 keeps 5 and starting stage 7
    // stores 7.
    Prefs::SetInt(KeyMaxStageReached, std::max(maxStageReached(), nStage));
    Prefs::SetString(KeyCurtCustomMap, customMap);
    Prefs::Save();
}

// With 10 stages a request for stage 11 is cut back to 10, and nothing is written when 10 was
// reached already.
void UserDataMgr::UnlockStage(int nStage) {
    const int stage = std::clamp(nStage, 1, lastStage());
    if (stage <= maxStageReached()) return;
    Prefs::SetInt(KeyMaxStageReached, stage);
    Prefs::Save();
}

GAME_MODE UserDataMgr::singlePlayerMode() const {
    return Prefs::GetInt(KeyGameMode, 0) == static_cast<int>(GAME_MODE::ENDLESS) ? GAME_MODE::ENDLESS
                                                                                 : GAME_MODE::STAGE;
}

void UserDataMgr::setSinglePlayerMode(GAME_MODE mode) {
    Prefs::SetInt(KeyGameMode,
                  static_cast<int>(mode == GAME_MODE::ENDLESS ? GAME_MODE::ENDLESS : GAME_MODE::STAGE));
    Prefs::Save();
}

float UserDataMgr::GetGamePadScale() const {
    return ReadClamped(KeyGamePadScale, DEFAULT_PAD_SCALE, AppConst::MIN_PAD_SCALE, AppConst::MAX_PAD_SCALE);
}

void UserDataMgr::SetGamePadScale(float fScale) {
    WriteClamped(KeyGamePadScale, fScale, AppConst::MIN_PAD_SCALE, AppConst::MAX_PAD_SCALE);
}

float UserDataMgr::GetUIScale() const {
    return ReadClamped(KeyUIScale, DEFAULT_UI_SCALE, MIN_UI_SCALE, MAX_UI_SCALE);
}

void UserDataMgr::SetUIScale(float fScale) {
    WriteClamped(KeyUIScale, fScale, MIN_UI_SCALE, MAX_UI_SCALE);
}

float UserDataMgr::GetCameraAngle() const {
    return ReadClamped(KeyCameraAngle, DEFAULT_CAMERA_ANGLE, AppConst::MIN_CAMERA_ANGLE,
                       AppConst::MAX_CAMERA_ANGLE);
}

void UserDataMgr::SetCameraAngle(float fAngle) {
    WriteClamped(KeyCameraAngle, fAngle, AppConst::MIN_CAMERA_ANGLE, AppConst::MAX_CAMERA_ANGLE);
}

float UserDataMgr::GetCameraDstn() const {
    return ReadClamped(KeyCameraDstn, DEFAULT_CAMERA_DSTN, AppConst::MIN_CAMERA_DSTN,
                       AppConst::MAX_CAMERA_DSTN);
}

void UserDataMgr::SetCameraDstn(float fDstn) {
    WriteClamped(KeyCameraDstn, fDstn, AppConst::MIN_CAMERA_DSTN, AppConst::MAX_CAMERA_DSTN);
}

bool UserDataMgr::IsSoundEnable() const {
    // Unlike in isStage(), a stored number above 1 counts as on too.
    return Prefs::GetInt(KeyEnableSound, 1) > 0;
}

void UserDataMgr::SetSoundEnable(bool bEnable) {
    Prefs::SetInt(KeyEnableSound, bEnable ? 1 : 0);
    Prefs::Save();
}

std::string UserDataMgr::GetUserName() const {
    return Prefs::GetString(KeyUserName, DEFAULT_USER_NAME);
}

void UserDataMgr::SetUserName(const std::string& strName) {
    Prefs::SetString(KeyUserName, strName);
    Prefs::Save();
}

}  // namespace bg
