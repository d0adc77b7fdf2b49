/*
 * Escapes each message into one line, mirrors it to stderr if its type or the verbose flag asks
 * for it, then hands it to the subscribers on the calling thread. Stderr and the subscriber list
 * have separate mutexes, and neither is held by the dispatch while a subscriber runs, so a
 * subscriber may itself log, subscribe or unsubscribe. A line logged by a subscriber can still
 * reach stderr, but is not dispatched again.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/StackTrace.h"

namespace bg {
namespace {

struct SubscriberEntry {
    int id;
    Log::Subscriber fn;
};

// Built on first use, so code that runs during static initialization can already subscribe.
std::mutex& SubscriberMutex() {
    static std::mutex m;
    return m;
}
std::vector<SubscriberEntry>& Subscribers() {
    static std::vector<SubscriberEntry> s;
    return s;
}
std::atomic<int> g_nextId{1};
std::atomic<bool> g_verbose{false};
std::mutex g_stderrMutex;
// Counted per thread, so a dispatch on one thread does not silence lines logged on another.
thread_local int t_dispatchDepth = 0;

// Works by exclusion: a type added to the enum is mirrored unless it is listed here.
bool MirroredByDefault(LogType type) {
    return type != LogType::Log && type != LogType::Warning;
}

// The length of the well-formed UTF-8 sequence at the start of `text` that is not a control
// character, or 0.
size_t PlainSequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs a non-empty text; EscapeLogText calls it only while bytes remain.
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        if (lead == 0xc2) low = 0xa0;  // U+0080 to U+009F are the C1 controls
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // Narrowing the second byte rules out overlong forms (e0 80 80) here and after f0; the f4
        // limit stops at U+10FFFF.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    }
    // The size test must come before byte(1), which would otherwise read past the end of a cut-off
    // sequence.
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enum, such as a number cast to LogType.
    return "Log";
}

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t length = PlainSequenceLength(text.substr(i))) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Just one byte is given up at a time, so a cut-off e2 82 becomes \xe2\x82 and reading
        // resumes at the next byte.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
                   c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // a C1 control
            // After c2 the second byte equals the code point: c2 85 is U+0085. The extra step
            // skips that byte.
            out += fmt::format("\\u{:04x}", next);
            ++i;
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
        ++i;
    }
    return out;
}

void Log::Write(LogType type, std::string_view rawMessage, std::string_view stackTrace) {
    const std::string message = EscapeLogText(rawMessage);
    if (g_verbose.load(std::memory_order_relaxed) || MirroredByDefault(type)) {
        std::lock_guard lock(g_stderrMutex);
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
        if (!stackTrace.empty() && type == LogType::Exception)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
    }
    // A subscriber that logs must not hear itself again, or one line could loop forever.
    if (t_dispatchDepth > 0) return;
    std::vector<SubscriberEntry> copy;
    {
        // Only the copy is made under the lock. A subscriber removed during the dispatch can
        // therefore still receive this line.
        std::lock_guard lock(SubscriberMutex());
        copy = Subscribers();
    }
    if (copy.empty()) return;
    const std::string stack(stackTrace);
    ++t_dispatchDepth;
    for (auto& entry : copy) {
        // Catching here lets the remaining subscribers run and the depth count return to its old
        // value.
        try {
            entry.fn(type, message, stack);
        } catch (const std::exception& e) {
            // Written directly to stderr, since Write would take this same mutex again.
            std::lock_guard lock(g_stderrMutex);
            std::fprintf(stderr, "[Error] log subscriber threw: %s\n", e.what());
        }
    }
    --t_dispatchDepth;
}

void Log::Exception(const std::exception& e) {
    Exception(std::string_view(e.what()));
}

void Log::Exception(std::string_view what) {
    Write(LogType::Exception, what, FormatStack(CaptureStack(1)));
}

int Log::Subscribe(Subscriber subscriber) {
    const int id = g_nextId.fetch_add(1);
    std::lock_guard lock(SubscriberMutex());
    Subscribers().push_back({id, std::move(subscriber)});
    return id;
}

void Log::Unsubscribe(int id) {
    std::lock_guard lock(SubscriberMutex());
    auto& subs = Subscribers();
    // An unknown id matches nothing, so unsubscribing twice has no effect.
    std::erase_if(subs, [id](const SubscriberEntry& e) { return e.id == id; });
}

void Log::SetVerbose(bool verbose) {
    g_verbose.store(verbose);
}
bool Log::IsVerbose() {
    return g_verbose.load();
}

}  // namespace bg
