/*
 * Selects log lines by pattern and appends them to one text file per name and day. The
 * subscription hands lines to HandleLog, which calls the callback of each matching condition; the
 * conditions set up by the constructor queue errors, exceptions and asserts through CacheLogInfo.
 * DumpLogToFile, run by the writer thread at intervals and once more by the destructor, moves the
 * queue into its own list and writes that. The conditions, the queue and the dump have separate
 * locks, and a dump takes m_dumpLock before the queue's lock.
 */
#include "core/LogMgr.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "core/ReflectFunc.h"
#include "engine/platform/Platform.h"

namespace bg {
namespace {

std::unique_ptr<LogMgr>& TheInstance() {
    // The log stream's own statics must outlive the manager that unsubscribes from them at exit.
    static const bool logStreamFirst = (Log::Unsubscribe(0), true);
    (void)logStreamFirst;
    static std::unique_ptr<LogMgr> instance;
    return instance;
}

int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::tm LocalTime(int64_t unixMillis) {
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm tm{};
    // The reentrant form is needed because logging threads and the writer thread both convert
    // times.
    localtime_r(&seconds, &tm);
    return tm;
}

std::string DateText(int64_t unixMillis) {
    const std::tm tm = LocalTime(unixMillis);
    // 25 December 2026 gives "26-12-25", the form that DateOfLogFile reads back.
    return fmt::format("{:02}-{:02}-{:02}", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
}

void TrimLineEnds(std::string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}

// The frame through which every line reaches the subscribers, as GetStackTrace names it.
constexpr std::string_view kLogDispatchFrame = " bg::Log:Write(";

// Stops in a debugger only when one is attached; elsewhere a trap would end the game.
bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // "TracerPid:" has ten characters, so the number starts after them; it is 0 when no process
    // traces this one.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    return false;
}
void BreakIntoDebugger(const LogMgr::LogInfoEx&) {
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

// "LOG 26-12-25.txt" and the like: the prefix, a blank, the date and ".txt".
std::optional<std::tm> DateOfLogFile(const std::string& name) {
    // The date, its blank and ".txt" take 13 characters, so 14 leaves at least one for the prefix.
    if (name.size() < 14 || name.compare(name.size() - 4, 4, ".txt") != 0) return std::nullopt;
    const std::string date = name.substr(name.size() - 12, 8);
    if (name[name.size() - 13] != ' ') return std::nullopt;
    for (size_t i = 0; i < date.size(); ++i)
        if ((i == 2 || i == 5) ? date[i] != '-' : !std::isdigit(static_cast<unsigned char>(date[i])))
            return std::nullopt;
    std::tm tm{};
    // tm_year counts from 1900, so "26" becomes 126, the year 2026.
    tm.tm_year = 100 + std::stoi(date.substr(0, 2));
    tm.tm_mon = std::stoi(date.substr(3, 2)) - 1;
    tm.tm_mday = std::stoi(date.substr(6, 2));
    // Noon stands for the whole day, and the half day this adds or takes is allowed for in
    // RemoveOldLogFiles. With tm_isdst at -1, mktime works out daylight saving itself.
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return tm;
}

}  // namespace

// ---- Entries ----

void LogMgr::LogInfoEx::SetTimeNow() {
    const LogMgr* mgr = LogMgr::Instance();
    logTime = mgr ? mgr->Now() : SystemMillis();
}

bool LogMgr::LogInfoEx::IsEmpty() const {
    return strLogString.empty() && strStackTrace.empty() && eType == -1;
}

bool LogMgr::LogInfoEx::Equals(const LogInfoEx* other) const {
    return other && other->strLogString == strLogString && other->strStackTrace == strStackTrace &&
           other->eType == eType;
}

// Formats the entry once; a second call finds listLines filled and returns. It has to run on the
// thread that logged, since without a supplied stack it captures the current one.
void LogMgr::LogInfoEx::ParseLines() {
    if (IsEmpty() || !listLines.empty()) return;
    const std::tm tm = LocalTime(logTime);
    // 123 ms is shown as 1230; adding 1000 before the second remainder keeps times before 1970
    // from giving a negative fraction.
    const int64_t fraction = (logTime % 1000 + 1000) % 1000 * 10;  // four digits
    listLines.push_back("-------------------- Log Begin --------------------");
    listLines.push_back(fmt::format("==={0:>9} at [{1:02}:{2:02}:{3:02} {4:04}]===: {5}",
                                    LogTypeName(static_cast<LogType>(eType)), tm.tm_hour, tm.tm_min,
                                    tm.tm_sec, fraction, strLogString));
    if (!strStackTrace.empty()) {
        std::string stack = strStackTrace;
        TrimLineEnds(stack);
        listLines.push_back("===Stack===:" + stack);
    } else {
        std::string stack = ReflectFunc::GetStackTrace(0, 0);
        TrimLineEnds(stack);
        std::vector<std::string> lines;
        size_t start = 0;
        // The <= makes an empty stack yield one empty line, so the stack heading is still written.
        while (start <= stack.size()) {
            const size_t end = std::min(stack.find('\n', start), stack.size());
            lines.push_back(stack.substr(start, end - start));
            start = end + 1;
        }
        const auto dispatch = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find(kLogDispatchFrame) != std::string::npos;
        });
        // Everything up to and including the dispatch frame is the logger's own, so the stack
        // begins at the code that logged. If that frame is not found, all lines stay.
        if (dispatch != lines.end()) lines.erase(lines.begin(), dispatch + 1);
        std::string kept;
        for (size_t i = 0; i < lines.size(); ++i) {
            listLines.push_back(i == 0 ? "===Stack===:" + lines[i] : lines[i]);
            kept += (i ? "\n" : "") + lines[i];
        }
        // The captured stack is stored back because Equals and the hash use it: the same message
        // from two places then counts as two different entries.
        strStackTrace = kept;
    }
    listLines.push_back("-------------------- Log End --------------------\n");
}

