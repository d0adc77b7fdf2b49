/*
 * Keeps the ticket for rejoining a match in two places: in memory through Held, and in a JSON file
 * that outlasts a restart. Keep writes both and Drop clears both, while Load reads only the file
 * and leaves Held untouched, so the caller decides what to do with the result.
 */
#include "net/RejoinTicket.h"

#include <nlohmann/json.hpp>

#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {
namespace {

constexpr size_t kMaxFileBytes = 4096;
constexpr size_t kMaxHostChars = 253;

// Accepts 1 to 64 lowercase hexadecimal digits: "0a3f" passes, "0A3F" does not.
bool IsSecretText(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::optional<RejoinTicket>& RejoinTicket::Held() {
    static std::optional<RejoinTicket> held;
    return held;
}

std::string RejoinTicket::Path() {
    return Platform::PersistentDataPath() + "/rejoin.json";
}

// Memory is set first, so a failed write still leaves the ticket usable until the process ends.
void RejoinTicket::Keep(const RejoinTicket& ticket) {
    Held() = ticket;
    const nlohmann::ordered_json json = {
        {"host", ticket.host}, {"port", ticket.port}, {"guid", ticket.guid}, {"secret", ticket.secret}};
    std::string reason;
    if (!Files::WriteAllText(Path(), json.dump(), &reason))
        Log::Warning("RejoinTicket: {0} was not written ({1}); a restart cannot rejoin this match.", Path(),
                     reason);
}

std::optional<RejoinTicket> RejoinTicket::Load() {
    const std::optional<std::string> text = Files::ReadAllText(Path(), kMaxFileBytes);
    if (!text) return std::nullopt;
    RejoinTicket ticket;
    try {
        const nlohmann::json json = nlohmann::json::parse(*text);
        ticket.host = json.at("host").get<std::string>();
        ticket.port = json.at("port").get<int>();
        ticket.guid = json.at("guid").get<std::string>();
        ticket.secret = json.at("secret").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        // Parsing may fail after some fields were filled; the reset empties them, so the check
        // below rejects the ticket and deletes the file.
        ticket = {};
    }
    if (ticket.host.empty() || ticket.host.size() > kMaxHostChars || ticket.port < 1 || ticket.port > 65535 ||
        !IsGuid(ticket.guid) || !IsSecretText(ticket.secret)) {
        Log::Warning("RejoinTicket: {0} is no rejoin ticket; it is removed.", Path());
        Files::Delete(Path());
        return std::nullopt;
    }
    return ticket;
}

void RejoinTicket::Drop() {
    Held().reset();
    if (Files::Exists(Path())) Files::Delete(Path());
}

// Builds the record that MsgDefine::Reconnect carries to the host.
MsgMatchSecret RejoinTicket::Proof() const {
    MsgMatchSecret proof;
    proof.guid = guid;
    proof.secret = secret;
    return proof;
}

}  // namespace bg
