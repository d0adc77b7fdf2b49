#pragma once
// Captures every line of the log stream, from any thread, tests it against a list of conditions and
// writes the matches (by default every error, exception and assertion) to dated files under the data
// folder's "Log/": "LOG yy-MM-dd.txt". A background writer writes the collected entries every
// 500 ms, identical entries of one batch once with their count. A file that cannot be written costs
// its lines and one log line, never the game. Files older than LOG_KEEP_DAYS are removed at start.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Log.h"

namespace bg {

class LogMgr {
public:
    static constexpr int LOG_KEEP_DAYS = 14;
    static constexpr std::chrono::milliseconds WRITE_INTERVAL{500};

    struct LogInfo {
        int32_t eType = -1;  // a LogType, or -1 for any
        std::string strLogString;
        std::string strLogFile;  // file prefix; empty: the default file
        std::string strStackTrace;
    };

    struct LogInfoEx : LogInfo {
        std::vector<std::string> listLines;
        int64_t logTime = 0;  // unix milliseconds at creation

        void SetTimeNow();
        int64_t GetLogTime() const { return logTime; }
        bool IsEmpty() const;
        bool Equals(const LogInfoEx* other) const;
        LogInfoEx Clone() const { return *this; }
        void ParseLines();
        const std::vector<std::string>& GetLines() const { return listLines; }
        // Today's file of its prefix, or of the manager's default prefix.
        std::string GetLogPath(LogMgr& mgr) const;
        std::string GetAllLine(const std::string& lineSeparator) const;
    };

    using CallBack = Delegate<void(const LogInfoEx&)>;

    struct ConditionAndCallBack {
        LogInfoEx objCondition;
        CallBack pCallBack;

        bool IsEmpty() const { return objCondition.IsEmpty() && IsCallBackEmpty(); }
        bool IsCallBackEmpty() const { return pCallBack.IsEmpty(); }
        bool IsEqual(const ConditionAndCallBack& other) const {
            return objCondition.Equals(&other.objCondition) && pCallBack == other.pCallBack;
        }
        ConditionAndCallBack Clone() const { return *this; }
    };

    struct CompareLogInfo {
        bool operator()(const LogInfoEx& a, const LogInfoEx& b) const { return a.Equals(&b); }
        size_t operator()(const LogInfoEx& a) const;
    };

    // Where and how a manager works; the process's own takes the data folder, the writer thread and
    // the system clock.
    struct Settings {
        std::string dataDir{};
        bool runWriter = true;
        std::function<int64_t()> clock{};  // unix milliseconds; none: the system clock
    };

    // The process's manager, made by InitInstance; none before.
    static LogMgr* Instance();
    // Made once at start-up, after the data folder is known.
    static void InitInstance();
    // Stops the process's writer and writes its last batch (at exit).
    static void ShutdownInstance();

    explicit LogMgr(Settings settings);
    ~LogMgr();
    LogMgr(const LogMgr&) = delete;
    LogMgr& operator=(const LogMgr&) = delete;

    void AddLogConditionInfo(LogType logType);
    void AddLogConditionInfo(const LogInfoEx& logInfo);
    void AddDebugBreakCondition(const LogInfoEx& objCondition);
    void DelDebugBreakCondition(const LogInfoEx& objCondition);
    void SetDefaultLogFile(const std::string& sLogFileName);
    const std::string& defaultLogFile() const { return m_sDefaultLogFile; }
    bool EnableWriteFile() const { return m_bEnableWriteFile; }
    void SetEnableWriteFile(bool bEnable) { m_bEnableWriteFile = bEnable; }

    // One cycle of the writer: the queued entries, merged, appended to their files.
    void DumpLogToFile();
    // Today's file of a prefix, e.g. ".../Log/LOG 26-12-25.txt".
    std::string GetLogPath(const std::string& strFileNamePrefix);

    void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);

private:
    void CheckAndCallBack(const LogInfoEx& objLogInfo);
    void AddCallBackCondition(const ConditionAndCallBack& objCondition);
    void DelCallBackCondition(const ConditionAndCallBack& objCondition);
    void MarkAsWriteFile(const LogInfoEx& objLogInfo);
    void CacheLogInfo(LogInfoEx objLogInfo);
    void UpdateDumpCache();
    std::string GetLogPathPrefix(const std::string& strFileNamePrefix);
    std::ofstream* GetStreamWriter(const std::string& strFilePath,
                                   std::unordered_map<std::string, std::ofstream>& dictStreamWriter);
    void RemoveOldLogFiles();
    void WriterLoop();
    void StopWriter();
    int64_t Now() const;

    Settings m_settings;
    std::vector<ConditionAndCallBack> m_listCallBackCondition;
    std::mutex m_conditionLock;
    std::deque<LogInfoEx> m_queLogCache_MainThread;
    std::mutex m_objLogCacheLock;
    std::vector<LogInfoEx> m_listLogCache;
    std::mutex m_dumpLock;  // one write cycle at a time: the writer's, or the last one at the end
    std::unordered_map<std::string, std::string> m_dictPath;
    std::mutex m_pathLock;
    std::string m_sDefaultLogFile = "LOG";
    std::atomic<bool> m_bEnableWriteFile{true};
    bool m_bWriteFailing = false;  // reported once until a write succeeds again
    int m_subscription = 0;
    std::thread m_threadUpdate;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_bStop = false;
};

}  // namespace bg
