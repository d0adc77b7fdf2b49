#pragma once
// The player's settings and progress, kept in the preferences. Every read goes to the preferences, so
// nothing here can drift from what is stored; every write saves at once.
#include <string>
#include <string_view>

#include "map/GameMode.h"
#include "map/MapEnums.h"

namespace bg {

class UserDataMgr {
public:
    static constexpr std::string_view KeyEnableSound = "KeyEnableSound";
    static constexpr std::string_view KeyGamePadScale = "KeyGamePadScale";
    static constexpr std::string_view KeyCameraAngle = "KeyCameraAngle";
    static constexpr std::string_view KeyCameraDstn = "KeyCameraDstn";
    static constexpr std::string_view KeyIsStage = "KeyIsStage";
    static constexpr std::string_view KeyCurrentStage = "KeyCurrentStage";
    static constexpr std::string_view KeyMaxStageReached = "KeyMaxStageReached";
    static constexpr std::string_view KeyCurtCustomMap = "KeyCurtCustomMap";
    static constexpr std::string_view KeyGoldAmount = "KeyGoldAmount";
    static constexpr std::string_view KeyLastUseRole = "KeyLastUseRole";
    static constexpr std::string_view KeyUserName = "KeyUserName";
    static constexpr std::string_view KeyGameMode = "KeyGameMode";
    static constexpr std::string_view KeyUIScale = "KeyUIScale";

    static constexpr float DEFAULT_PAD_SCALE = 1.2f;
    static constexpr float DEFAULT_CAMERA_ANGLE = 60;
    static constexpr float DEFAULT_CAMERA_DSTN = 10;
    // The size of the dialogs, a share of their designed size.
    static constexpr float DEFAULT_UI_SCALE = 1;
    static constexpr float MIN_UI_SCALE = 0.8f;
    static constexpr float MAX_UI_SCALE = 1.5f;
    static constexpr std::string_view DEFAULT_USER_NAME = "UnNamed";

    static UserDataMgr& Instance();
    UserDataMgr(const UserDataMgr&) = delete;
    UserDataMgr& operator=(const UserDataMgr&) = delete;

    int goldAmount() const;
    // Raises UPDATE_GOLD after storing.
    void setGoldAmount(int value);
    ROLE_TYPE lastUserRole() const;
    void setLastUserRole(ROLE_TYPE roleType);

    // Whether the last started game used a built-in stage; only a stored 1 counts.
    bool isStage() const;
    // Both read as a stage from 1 to lastStage().
    int currentStage() const;
    int maxStageReached() const;
    // The last stage of the campaign: the packaged stage maps decide it, at most MAX_STAGE.
    static int lastStage();
    std::string curtCustomMap() const;
    // The map of a match that starts; the highest stage reached only ever grows.
    void SetCurrentStage(bool isStage, int nStage, const std::string& customMap);
    // A won stage opens the next one in the map list, whether or not the player goes on to it.
    void UnlockStage(int nStage);

    // The start menu's choice for single-player games: STAGE or ENDLESS (anything else reads STAGE).
    GAME_MODE singlePlayerMode() const;
    void setSinglePlayerMode(GAME_MODE mode);

    // Pad scale, camera angle and distance, UI scale are clamped to their ranges when read and set.
    float GetGamePadScale() const;
    void SetGamePadScale(float fScale);
    float GetCameraAngle() const;
    void SetCameraAngle(float fAngle);
    float GetCameraDstn() const;
    void SetCameraDstn(float fDstn);
    float GetUIScale() const;
    void SetUIScale(float fScale);
    bool IsSoundEnable() const;
    void SetSoundEnable(bool bEnable);
    std::string GetUserName() const;
    void SetUserName(const std::string& strName);

private:
    UserDataMgr() = default;
};

}  // namespace bg