std::string LogMgr::LogInfoEx::GetLogPath(LogMgr& mgr) const {
    // The default name is looked up when the entry is written, not when it was logged, so entries
    // still queued follow a change of the default.
    return mgr.GetLogPath(strLogFile.empty() ? mgr.m_sDefaultLogFile : strLogFile);
}

std::string LogMgr::LogInfoEx::GetAllLine(const std::string& lineSeparator) const {
    std::string all;
    for (const auto& line : listLines)
        all += line + lineSeparator + "\n";
    return all;
}

// The set in DumpLogToFile uses this type for both hashing and equality, so entries that compare
// equal must hash equal here. Any change to one side has to be matched in the other.
size_t LogMgr::CompareLogInfo::operator()(const LogInfoEx& a) const {
    const std::hash<std::string> h;
    return h(a.strLogString) ^ h(a.strStackTrace) ^ h(a.strLogFile) ^ static_cast<size_t>(a.eType);
}

// ---- The manager ----

LogMgr* LogMgr::Instance() {
    return TheInstance().get();
}

void LogMgr::InitInstance() {
    // A second call keeps the existing manager.
    if (!TheInstance()) TheInstance() = std::make_unique<LogMgr>(Settings{Platform::PersistentDataPath()});
}

void LogMgr::ShutdownInstance() {
    TheInstance().reset();
}

LogMgr::LogMgr(Settings settings) : m_settings(std::move(settings)) {
    GetLogPathPrefix(m_sDefaultLogFile);
    // This runs before the subscription, so its warnings about files it cannot remove do not reach
    // this manager.
    RemoveOldLogFiles();
    m_subscription = Log::Subscribe([this](LogType type, const std::string& message,
                                           const std::string& stack) { HandleLog(message, stack, type); });
    // Without the writer thread, entries wait in the queue until DumpLogToFile is called, at the
    // latest by the destructor.
    if (m_settings.runWriter) m_threadUpdate = std::thread([this] { WriterLoop(); });
    for (LogType type : {LogType::Error, LogType::Exception, LogType::Assert})
        AddLogConditionInfo(type);
}

