/*
 * Turns a text script into timed InputEvents and hands them to Input as the clock passes them.
 * Load reads a file and gives its text to Parse, which cuts comments, splits a line into words,
 * takes the first as the time and lets ReadEvent fill the event from the rest. One bad line
 * rejects the whole script, so a test never runs on half its input. Parse leaves the entries
 * sorted by time, and FeedUntil relies on that to walk them once with m_next.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

// Accepts a word only when the number fills it to the end: "12" reads as an int, while "1.5" and
// "12x" stop early and fail. Floating types also refuse "inf" and "nan", which from_chars would
// take.
template <typename T>
bool Number(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;
    return ec == std::errc() && ptr == end;
}

// Reads the arguments of one event into `e`; false when they do not fit its kind.
bool ReadEvent(const std::string& kind, const std::vector<std::string>& a, InputEvent& e) {
    using T = InputEvent::Type;
    auto key = [&](size_t i) {
        auto k = i < a.size() ? EnumParse<KeyCode>(a[i]) : std::nullopt;
        if (k) e.key = *k;
        return k.has_value() && *k != KeyCode::None;
    };
    auto integer = [&](size_t i, int& out) { return i < a.size() && Number(a[i], out); };
    auto point = [&](size_t i) {
        return i + 1 < a.size() && Number(a[i], e.position.x) && Number(a[i + 1], e.position.y);
    };
    // An exact count, so surplus words fail too. It stands first in the conditions below because
    // later terms index into the arguments.
    auto n = [&](size_t count) { return a.size() == count; };
    if (kind == "key_down" || kind == "key_up") {
        e.type = kind == "key_down" ? T::KeyDown : T::KeyUp;
        return n(1) && key(0);
    }
    if (kind == "mouse_move") {
        e.type = T::MouseMove;
        return n(2) && point(0);
    }
    if (kind == "mouse_down" || kind == "mouse_up") {
        e.type = kind == "mouse_down" ? T::MouseDown : T::MouseUp;
        // Button first, then the point from the second and third words: "0 640 360" gives index 0
        // at (640, 360), while button 3 is refused.
        return n(3) && integer(0, e.index) && e.index >= 0 && e.index < Input::kMouseButtons && point(1);
    }
    if (kind == "wheel") {
        e.type = T::MouseWheel;
        return n(1) && Number(a[0], e.value);
    }
    if (kind == "touch_down" || kind == "touch_move" || kind == "touch_up") {
        e.type = kind == "touch_down" ? T::TouchDown : kind == "touch_move" ? T::TouchMove : T::TouchUp;
        return n(3) && integer(0, e.index) && e.index >= 0 && point(1);
    }
    if (kind == "pad_connect" || kind == "pad_disconnect") {
        e.type = kind == "pad_connect" ? T::PadConnected : T::PadDisconnected;
        return n(1) && integer(0, e.index);
    }
    if (kind == "pad_down" || kind == "pad_up") {
        e.type = kind == "pad_down" ? T::PadButtonDown : T::PadButtonUp;
        auto b = a.size() == 2 ? EnumParse<PadButton>(a[1]) : std::nullopt;
        if (b) e.padButton = *b;
        return b && integer(0, e.index);
    }
    if (kind == "pad_axis") {
        e.type = T::PadAxisMoved;
        auto ax = a.size() == 3 ? EnumParse<PadAxis>(a[1]) : std::nullopt;
        if (ax) e.padAxis = *ax;
        return ax && integer(0, e.index) && Number(a[2], e.value);
    }
    if (kind == "focus") {
        e.type = T::Focus;
        e.value = n(1) && a[0] == "true" ? 1.0f : 0.0f;
        return n(1) && (a[0] == "true" || a[0] == "false");
    }
    if (kind == "text") {
        e.type = T::TextInput;
        // The words were split at whitespace, so a run of spaces in the script comes out as one.
        for (const std::string& word : a)
            e.text += (e.text.empty() ? "" : " ") + word;
        return !a.empty();
    }
    if (kind == "quit") {
        e.type = T::Quit;
        return n(0);
    }
    return false;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& source) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        // The braces zero the time. Number checks it with isfinite even when from_chars found no
        // number and left it untouched.
        Entry entry{};
        // At least two words are needed before w[1] and begin() + 2 are used below.
        const bool timed = w.size() >= 2 && Number(w[0], entry.time) && entry.time >= 0;
        if (!timed || !ReadEvent(w[1], std::vector<std::string>(w.begin() + 2, w.end()), entry.event)) {
            Log::Error("InputScript error: {} line {} does not read: \"{}\"", source, number, line);
            return std::nullopt;
        }
        script.m_entries.push_back(entry);
    }
    // Lines may stand in any order. The stable sort keeps file order for equal times, so a
    // key_down and key_up both at 1.0 stay in sequence.
    std::stable_sort(script.m_entries.begin(), script.m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        Log::Error("InputScript error: cannot read {}", path);
        return std::nullopt;
    }
    return Parse(*text, path);
}

// Due means at or before `now`: with entries at 0.5, 1.0 and 1.2, a call with 1.0 feeds two and
// leaves m_next at 2. A long frame may feed several at once.
void InputScript::FeedUntil(double now) {
    while (m_next < m_entries.size() && m_entries[m_next].time <= now)
        Input::Feed(m_entries[m_next++].event);
}

}  // namespace bg
