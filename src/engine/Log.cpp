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
thread_local int t_dispatchDepth = 0;

bool MirroredByDefault(LogType type) {
    return type != LogType::Log && type != LogType::Warning;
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
    return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (g_verbose.load(std::memory_order_relaxed) || MirroredByDefault(type)) {
        std::lock_guard lock(g_stderrMutex);
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                     message.data());
        if (!stackTrace.empty() && type == LogType::Exception)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
    }
    // A subscriber that logs must not hear itself again, or one line could loop forever.
    if (t_dispatchDepth > 0) return;
    std::vector<SubscriberEntry> copy;
    {
        std::lock_guard lock(SubscriberMutex());
        copy = Subscribers();
    }
    if (copy.empty()) return;
    const std::string msg(message);
    const std::string stack(stackTrace);
    ++t_dispatchDepth;
    for (auto& entry : copy) {
        try {
            entry.fn(type, msg, stack);
        } catch (const std::exception& e) {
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
    std::erase_if(subs, [id](const SubscriberEntry& e) { return e.id == id; });
}

void Log::SetVerbose(bool verbose) {
    g_verbose.store(verbose);
}
bool Log::IsVerbose() {
    return g_verbose.load();
}

}  // namespace bg
