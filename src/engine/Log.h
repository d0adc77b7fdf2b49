#pragma once
// The log stream: every line goes to the subscribers (on the thread that logged) and is mirrored to
// stderr — errors, assertions and exceptions always, everything with verbose mirroring. A message is
// one line: its control characters arrive escaped, so that text from a peer or a file cannot forge
// lines or terminal sequences.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bg {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// The text with line breaks, tabs and other control characters (C0, DEL, C1) written as \n, \r,
// \t, \xNN or \u00NN, and bytes that are not UTF-8 as \xNN; anything else unchanged.
std::string EscapeLogText(std::string_view text);

class Log {
public:
    using Subscriber =
        std::function<void(LogType type, const std::string& message, const std::string& stackTrace)>;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Assertion(std::string_view message) { Write(LogType::Assert, message); }
    // Logs the exception's text with the stack of the place that caught it.
    static void Exception(const std::exception& e);
    static void Exception(std::string_view what);

    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Returns an id for Unsubscribe. Subscribers may log; their own lines do not come back to them.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);

    static void SetVerbose(bool verbose);
    static bool IsVerbose();
};

}  // namespace bg
