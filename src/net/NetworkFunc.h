#pragma once
// The host's small send operations.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/MessageBase.h"
#include "engine/net/MsgId.h"
#include "engine/net/NetMessage.h"
#include "net/NetworkMgr.h"

namespace bg {

class NetworkFunc {
public:
    // True while this device's server is active.
    static bool IsHost();

    // To the connection of the player with that identifier in the host's player registry; nothing
    // when no such player is registered.
    static void SendMsgToPlayer(const std::string& guidRole, int16_t msgType, const MessageBase& msg);
    // The same for a game message: msg must be the record the host sends under that identifier.
    template <typename ToHost, typename ToClient, typename M>
    static void SendMsgToPlayer(const std::string& guidRole, MsgId<ToHost, ToClient> id, const M& msg) {
        CheckMsgRecord<MsgColumn<ToClient>, M>();
        SendMsgToPlayer(guidRole, id.value, msg);
    }

    // The host's relay: the received message read as a T, sent to every connection under msgType.
    // Nothing without a message or while not hosting.
    template <std::derived_from<MessageBase> T>
    static void SendMsgToAll(const NetMessage* netMsg, int16_t msgType) {
        if (!netMsg || !IsHost()) return;
        NetworkMgr::Instance().server().SendToAll(msgType, netMsg->ReadMessage<T>());
    }
    template <std::derived_from<MessageBase> T, typename ToHost, typename ToClient>
    static void SendMsgToAll(const NetMessage* netMsg, MsgId<ToHost, ToClient> id) {
        CheckMsgRecord<MsgColumn<ToHost>, T>();
        CheckMsgRecord<MsgColumn<ToClient>, T>();
        SendMsgToAll<T>(netMsg, id.value);
    }

    // Where the host's player registry plugs in: the connection of a player by identifier.
    using PlayerConnectionLookup = std::function<std::optional<int>(const std::string& guidPlayer)>;
    static void SetPlayerConnectionLookup(PlayerConnectionLookup lookup);
};

}  // namespace bg
