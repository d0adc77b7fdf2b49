/*
 * Measures the time away between two starts. Awake takes the previous start out of the preferences
 * before it stores the current one, and GetOfflineMinutes counts from the copy held in memory.
 * FormatDateTime and ParseDateTime are the two halves of the storage form; both use the device's
 * local time zone.
 */
#include "progress/CommonFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "engine/Time.h"
#include "engine/platform/Prefs.h"

namespace bg {

// For -1 ms the division gives 0, less 1 is second -1, which is 23:59 in UTC and not 00:00.
// Seconds are not written, so reading the text back gives the start of the minute. Empty when the
// local time cannot be worked out.
std::string CommonFunction::FormatDateTime(int64_t unixMillis) {
    // Rounded down, so that a time before 1970 does not land on the next minute.
    const int64_t seconds = unixMillis / 1000 - (unixMillis % 1000 < 0 ? 1 : 0);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return fmt::format("{0:04}-{1:02}-{2:02} {3:02}:{4:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min);
}

std::optional<int64_t> CommonFunction::ParseDateTime(std::string_view text) {
    const std::string s(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, consumed = 0;
    const int fields =
        std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d%n", &year, &month, &day, &hour, &minute, &consumed);
    // %n is not counted among the fields; it tells how far the scan got, so that trailing text is
    // refused.
    if (fields != 5 || static_cast<size_t>(consumed) != s.size()) return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // Lets mktime find out whether summer time applies on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime rolls impossible dates over ("02-30" becomes March); such a text is not a date.
    if (t == static_cast<std::time_t>(-1) || local.tm_year != year - 1900 || local.tm_mon != month - 1 ||
        local.tm_mday != day || local.tm_hour != hour || local.tm_min != minute)
        return std::nullopt;
    return static_cast<int64_t>(t) * 1000;
}

void CommonFunction::Awake() {
    if (!AwakeSingleton()) return;
    const std::string now = FormatDateTime(Time::unixMillis());
    m_tmFirstRun = ParseDateTime(Prefs::GetString(FirstTimeRun));
    // The member stays empty on purpose after the store: IsFirstTimeRun reads it for the rest of
    // this run.
    if (!m_tmFirstRun) {
        Prefs::SetString(FirstTimeRun, now);
        Prefs::Save();
    }
    // Must be read before the next line overwrites it, or the time away would be lost.
    m_tmLastRun = ParseDateTime(Prefs::GetString(LastTimeRun));
    Prefs::SetString(LastTimeRun, now);
    Prefs::Save();
}

int32_t CommonFunction::GetOfflineMinutes() const {
    // 90 seconds are 1.5 minutes and give 2; 150 seconds are 2.5 and give 2 as well.
    if (IsFirstTimeRun() || !m_tmLastRun) return 0;
    const double minutes = static_cast<double>(Time::unixMillis() - *m_tmLastRun) / 60000.0;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int32_t>(std::clamp(std::nearbyint(minutes), -kMax, kMax));
}

}  // namespace bg
