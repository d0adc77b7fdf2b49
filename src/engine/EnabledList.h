#pragma once
// The enabled members of a kind of component, in the order they were enabled. Removal is O(1): the
// slot is emptied and the holes are closed, order kept, the next time the list is read, so that
// tearing down a scene of N members costs N and not N squared.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bg {

template <class T>
class EnabledList {
public:
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    // `slot` is the member of T where the list keeps a member's position (kNotListed when out).
    explicit EnabledList(size_t T::*slot) : m_slot(slot) {}

    void Add(T* item) {
        if (item->*m_slot != kNotListed) return;
        item->*m_slot = m_items.size();
        m_items.push_back(item);
        ++m_changes;
    }
    void Remove(T* item) {
        size_t& slot = item->*m_slot;
        if (slot == kNotListed) return;
        m_items[slot] = nullptr;
        slot = kNotListed;
        m_holes = true;
        ++m_changes;
    }
    // Grows with every member that comes or goes.
    uint64_t changes() const { return m_changes; }
    const std::vector<T*>& items() {
        if (!m_holes) return m_items;
        m_holes = false;
        size_t kept = 0;
        for (T* item : m_items) {
            if (!item) continue;
            item->*m_slot = kept;
            m_items[kept++] = item;
        }
        m_items.resize(kept);
        return m_items;
    }

private:
    size_t T::*m_slot;
    std::vector<T*> m_items;
    bool m_holes = false;
    uint64_t m_changes = 0;
};

}  // namespace bg
