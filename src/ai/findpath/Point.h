#pragma once
// An integer grid cell, as path finding computes it and FindPath carries it: X then Y, each packed.
#include <cstdint>
#include <tuple>

#include "engine/FieldTable.h"

namespace bg {

struct Point {
    int32_t X = 0;
    int32_t Y = 0;

    static constexpr auto Fields() {
        return std::tuple{MsgField<Point, int32_t>{"X", &Point::X}, MsgField<Point, int32_t>{"Y", &Point::Y}};
    }
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace bg
