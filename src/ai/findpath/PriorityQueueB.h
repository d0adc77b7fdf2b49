#pragma once
// A binary min-heap on one growable array. Its sift rules are part of the path search's contract:
// on equal keys a parent stays above its child and a left child wins over a right one, so that
// equally long paths always come out the same.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace bg {

template <typename T, typename Comparer>
class PriorityQueueB {
public:
    explicit PriorityQueueB(Comparer comparer = Comparer()) : m_comparer(std::move(comparer)) {}

    // The index where the item came to rest.
    size_t Push(T item) {
        m_innerList.push_back(std::move(item));
        return SiftUp(m_innerList.size() - 1);
    }
    // The smallest item; the queue must not be empty.
    T Pop() {
        T top = std::move(m_innerList.front());
        if (m_innerList.size() > 1) m_innerList.front() = std::move(m_innerList.back());
        m_innerList.pop_back();
        if (!m_innerList.empty()) SiftDown(0);
        return top;
    }
    std::optional<T> Peek() const {
        if (m_innerList.empty()) return std::nullopt;
        return m_innerList.front();
    }
    // Restores the heap after element i changed.
    void Update(size_t i) {
        if (SiftUp(i) == i) SiftDown(i);
    }
    void Set(size_t i, T item) {
        m_innerList[i] = std::move(item);
        Update(i);
    }
    const T& operator[](size_t i) const { return m_innerList[i]; }
    void Clear() { m_innerList.clear(); }
    size_t Count() const { return m_innerList.size(); }
    bool Empty() const { return m_innerList.empty(); }

private:
    size_t SiftUp(size_t p) {
        while (p > 0) {
            const size_t parent = (p - 1) / 2;
            if (m_comparer(m_innerList[p], m_innerList[parent]) >= 0) break;
            std::swap(m_innerList[p], m_innerList[parent]);
            p = parent;
        }
        return p;
    }
    void SiftDown(size_t p) {
        const size_t n = m_innerList.size();
        for (;;) {
            size_t c = p;
            const size_t left = 2 * p + 1, right = 2 * p + 2;
            if (left < n && m_comparer(m_innerList[p], m_innerList[left]) > 0) c = left;
            if (right < n && m_comparer(m_innerList[c], m_innerList[right]) > 0) c = right;
            if (c == p) return;
            std::swap(m_innerList[p], m_innerList[c]);
            p = c;
        }
    }

    std::vector<T> m_innerList;
    Comparer m_comparer;
};

}  // namespace bg
