/*
 * Keeps the best score per map and mode in memory and mirrors it in a JSON file. The manager reads
 * the file once, when it is constructed; later reads are answered from the dictionary, and an
 * update goes to the dictionary first and then writes the whole file again. Stage numbers and
 * custom map names are both turned into text keys, so the two kinds share one dictionary. Reading
 * is strict about the file's structure: an error is thrown inside UserScore::FromJson and comes
 * out as no record, not as a half-filled one.
 */
#include "progress/UserScoreMgr.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Descends from std::exception, so that the one catch in FromJson takes it together with the JSON
// parser's own errors.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The returned reference points into the parsed document, which therefore has to outlive it.
const json& Member(const json& object, const char* name, const char* where) {
    if (!object.is_object()) throw FormatError(fmt::format("{0} must be an object", where));
    auto it = object.find(name);
    if (it == object.end()) throw FormatError(fmt::format("{0} has no member {1}", where, name));
    return *it;
}

const json& Array(const json& j, const char* where) {
    if (!j.is_array()) throw FormatError(fmt::format("{0} must be an array", where));
    return j;
}

// Scores saturate at the int32 range, as map files do with their numbers.
int32_t ReadScore(const json& j) {
    if (!j.is_number()) throw FormatError("dictScore.m_values must hold numbers");
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Asked before is_number_integer(), which is true for unsigned numbers too; there a value
    // above the int64 range would wrap to a negative one. Here 3000000000 becomes 2147483647.
    if (j.is_number_unsigned())
        return static_cast<int32_t>(std::min<uint64_t>(j.get<uint64_t>(), static_cast<uint64_t>(kMax)));
    if (j.is_number_integer()) return static_cast<int32_t>(std::clamp<int64_t>(j.get<int64_t>(), kMin, kMax));
    // Clamps before the cast, because casting a double outside the int32 range is undefined. The
    // cast drops the fraction: 12.9 becomes 12.
    return static_cast<int32_t>(
        std::clamp(j.get<double>(), static_cast<double>(kMin), static_cast<double>(kMax)));
}

}  // namespace

std::string UserScore::ToJson() const {
    // Has to come first: the two lists written below, not the dictionary's entries, are what goes
    // into the text.
    dictScore.OnBeforeSerialize();
    ojson dict = ojson::object();
    dict["m_keys"] = dictScore.m_keys;
    dict["m_values"] = dictScore.m_values;
    ojson j = ojson::object();
    j["dictScore"] = std::move(dict);
    return j.dump();
}

std::optional<UserScore> UserScore::FromJson(std::string_view text, std::string* error) {
    try {
        const json j = json::parse(text.begin(), text.end());
        const json& dict = Member(j, "dictScore", "UserScore");
        UserScore score;
        for (const json& key : Array(Member(dict, "m_keys", "dictScore"), "dictScore.m_keys")) {
            if (!key.is_string()) throw FormatError("dictScore.m_keys must hold strings");
            score.dictScore.m_keys.push_back(key.get<std::string>());
        }
        for (const json& value : Array(Member(dict, "m_values", "dictScore"), "dictScore.m_values"))
            score.dictScore.m_values.push_back(ReadScore(value));
        // Up to here only the two lists are filled; lookups need the entries that this call makes
        // from them.
        if (!score.dictScore.OnAfterDeserialize()) throw FormatError("dictScore.m_keys repeats a key");
        return score;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

UserScoreMgr& UserScoreMgr::Instance() {
    return DeviceScope::Instance<UserScoreMgr>([] { return new UserScoreMgr(); });
}

UserScoreMgr::UserScoreMgr() {
    Load();
}

std::string UserScoreMgr::userScoreFolder() {
    return Platform::PersistentDataPath() + "/UserData/";
}

std::string UserScoreMgr::userScoreFullPath() {
    return userScoreFolder() + "UserScore.dat";
}

std::string UserScoreMgr::ScoreKey(int32_t nStage, GAME_MODE gameMode) {
    return fmt::format("{0}{1}_{2}", LEVEL, nStage, EnumName(gameMode));
}

std::string UserScoreMgr::ScoreKey(const std::string& strStageName, GAME_MODE gameMode) {
    return fmt::format("{0}_{1}", strStageName, EnumName(gameMode));
}

// A damaged file is handled like an empty one: the game goes on with no best scores, and the next
// update writes a sound file over it.
void UserScoreMgr::Load() {
    const std::string path = userScoreFullPath();
    // A missing file is normal before the first save, so it is not logged, unlike an unreadable or
    // empty one.
    if (!Files::Exists(path)) return;
    const std::optional<std::string> text = Files::ReadAllText(path);
    std::optional<UserScore> loaded;
    if (text && !text->empty()) loaded = UserScore::FromJson(*text);
    if (!loaded) {
        Log::Error("UserScoreMgr.Load  error: read file {0} failed.", path);
        return;
    }
    m_userScore = std::move(*loaded);
}

bool UserScoreMgr::Save() const {
    const std::string folder = userScoreFolder();
    if (!Files::CreateDirectories(folder)) {
        Log::Error("UserScoreMgr.Save error: cannot create folder {0}.", folder);
        return false;
    }
    return Files::WriteAllText(userScoreFullPath(), m_userScore.ToJson());
}

// A missing key reads as 0, so a first score of 0 or less adds no entry. With 500 stored, 300
// changes nothing and 700 replaces it; the file is written in either case.
void UserScoreMgr::UpdateByKey(const std::string& key, int32_t nScore) {
    if (nScore > GetByKey(key)) m_userScore.dictScore[key] = nScore;
    Save();
}

int32_t UserScoreMgr::GetByKey(const std::string& key) const {
    auto it = m_userScore.dictScore.find(key);
    return it == m_userScore.dictScore.end() ? 0 : it->second;
}

void UserScoreMgr::UpdateUserScore(int32_t nStage, GAME_MODE gameMode, int32_t nScore) {
    UpdateByKey(ScoreKey(nStage, gameMode), nScore);
}

void UserScoreMgr::UpdateUserScore(const std::string& strStageName, GAME_MODE gameMode, int32_t nScore) {
    UpdateByKey(ScoreKey(strStageName, gameMode), nScore);
}

int32_t UserScoreMgr::GetUserScore(int32_t nStage, GAME_MODE gameMode) const {
    return GetByKey(ScoreKey(nStage, gameMode));
}

int32_t UserScoreMgr::GetUserScore(const std::string& strStageName, GAME_MODE gameMode) const {
    return GetByKey(ScoreKey(strStageName, gameMode));
}

}  // namespace bg
