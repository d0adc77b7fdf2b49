#pragma once
// The first and the latest start of the program, kept in the preferences as local date-times, and
// the time away since the previous start. Loads once, when it is created.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"

namespace bg {

class CommonFunction : public SceneSingleton<CommonFunction> {
public:
    static constexpr std::string_view FirstTimeRun = "FirstTimeRun";
    static constexpr std::string_view LastTimeRun = "LastTimeRun";
    static constexpr std::string_view DATE_TIME_FORMAT = "yyyy-MM-dd HH:mm";

    // True for the whole run in which no first start was stored yet (or it was unreadable).
    bool IsFirstTimeRun() const { return !m_tmFirstRun.has_value(); }
    // Minutes from the previous start to now, rounded halves to even; 0 on the first run. Negative
    // when the device clock was set back.
    int32_t GetOfflineMinutes() const;

    // Calendar time (milliseconds since 1970 UTC) as local "yyyy-MM-dd HH:mm", and back; none for a
    // text that is not such a date-time.
    static std::string FormatDateTime(int64_t unixMillis);
    static std::optional<int64_t> ParseDateTime(std::string_view text);

protected:
    void Awake() override;

private:
    // Calendar milliseconds; none stands for no time.
    std::optional<int64_t> m_tmFirstRun;
    std::optional<int64_t> m_tmLastRun;
};

}  // namespace bg
