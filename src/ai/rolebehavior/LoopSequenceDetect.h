#pragma once
// Spots a role repeating itself: values are remembered in order, and a loop is reported once the
// whole remembered sequence has been made again, value by value.
#include <cstddef>
#include <vector>

namespace bg {

template <typename T>
class LoopSequenceDetect {
public:
    void SetMaxLength(int nMaxLength) { m_nMaxSequenceLength = nMaxLength; }

    bool CheckLoop(const T& value) {
        int unused = 0;
        return CheckLoop(value, unused);
    }
    // nLoopSeqLen is the loop's length when one completes with this value, else 0.
    bool CheckLoop(const T& value, int& nLoopSeqLen) {
        nLoopSeqLen = 0;
        if (m_list.empty()) {
            m_bLoop = false;
            m_list.push_back(value);
            m_curtIndex = 0;
            return false;
        }
        if (m_curtIndex >= m_list.size()) {
            m_bLoop = false;
            m_list.push_back(value);
            m_curtIndex = 0;
            while (m_list.size() > MaxLength())
                m_list.erase(m_list.begin());
            return false;
        }
        if (value == m_list[m_curtIndex]) {
            m_listTemp.push_back(value);
            if (m_curtIndex + 1 == m_list.size()) {
                m_curtIndex = 0;
                m_bLoop = true;
                m_listTemp.clear();
                nLoopSeqLen = static_cast<int>(m_list.size());
                return true;
            }
            ++m_curtIndex;
            return m_bLoop;
        }
        m_curtIndex = 0;
        m_bLoop = false;
        m_list.insert(m_list.end(), m_listTemp.begin(), m_listTemp.end());
        m_listTemp.clear();
        m_list.push_back(value);
        if (m_list.size() > MaxLength()) m_list.erase(m_list.begin());
        return false;
    }

private:
    size_t MaxLength() const {
        return m_nMaxSequenceLength > 0 ? static_cast<size_t>(m_nMaxSequenceLength) : 0;
    }

    std::vector<T> m_list;
    std::vector<T> m_listTemp;
    bool m_bLoop = false;
    size_t m_curtIndex = 0;
    int m_nMaxSequenceLength = 99;
};

}  // namespace bg
