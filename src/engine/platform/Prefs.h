#pragma once
// The player's preferences: a flat table of named integers, numbers and texts, kept in memory and
// written to <data folder>/prefs.json by Save. The three kinds are separate: a key holds one kind at a
// time, and reading it as another kind gives the default. When the value came from the file, that
// read also shows the file damaged (gold stored as 600.0 or "600"), handled as in Load. Safe to use
// from any thread.
#include <string>
#include <string_view>

namespace bg {

class Prefs {
public:
    // Replaces the values in memory with those of <dataFolder>/prefs.json; later Saves write there.
    // A missing file means no values. A damaged file (not a regular file, larger than 4 MiB, or not
    // one flat JSON object of integers, numbers and texts) is logged, moved aside to the first free
    // name of prefs.json.bad, prefs.json.bad.1, ... and treated as empty, so one bad write never keeps
    // the game from starting and no damaged file kept earlier is lost.
    static void Load(const std::string& dataFolder);
    // Writes every value, keys sorted, replacing the file atomically and durably. False (and an error
    // line) when the file cannot be written, would be too large for Load, or Load was never called.
    static bool Save();
    // Why the last Save failed (the system's reason, e.g. "Permission denied"); empty when it
    // succeeded or none has run.
    static std::string SaveProblem();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // NaN and infinities have no JSON form; they are refused with an error line.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace bg
