#pragma once
// The debug panel: while shown it lists errors, assertions and exceptions from the log (of every
// thread), and warnings and information lines that contain one of its keywords; at most once per
// game second it comes back on top of the other dialogs.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgDebugInfo : public DlgBase {
    BG_COMPONENT(DlgDebugInfo)
public:
    // Stays up during play: the keys steer the game, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"DlgDebugInfo"}); }

    // The shown text keeps its newest part up to this size.
    static constexpr size_t kMaxInfo = 16000;

    void AddLogKeyword(const std::string& keyword);
    void OnBnClearAll();
    const std::string& info() const { return m_strInfo; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLog(LogType type, const std::string& message, const std::string& stackTrace);
    bool Wanted(LogType type, const std::string& message) const;
    void Append(const std::string& text);

    WidgetRef<Text> m_textShow{this, "Text"};
    WidgetRef<Button> m_btnClearAll{this, "BtnClear"};
    std::string m_strInfo;
    std::set<std::string> m_setKeyword;
    double m_tmUpdate = 0;
    int m_subscription = -1;
    // Lines from other threads wait here for the next frame.
    std::mutex m_pendingLock;
    std::vector<std::string> m_pending;
};

}  // namespace bg
