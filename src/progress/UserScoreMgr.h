#pragma once
// The best score per map and game mode, kept in <data>/UserData/UserScore.dat.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "map/GameMode.h"
#include "map/SerializableDictionary.h"

namespace bg {

using DictLevelScore = SerializableDictionary<std::string, int32_t>;

struct UserScore {
    DictLevelScore dictScore;

    // {"dictScore":{"m_keys":[...],"m_values":[...]}}
    std::string ToJson() const;
    // None for a text that is not such a record (with the reason in `error`).
    static std::optional<UserScore> FromJson(std::string_view text, std::string* error = nullptr);
};

class UserScoreMgr {
public:
    static constexpr std::string_view LEVEL = "LEVEL";

    static UserScoreMgr& Instance();
    UserScoreMgr(const UserScoreMgr&) = delete;
    UserScoreMgr& operator=(const UserScoreMgr&) = delete;

    // The persistent data folder followed by "/UserData/", and the file in it.
    static std::string userScoreFolder();
    static std::string userScoreFullPath();
    // "LEVEL3_STAGE"; "castle_VERSUS" for a custom map.
    static std::string ScoreKey(int32_t nStage, GAME_MODE gameMode);
    static std::string ScoreKey(const std::string& strStageName, GAME_MODE gameMode);

    // Keeps the larger of the stored best (0 when none) and nScore, then writes the file.
    void UpdateUserScore(int32_t nStage, GAME_MODE gameMode, int32_t nScore);
    void UpdateUserScore(const std::string& strStageName, GAME_MODE gameMode, int32_t nScore);
    int32_t GetUserScore(int32_t nStage, GAME_MODE gameMode) const;
    int32_t GetUserScore(const std::string& strStageName, GAME_MODE gameMode) const;
    // Creates the folder when missing and replaces the whole file in one step.
    bool Save() const;

private:
    UserScoreMgr();
    void Load();
    void UpdateByKey(const std::string& key, int32_t nScore);
    int32_t GetByKey(const std::string& key) const;

    UserScore m_userScore;
};

}  // namespace bg
