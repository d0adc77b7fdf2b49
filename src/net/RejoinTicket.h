#pragma once
// What a joined device needs to get back into the match it plays in: the host's address, the
// player's identifier and the secret the host gave it. Kept in the data folder while the match runs,
// so that a restarted game finds its way back; gone once the match is over or left.
#include <optional>
#include <string>

#include "net/MsgRecords.h"

namespace bg {

struct RejoinTicket {
    std::string host;
    int port = 0;
    std::string guid;
    std::string secret;

    // The ticket of the match this device is in, held since the host gave the secret.
    static std::optional<RejoinTicket>& Held();

    static std::string Path();
    // Holds the ticket and writes it atomically; a failure is logged and the match plays on.
    static void Keep(const RejoinTicket& ticket);
    // The stored ticket, or none when there is none or it is not one (a damaged file is removed).
    static std::optional<RejoinTicket> Load();
    // The match is over or left: neither held nor stored any more.
    static void Drop();

    MsgMatchSecret Proof() const;
};

}  // namespace bg
