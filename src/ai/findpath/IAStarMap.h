#pragma once
#include <cstdint>

#include "ai/findpath/Point.h"

namespace bg {

// What the path search knows of a map.
class IAStarMap {
public:
    virtual ~IAStarMap() = default;
    virtual bool IsGridBlocked(int32_t posX, int32_t posY) const = 0;
    virtual int32_t CaclPosCostG(int32_t lastPosG, const Point& lastPos, const Point& newPos) const = 0;
    virtual int32_t EstimatePosCostH(const Point& pos, const Point& endPos) const = 0;
};

// Unit steps and the Manhattan estimate, as on every grid map of the game.
class GridAStarMap : public IAStarMap {
public:
    int32_t CaclPosCostG(int32_t lastPosG, const Point& lastPos, const Point& newPos) const override;
    int32_t EstimatePosCostH(const Point& pos, const Point& endPos) const override;
};

}  // namespace bg
