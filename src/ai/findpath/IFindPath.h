#pragma once
#include <optional>
#include <vector>

#include "ai/findpath/Point.h"

namespace bg {

class IFindPath {
public:
    virtual ~IFindPath() = default;
    virtual bool IsFinish() const = 0;
    virtual bool Diagonals() const = 0;
    virtual void setDiagonals(bool diagonals) = 0;
    virtual int SearchLimit() const = 0;
    virtual void setSearchLimit(int limit) = 0;
    // The cells from start to end, both included; none when the end cannot be reached.
    virtual std::optional<std::vector<Point>> FindPath(const Point& start, const Point& end) = 0;
    virtual void StopFindPath() = 0;
};

}  // namespace bg
