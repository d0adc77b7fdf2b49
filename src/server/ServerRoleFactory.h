#pragma once
// Builds the host-side role that matches a client role object's exact class.
#include <memory>

#include "map/MapData.h"
#include "server/SRole.h"

namespace bg {

class ServerRoleFactory {
public:
    // None without a role. The map's record of the role (when the match has a map and the role is
    // one of its placed roles) sets the attributes before the role is targeted.
    static std::unique_ptr<SRole> Create(Role* role, const MapData* curtMap);

private:
    static std::unique_ptr<SRole> New(Role& role);
};

}  // namespace bg
