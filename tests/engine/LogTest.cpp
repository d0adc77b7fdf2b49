#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"

namespace bg {

// Outside the anonymous namespace: only exported symbols have names in a stack text.
[[gnu::noinline]] void ReportFromNamedFunction() {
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
        Log::Error("from inside the subscriber");
    });
    Log::Info("one");
    EXPECT_EQ(heard, 1);
    Log::Unsubscribe(id);
    Log::Info("two");
    EXPECT_EQ(heard, 1);
}

TEST(LogTest, LinesFromManyThreadsAllArrive) {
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

}  // namespace
}  // namespace bg