LogMgr::~LogMgr() {
    // The order matters: first no new lines arrive, then the thread ends, and the last dump writes
    // what is still queued.
    Log::Unsubscribe(m_subscription);
    StopWriter();
    DumpLogToFile();
}

int64_t LogMgr::Now() const {
    return m_settings.clock ? m_settings.clock() : SystemMillis();
}

void LogMgr::AddLogConditionInfo(LogType logType) {
    LogInfoEx pattern;
    // With only the type set, the pattern matches every text and stack of that type.
    pattern.eType = static_cast<int32_t>(logType);
    AddLogConditionInfo(pattern);
}

void LogMgr::AddLogConditionInfo(const LogInfoEx& logInfo) {
    AddCallBackCondition({logInfo, CallBack(this, &LogMgr::MarkAsWriteFile)});
}

void LogMgr::AddDebugBreakCondition(const LogInfoEx& objCondition) {
    AddCallBackCondition({objCondition, CallBack(&BreakIntoDebugger)});
}

void LogMgr::DelDebugBreakCondition(const LogInfoEx& objCondition) {
    DelCallBackCondition({objCondition, CallBack(&BreakIntoDebugger)});
}

void LogMgr::SetDefaultLogFile(const std::string& sLogFileName) {
    // A dump reads the name under the same lock, so the name cannot change halfway through one.
    std::lock_guard lock(m_dumpLock);
    m_sDefaultLogFile = sLogFileName;
}

void LogMgr::AddCallBackCondition(const ConditionAndCallBack& objCondition) {
    if (objCondition.IsCallBackEmpty() || objCondition.IsEmpty()) return;
    std::lock_guard lock(m_conditionLock);
    for (const auto& c : m_listCallBackCondition)
        if (c.IsEqual(objCondition)) return;
    m_listCallBackCondition.push_back(objCondition);
}

void LogMgr::DelCallBackCondition(const ConditionAndCallBack& objCondition) {
    if (objCondition.IsEmpty()) return;
    std::lock_guard lock(m_conditionLock);
    std::erase_if(m_listCallBackCondition,
                  [&](const ConditionAndCallBack& c) { return c.IsEqual(objCondition); });
}

void LogMgr::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    try {
        LogInfoEx entry;
        entry.eType = static_cast<int32_t>(type);
        entry.strLogString = logString;
        entry.strStackTrace = stackTrace;
        entry.logTime = Now();
        CheckAndCallBack(entry);
    } catch (const std::exception& e) {
        Log::Error("LogMgr.HandleLog error: {0}", e.what());
    }
}

void LogMgr::CheckAndCallBack(const LogInfoEx& objLogInfo) {
    std::vector<ConditionAndCallBack> conditions;
    {
        std::lock_guard lock(m_conditionLock);
        // The callbacks run on a copy, without the lock, so they may log or change the conditions
        // themselves. A condition deleted meanwhile can still be called once from the copy.
        conditions = m_listCallBackCondition;
    }
    std::vector<ConditionAndCallBack> dead;
    for (const auto& c : conditions) {
        const LogInfoEx& p = c.objCondition;
        // A negative type or an empty text matches anything, and other texts match as substrings.
        // A pattern with type -1 and the text "disk" takes every line that contains "disk",
        // whatever its type.
        const bool matches =
            (p.eType < 0 || p.eType == objLogInfo.eType) &&
            (p.strLogString.empty() || objLogInfo.strLogString.find(p.strLogString) != std::string::npos) &&
            (p.strStackTrace.empty() || objLogInfo.strStackTrace.find(p.strStackTrace) != std::string::npos);
        if (!matches) continue;
        if (c.IsCallBackEmpty()) {
            // Conditions whose callback has become empty are collected here and erased after the
            // loop, under the lock again.
            dead.push_back(c);
        } else if (p.strLogFile.empty()) {
            c.pCallBack(objLogInfo);
        } else {
            // The pattern's file is set on a copy, so the conditions that follow still see the
            // entry without it.
            LogInfoEx copy = objLogInfo.Clone();
            copy.strLogFile = p.strLogFile;
            c.pCallBack(copy);
        }
    }
    if (dead.empty()) return;
    std::lock_guard lock(m_conditionLock);
    std::erase_if(m_listCallBackCondition, [&](const ConditionAndCallBack& c) {
        return std::any_of(dead.begin(), dead.end(),
                           [&](const ConditionAndCallBack& d) { return d.IsEqual(c); });
    });
}

