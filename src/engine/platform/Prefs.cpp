#include "engine/platform/Prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

struct State {
    std::mutex mutex;
    std::string folder;  // empty until Load
    ValueMap values;
    std::string saveProblem;
};

State& GetState() {
    static State state;
    return state;
}

template <typename T>
std::optional<T> Get(std::string_view key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto it = state.values.find(key);
    if (it == state.values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

void Set(std::string_view key, Value value) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto it = state.values.find(key);
    if (it != state.values.end()) {
        it->second = std::move(value);
    } else {
        state.values.emplace(std::string(key), std::move(value));
    }
}

std::string PrefsPath(const std::string& folder) {
    return folder + "/prefs.json";
}

// The shortest decimal that reads back as the same float, so the file says 0.8 rather than
// 0.800000011920929. Through double, a single magnitude (7.038531e-26) reads back one ulp off; such a
// float is stored as its exact double instead.
double ToJsonNumber(float value) {
    const std::string text = fmt::format("{}", value);
    double shortest = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shortest);
    if (error == std::errc() && static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

std::optional<Value> FromJson(const nlohmann::json& item, std::string& problem) {
    if (item.is_string()) return item.get<std::string>();
    if (item.is_number_unsigned()) {
        const auto n = item.get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
        problem = "is too large for an integer";
        return std::nullopt;
    }
    if (item.is_number_integer()) {
        const auto n = item.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
        problem = "is too large for an integer";
        return std::nullopt;
    }
    if (item.is_number_float()) {
        // Everything below FLT_MAX plus half an ulp rounds to a finite float; FLT_MAX itself is written
        // as 3.4028235e+38, which as a double is just above it.
        constexpr double kFloatLimit = 0x1.ffffffp127;
        const double d = item.get<double>();
        if (std::fabs(d) < kFloatLimit) return static_cast<float>(d);
        problem = "is out of range for a number";
        return std::nullopt;
    }
    problem = fmt::format("is {}, not an integer, number or text", item.type_name());
    return std::nullopt;
}

// The values of a prefs file, or none with the reason in `problem`.
std::optional<ValueMap> Parse(const std::string& text, std::string& problem) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        problem = fmt::format("the top level is {}, not an object", root.type_name());
        return std::nullopt;
    }
    ValueMap values;
    for (const auto& [key, item] : root.items()) {
        std::optional<Value> value = FromJson(item, problem);
        if (!value) {
            problem = fmt::format("member \"{}\" {}", key, problem);
            return std::nullopt;
        }
        values.emplace(key, std::move(*value));
    }
    return values;
}

}  // namespace

void Prefs::Load(const std::string& dataFolder) {
    const std::string path = PrefsPath(dataFolder);
    ValueMap values;
    if (const std::optional<std::string> text = Files::ReadAllText(path)) {
        std::string problem;
        if (std::optional<ValueMap> parsed = Parse(*text, problem)) {
            values = std::move(*parsed);
        } else {
            // Kept for inspection, and out of the way so the next Save starts a clean file.
            const std::string badPath = path + ".bad";
            const bool moved = Files::Rename(path, badPath);
            Log::Error("preferences file {} is damaged ({}); {}; starting from defaults", path, problem,
                       moved ? "moved it to " + badPath : std::string("could not move it aside"));
        }
    }
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.folder = dataFolder;
    state.values = std::move(values);
}

bool Prefs::Save() {
    State& state = GetState();
    // Held through the write, so that two Saves cannot land in the opposite order of their snapshots.
    std::lock_guard lock(state.mutex);
    if (state.folder.empty()) {
        Log::Error("cannot save preferences: no data folder loaded yet");
        state.saveProblem = "no data folder";
        return false;
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& [key, value] : state.values) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root[key] = ToJsonNumber(*f);
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a text is written as U+FFFD rather than failing the whole file.
    const std::string text =
        root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    state.saveProblem.clear();
    return Files::WriteAllText(PrefsPath(state.folder), text, &state.saveProblem);
}

std::string Prefs::SaveProblem() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.saveProblem;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key).value_or(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("cannot set preference \"{}\" to {}: only finite numbers can be saved", key, value);
        return;
    }
    Set(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (std::optional<std::string> value = Get<std::string>(key)) return std::move(*value);
    return std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.values.find(key) != state.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto it = state.values.find(key);
    if (it != state.values.end()) state.values.erase(it);
}

void Prefs::DeleteAll() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.values.clear();
}

}  // namespace bg
