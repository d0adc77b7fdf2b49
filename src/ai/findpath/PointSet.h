#pragma once
// A set of cells for the path search: open addressing with generation stamps, so that clearing it
// between searches costs nothing and its memory is kept.
#include <cstdint>
#include <vector>

#include "ai/findpath/Point.h"

namespace bg {

class PointSet {
public:
    void Clear();
    bool Contains(const Point& p) const;
    void Insert(const Point& p);
    void Erase(const Point& p);

private:
    struct Slot {
        Point p;
        uint32_t stamp = 0;  // live when equal to m_generation
        bool erased = false;
    };
    size_t Find(const Point& p) const;
    void Grow();

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    uint32_t m_generation = 1;
    size_t m_used = 0;  // live or erased slots of this generation
};

}  // namespace bg
