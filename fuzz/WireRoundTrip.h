#pragma once
// The property the wire fuzzer checks, shared with the regression test of its findings: any bytes
// read as any record kind of the message catalogue give a record that, written again, reads back to
// the same bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetPacket.h"
#include "net/MsgDefine.h"

namespace bg {

template <typename T>
bool WireRoundTripHolds(std::span<const uint8_t> body) {
    T first;
    MessageReader reader(body);
    first.Deserialize(reader);
    MessageWriter once;
    first.Serialize(once);
    if (!once.ok()) return true;  // e.g. a received text too long to send again: refused, not broken
    T second;
    MessageReader again(once.bytes());
    second.Deserialize(again);
    MessageWriter twice;
    second.Serialize(twice);
    return twice.ok() && std::vector<uint8_t>(once.bytes().begin(), once.bytes().end()) ==
                             std::vector<uint8_t>(twice.bytes().begin(), twice.bytes().end());
}

// The bytes as the body of every record kind, and as a packet whose body is read as the records its
// identifier carries, as a receiver would; the name of the first kind whose round trip fails, or
// empty.
inline std::string FirstWireRoundTripFailure(std::span<const uint8_t> bytes) {
    std::string failed;
    ForEachMsgRecord([&](auto kind, std::string_view name) {
        if (failed.empty() && !WireRoundTripHolds<typename decltype(kind)::type>(bytes)) failed = name;
    });
    int16_t msgType = 0;
    std::span<const uint8_t> body;
    if (!failed.empty() || !ParsePeerPacket(bytes, msgType, body)) return failed;
    ForEachMsgId([&](auto id, std::string_view name) {
        using Id = decltype(id);
        if (!failed.empty() || id.value != msgType) return;
        if (!WireRoundTripHolds<typename Id::ToHostColumn::Record>(body) ||
            !WireRoundTripHolds<typename Id::ToClientColumn::Record>(body))
            failed = std::string(name) + " packet";
    });
    return failed;
}

}  // namespace bg
