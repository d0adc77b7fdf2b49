#pragma once

namespace bg {

// The role a movement component serves, as far as movement needs it. The client world's role object
// implements it beside IObject and IBlockMap.
class IRole {
public:
    virtual ~IRole() = default;
    virtual bool isAlive() const = 0;
};

}  // namespace bg
