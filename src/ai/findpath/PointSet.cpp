/*
 * Keeps grid cells in a hash table with linear probing, where a slot counts only if its stamp
 * equals the current generation. Find serves the other operations by returning either the cell's
 * slot or the free one where it would go. Erased cells keep their slots until Clear or Grow.
 */
#include "ai/findpath/PointSet.h"

namespace bg {

namespace {

size_t Hash(const Point& p) {
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(p.X)) << 32) | static_cast<uint32_t>(p.Y);
    // Takes the upper half because Find masks the low bits, and the product's lowest bits would
    // depend on Y alone.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
}

}  // namespace

void PointSet::Clear() {
    m_used = 0;
    if (++m_generation == 0) {  // stamps wrapped: forget them for real
        for (Slot& s : m_slots)
            s.stamp = 0;
        m_generation = 1;
    }
}

// The slot holding p, or the first never-used slot of its probe chain.
size_t PointSet::Find(const Point& p) const {
    // The mask works only for a power-of-two size, which 1024 and doubling preserve.
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.stamp != m_generation || s.p == p) return i;
    }
}

bool PointSet::Contains(const Point& p) const {
    const Slot& s = m_slots[Find(p)];
    return s.stamp == m_generation && !s.erased;
}

void PointSet::Insert(const Point& p) {
    Slot& s = m_slots[Find(p)];
    if (s.stamp == m_generation) {
        s.erased = false;
        return;
    }
    s = Slot{p, m_generation, false};
    // The 513th used slot of 1024 triggers growth. Grow replaces the array, so the reference above
    // must not be used after this.
    if (++m_used * 2 > m_slots.size()) Grow();
}

void PointSet::Erase(const Point& p) {
    Slot& s = m_slots[Find(p)];
    // Only marked, since a freed slot would end the probe chains that run through it.
    if (s.stamp == m_generation) s.erased = true;
}

void PointSet::Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const uint32_t generation = m_generation;
    m_generation = 1;
    m_used = 0;
    for (Slot& s : m_slots)
        s.stamp = 0;
    // Only live cells move over, so growth also drops the erased ones.
    for (const Slot& s : old)
        if (s.stamp == generation && !s.erased) Insert(s.p);
}

}  // namespace bg
