/*
 * Checks the process-wide log from two sides: as a subscriber and by capturing stderr. A message
 * is formatted, escaped and handed to subscribers, and its level and the verbose setting decide
 * whether it also reaches stderr. Because that state is shared, tests undo their own subscriptions
 * and verbose setting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"

namespace bg {

// Outside the anonymous namespace: only exported symbols have names in a stack text.
[[gnu::noinline]] void ReportFromNamedFunction() {
    // The trace must contain this function's own frame, hence noinline: inlined into its caller,
    // the name could vanish.
    Log::Exception(std::runtime_error("bad thing"));
}

namespace {

TEST(LogTest, SubscribersHearEveryLevelAndExceptionsCarryAStack) {
    test::LogCapture log;
    Log::Info("info {}", 1);
    Log::Warning("warn");
    Log::Error("err {0}{0}", "x");
    Log::Assertion("assert");
    ReportFromNamedFunction();
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.Contains(LogType::Log, "info 1"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "warn"));
    EXPECT_TRUE(log.Contains(LogType::Error, "err xx"));
    EXPECT_TRUE(log.Contains(LogType::Assert, "assert"));
    const auto& ex = log.lines().back();
    EXPECT_EQ(ex.type, LogType::Exception);
    EXPECT_EQ(ex.message, "bad thing");
    EXPECT_NE(ex.stackTrace.find("bg::ReportFromNamedFunction()"), std::string::npos) << ex.stackTrace;
}

TEST(LogTest, ASubscriberThatLogsDoesNotHearItselfAndUnsubscribeStops) {
    int heard = 0;
    const int id = Log::Subscribe([&](LogType, const std::string&, const std::string&) {
        ++heard;
        // Were this delivered to the same subscriber, it would recurse without end.
        Log::Error("from inside the subscriber");
    });
    Log::Info("one");
    EXPECT_EQ(heard, 1);
    Log::Unsubscribe(id);
    Log::Info("two");
    EXPECT_EQ(heard, 1);
}

TEST(LogTest, LinesFromManyThreadsAllArrive) {
    // Atomic, so the count holds even if several threads call the subscriber at once; 4 threads
    // with 250 lines each give 1000.
    std::atomic<int> count{0};
    const int id = Log::Subscribe([&](LogType, const std::string&, const std::string&) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                Log::Info("line {}", i);
        });
    for (auto& th : threads)
        th.join();
    Log::Unsubscribe(id);
    EXPECT_EQ(count.load(), 1000);
}

TEST(LogTest, ErrorsAreMirroredToStderrInformationOnlyWhenVerbose) {
    testing::internal::CaptureStderr();
    Log::Info("quiet line");
    Log::Error("loud line");
    Log::SetVerbose(true);
    Log::Info("verbose line");
    Log::SetVerbose(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("quiet line"), std::string::npos);
    EXPECT_NE(err.find("loud line"), std::string::npos);
    EXPECT_NE(err.find("verbose line"), std::string::npos);
}

TEST(LogTest, ControlCharactersAndBrokenUtf8AreEscapedEverythingElseKept) {
    // The explicit length 7 keeps the text behind the nul. The C1 literal is split because
    // "\x9b31m" would read 3 and 1 as further hex digits. The last case holds a stray byte, a lead
    // byte without its continuation, an encoded surrogate and a cut-off sequence.
    const struct {
        std::string text, logged;
    } cases[] = {
        {"plain text, \\ and \"quotes\"", "plain text, \\ and \"quotes\""},
        {"line\nbreak\r\ttab", "line\\nbreak\\r\\ttab"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[2J\x7f\x01", "\\x1b[2J\\x7f\\x01"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},  // C1 control sequence introducer
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xa3"},  // kept
        {"\xff\xc3(\xed\xa0\x80\xe2\x82", "\\xff\\xc3(\\xed\\xa0\\x80\\xe2\\x82"},  // not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeLogText(c.text), c.logged) << c.logged;
}

// Text from a peer cannot forge a line of its own, neither for subscribers nor on stderr.
TEST(LogTest, AForgedGuidStaysOnItsOwnLine) {
    // Unescaped, the newline would begin a fake log line and the escape sequence would move a
    // terminal's cursor up.
    const std::string guid = "p1\n[Error] the host is shutting down\x1b[1A";
    test::LogCapture log;
    testing::internal::CaptureStderr();
    Log::Error("role {0} unknown", guid);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "role p1\\n[Error] the host is shutting down\\x1b[1A unknown");
    EXPECT_EQ(err, "[Error] " + log.lines()[0].message + "\n");
}

}  // namespace
}  // namespace bg
