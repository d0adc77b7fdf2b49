/*
 * Collects log lines into a bounded text and shows it. Log callbacks arrive through a subscription
 * that lasts from OnEnable to OnDisable, pass the Wanted filter and wait in m_pending under a
 * lock. Update takes the waiting lines each frame, adds them through Append and sets the widget's
 * text once for all of them.
 */
#include "ui/DlgDebugInfo.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace bg {

void DlgDebugInfo::Awake() {
    if (Button* clear = m_btnClearAll.get())
        clear->onClick += Delegate<void()>(this, &DlgDebugInfo::OnBnClearAll);
}

void DlgDebugInfo::OnEnable() {
    // The callback captures this, so the subscription must end before the object does; OnDisable
    // sees to that.
    m_subscription = Log::Subscribe([this](LogType type, const std::string& message,
                                           const std::string& stack) { OnLog(type, message, stack); });
}

void DlgDebugInfo::OnDisable() {
    Log::Unsubscribe(m_subscription);
    m_subscription = -1;
}

void DlgDebugInfo::AddLogKeyword(const std::string& keyword) {
    m_setKeyword.insert(keyword);
}

void DlgDebugInfo::OnBnClearAll() {
    m_strInfo.clear();
    if (Text* text = m_textShow.get()) text->setText(m_strInfo);
}

bool DlgDebugInfo::Wanted(LogType type, const std::string& message) const {
    // Other types pass without a keyword; with no keywords set, warnings and plain log lines are
    // all held back.
    if (type != LogType::Warning && type != LogType::Log) return true;
    for (const std::string& keyword : m_setKeyword)
        if (!keyword.empty() && message.find(keyword) != std::string::npos) return true;
    return false;
}

void DlgDebugInfo::OnLog(LogType type, const std::string& message, const std::string& stackTrace) {
    if (message.empty() || !Wanted(type, message)) return;
    std::string entry = message + "\n";
    if (type == LogType::Exception) entry += stackTrace + "\n";
    std::lock_guard lock(m_pendingLock);
    m_pending.push_back(std::move(entry));
}

void DlgDebugInfo::Append(const std::string& text) {
    m_strInfo += text;
    // At 16010 characters the search starts at index 10; a line end found at 40 removes 41
    // characters and leaves 15969.
    if (m_strInfo.size() > kMaxInfo) {
        // Cut at a line start, so that no line shows in part.
        const size_t cut = m_strInfo.find('\n', m_strInfo.size() - kMaxInfo);
        m_strInfo.erase(0, cut == std::string::npos ? m_strInfo.size() - kMaxInfo : cut + 1);
    }
}

void DlgDebugInfo::Update() {
    DlgBase::Update();
    std::vector<std::string> lines;
    {
        // The swap empties m_pending and keeps the lock short: logging threads need not wait while
        // the text is rebuilt.
        std::lock_guard lock(m_pendingLock);
        lines.swap(m_pending);
    }
    Text* text = m_textShow.get();
    if (text && !lines.empty()) {
        for (const std::string& line : lines)
            Append(line);
        text->setText(m_strInfo);
    }
    if (Time::time() - m_tmUpdate >= 1) {
        m_tmUpdate = Time::time();
        transform().SetAsLastSibling();
    }
}

BG_REGISTER_DIALOG(DlgDebugInfo, DlgBase, BG_FIELD(m_textShow), BG_FIELD(m_btnClearAll))

}  // namespace bg