void LogMgr::MarkAsWriteFile(const LogInfoEx& objLogInfo) {
    CacheLogInfo(objLogInfo);
}

void LogMgr::CacheLogInfo(LogInfoEx objLogInfo) {
    if (!m_bEnableWriteFile) return;
    // Formatting and stack capture happen before the lock is taken, so the writer is not held up
    // by them.
    objLogInfo.ParseLines();
    std::lock_guard lock(m_objLogCacheLock);
    m_queLogCache_MainThread.push_back(std::move(objLogInfo));
}

void LogMgr::UpdateDumpCache() {
    std::lock_guard lock(m_objLogCacheLock);
    if (m_bEnableWriteFile)
        for (auto& e : m_queLogCache_MainThread)
            m_listLogCache.push_back(std::move(e));
    // The queue is emptied even while writing is disabled, which drops entries queued before it
    // was switched off.
    m_queLogCache_MainThread.clear();
}

void LogMgr::DumpLogToFile() {
    std::lock_guard dumpLock(m_dumpLock);
    // The streams live for one dump only, so several entries for the same file share one opening.
    std::unordered_map<std::string, std::ofstream> writers;
    std::string failure;
    try {
        UpdateDumpCache();
        std::unordered_set<LogInfoEx, CompareLogInfo, CompareLogInfo> seen;
        for (const LogInfoEx& entry : m_listLogCache) {
            // Only the first of several equal entries is written. Skipping those without lines
            // also guarantees the front line that the insertion below steps over.
            if (!seen.insert(entry).second || entry.listLines.empty()) continue;
            const auto count = std::count_if(m_listLogCache.begin(), m_listLogCache.end(),
                                             [&](const LogInfoEx& e) { return e.Equals(&entry); });
            std::vector<std::string> lines = entry.listLines;
            // Three equal entries give one block with "RepeatCount:3" right after its opening
            // line.
            if (count > 1) lines.insert(lines.begin() + 1, "RepeatCount:" + std::to_string(count));
            const std::string path = entry.GetLogPath(*this);
            std::ofstream* out = GetStreamWriter(path, writers);
            if (!out) {
                failure = fmt::format("\"{0}\" cannot be opened for writing", path);
                break;
            }
            for (const auto& line : lines)
                *out << line << '\n';
            // Flushing after each entry brings a write error out here, while the path is known;
            // the rest of the batch is then given up.
            if (!out->flush()) {
                failure = fmt::format("\"{0}\" could not be written (disk full?)", path);
                break;
            }
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Cleared after a failure too: lost entries are not retried, so the list cannot grow for as
    // long as the disk refuses them.
    m_listLogCache.clear();
    for (auto& [path, out] : writers) {
        out.close();
        if (out.fail() && failure.empty()) failure = fmt::format("\"{0}\" could not be written", path);
    }
    // One line while writing fails, not one a cycle: the line itself would be queued to be written.
    const bool report = !failure.empty() && !m_bWriteFailing;
    // A failure sets the flag and a dump that wrote successfully clears it. A dump that opened no
    // file leaves it alone, so an idle cycle between two failures does not cause a second report.
    m_bWriteFailing = !failure.empty() ? true : (writers.empty() ? m_bWriteFailing : false);
    if (report)
        Log::Exception(fmt::format("LogMgr.DumpLogToFile error: {0}; these log lines are lost.", failure));
}

std::string LogMgr::GetLogPathPrefix(const std::string& strFileNamePrefix) {
    std::lock_guard lock(m_pathLock);
    if (auto it = m_dictPath.find(strFileNamePrefix); it != m_dictPath.end()) return it->second;
    // The blank before the dot is where GetLogPath puts the date: "LOG .txt" becomes "LOG
    // 26-12-25.txt". The undated path is what gets cached, so the cache outlasts midnight.
    std::string path = m_settings.dataDir + "/Log/" + strFileNamePrefix + " .txt";
    m_dictPath.emplace(strFileNamePrefix, path);
    return path;
}

std::string LogMgr::GetLogPath(const std::string& strFileNamePrefix) {
    std::string path = GetLogPathPrefix(strFileNamePrefix);
    if (path.empty()) return path;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path;
    // The day is that of the writing, so an entry logged just before midnight can land in the next
    // day's file.
    return path.insert(dot, DateText(Now()));
}

std::ofstream* LogMgr::GetStreamWriter(const std::string& strFilePath,
                                       std::unordered_map<std::string, std::ofstream>& dictStreamWriter) {
    if (strFilePath.empty()) return nullptr;
    std::string key = strFilePath;
    // Paths that differ only in case share one stream, opened under the spelling that came first.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto it = dictStreamWriter.find(key); it != dictStreamWriter.end()) return &it->second;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strFilePath).parent_path(), ec);
    std::ofstream out(strFilePath, std::ios::out | std::ios::app | std::ios::binary);
    if (!out) return nullptr;
    // The pointer stays valid while further files are added, because an unordered_map does not
    // move its elements when it grows.
    return &dictStreamWriter.emplace(key, std::move(out)).first->second;
}

void LogMgr::RemoveOldLogFiles() {
    if (m_settings.dataDir.empty()) return;
    const std::filesystem::path folder = std::filesystem::path(m_settings.dataDir) / "Log";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    const std::time_t now = static_cast<std::time_t>(Now() / 1000);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        auto date = DateOfLogFile(name);
        // Files whose names do not end in a date of the expected form are left alone.
        if (!date || !entry.is_regular_file(ec)) continue;
        const double ageDays = std::difftime(now, std::mktime(&*date)) / 86400.0;
        // Measured from noon, the last moment of the LOG_KEEP_DAYS-th day after the file's date is
        // half a day over, so the file survives that whole day and goes on the next.
        if (ageDays <= LOG_KEEP_DAYS + 0.5) continue;
        if (!std::filesystem::remove(entry.path(), ec) || ec)
            Log::Warning("LogMgr: the old log file \"{0}\" cannot be removed.", entry.path().string());
    }
}

void LogMgr::WriterLoop() {
    for (;;) {
        try {
            DumpLogToFile();
        } catch (const std::exception& e) {
            Log::Error("LogMgr.WriterLoop error: {0}", e.what());
        }
        std::unique_lock lock(m_stopLock);
        // The stop flag ends the wait early and returns without another dump; the destructor does
        // the last one after joining.
        if (m_stopSignal.wait_for(lock, WRITE_INTERVAL, [this] { return m_bStop; })) return;
    }
}

void LogMgr::StopWriter() {
    {
        std::lock_guard lock(m_stopLock);
        // Set under the lock so that the writer cannot test the flag, miss the signal and then
        // sleep a full interval.
        m_bStop = true;
    }
    m_stopSignal.notify_all();
    // Not joinable when no writer was started or it has been joined already.
    if (m_threadUpdate.joinable()) m_threadUpdate.join();
}

}  // namespace bg
