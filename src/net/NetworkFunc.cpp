/*
 * Sends a message to one player by resolving the identifier to a connection through a lookup that
 * other code installs with SetPlayerConnectionLookup.
 */
#include "net/NetworkFunc.h"

namespace bg {
namespace {

NetworkFunc::PlayerConnectionLookup& PlayerLookup() {
    static NetworkFunc::PlayerConnectionLookup lookup;
    return lookup;
}

}  // namespace

bool NetworkFunc::IsHost() {
    return NetworkMgr::Instance().server().active();
}

void NetworkFunc::SendMsgToPlayer(const std::string& guidRole, int16_t msgType, const MessageBase& msg) {
    // Calling an empty std::function throws, so the lookup is tested before use.
    if (!PlayerLookup() || !IsHost()) return;
    if (const auto connectionId = PlayerLookup()(guidRole))
        NetworkMgr::Instance().server().SendToClient(*connectionId, msgType, msg);
}

void NetworkFunc::SetPlayerConnectionLookup(PlayerConnectionLookup lookup) {
    PlayerLookup() = std::move(lookup);
}

}  // namespace bg
