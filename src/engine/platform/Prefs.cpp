#include "engine/platform/Prefs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    // Read from the file and not set since: asked for as another kind, it shows the file is damaged.
    bool fromFile = false;
};
using ValueMap = std::map<std::string, Entry, std::less<>>;

// A real file holds a dozen keys in well under a kilobyte; this is thousands of times that.
constexpr size_t kMaxFileBytes = 4u << 20;
// Damaged files kept aside at most; past that a new one stays in place, for the next Save to replace.
constexpr int kMaxSetAside = 1000;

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

std::string PrefsPath(const std::string& folder) {
    return folder + "/prefs.json";
}

// The first free name of prefs.json.bad, prefs.json.bad.1, prefs.json.bad.2 ...: no damaged file kept
// earlier is ever replaced.
std::optional<std::string> FreeSetAsideName(const std::string& path) {
    for (int n = 0; n < kMaxSetAside; ++n) {
        std::string name = n == 0 ? path + ".bad" : fmt::format("{}.bad.{}", path, n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    }
    return std::nullopt;
}

// Kept for inspection, and out of the way so that the next Save starts a clean file.
void SetAsideDamaged(const std::string& path, const std::string& problem) {
    const std::optional<std::string> aside = FreeSetAsideName(path);
    const bool moved = aside && Files::Rename(path, *aside);
    Log::Error("preferences file {} is damaged ({}); {}; starting from defaults", path, problem,
               moved
                   ? "moved it to " + *aside
                   : fmt::format("could not move it aside{}", aside ? "" : ": too many damaged files kept"));
}

template <typename T>
const char* KindName() {
    if constexpr (std::is_same_v<T, int>) return "an integer";
    if constexpr (std::is_same_v<T, float>) return "a number";
    return "a text";
}

const char* KindName(const Value& value) {
    return std::visit([](const auto& v) { return KindName<std::decay_t<decltype(v)>>(); }, value);
}

template <typename T>
std::optional<T> Get(std::string_view key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto it = state.values.find(key);
    if (it == state.values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second.value)) return *value;
    // Gold stored as 600.0 or "600" would read as none and be lost at the next save. The file goes
    // the way of a damaged one: kept aside, and everything it said replaced by defaults.
    if (it->second.fromFile) {
        SetAsideDamaged(PrefsPath(state.folder), fmt::format("member \"{}\" is {}, not {}", key,
                                                             KindName(it->second.value), KindName<T>()));
        std::erase_if(state.values, [](const auto& entry) { return entry.second.fromFile; });
    }
    return std::nullopt;
}

void Set(std::string_view key, Value value) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const auto it = state.values.find(key);
    if (it != state.values.end()) {
        it->second = Entry{std::move(value)};
    } else {
        state.values.emplace(std::string(key), Entry{std::move(value)});
    }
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
    // The file is one flat object.
    const std::optional<nlohmann::json> parsed = JsonReader::Parse(text, 1, &problem);
    if (!parsed) return std::nullopt;
    const nlohmann::json& root = *parsed;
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
        // The members come sorted, so each one goes at the end.
        values.emplace_hint(values.end(), key, Entry{std::move(*value), true});
    }
    return values;
}

}  // namespace

void Prefs::Load(const std::string& dataFolder) {
    const std::string path = PrefsPath(dataFolder);
    ValueMap values;
    std::string problem;
    if (const std::optional<std::string> text = Files::ReadAllText(path, kMaxFileBytes)) {
        if (std::optional<ValueMap> parsed = Parse(*text, problem)) values = std::move(*parsed);
    } else {
        // Something that is there but gives no text (a pipe, a device, a file too large or unreadable;
        // the read has logged which) is as damaged as a file that gives the wrong text.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            problem = fmt::format("not a regular file of at most {} bytes that can be read", kMaxFileBytes);
    }
    if (!problem.empty()) SetAsideDamaged(path, problem);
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
    nlohmann::json root = nlohmann::json::object();
    auto& members = root.get_ref<nlohmann::json::object_t&>();
    for (const auto& [key, entry] : state.values) {
        // In key order, so each member goes at the end: linear in the number of keys.
        const auto at = members.end();
        if (const int* i = std::get_if<int>(&entry.value)) {
            members.emplace_hint(at, key, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            members.emplace_hint(at, key, ToJsonNumber(*f));
        } else {
            members.emplace_hint(at, key, std::get<std::string>(entry.value));
        }
    }
    // Invalid UTF-8 in a text is written as U+FFFD rather than failing the whole file.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = PrefsPath(state.folder);
    // Load would refuse it as damaged: better said now than lost at the next start.
    if (text.size() > kMaxFileBytes) {
        state.saveProblem = fmt::format("the preferences take {} bytes, more than the {} a file may hold",
                                        text.size(), kMaxFileBytes);
        Log::Error("cannot write {}: {}", path, state.saveProblem);
        return false;
    }
    state.saveProblem.clear();
    return Files::WriteAllText(path, text, &state.saveProblem);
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
