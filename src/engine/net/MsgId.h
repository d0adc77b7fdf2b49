#pragma once
// A message identifier that names the records it carries, so that the compiler checks every send and
// every handler against the catalogue (the game's is net/MsgDefine.h). ToHost is the record clients
// send to the host, ToClient the one the host sends to clients; MsgOrEmpty<R> allows an empty body
// beside R, which reads as R with every field empty.
//
// It converts to its wire value, so it can be compared, tabled and passed on as a plain identifier.
#include <cstdint>
#include <type_traits>

#include "engine/net/MessageBase.h"

namespace bg {

template <std::derived_from<MessageBase> R>
struct MsgOrEmpty {};

// The record a catalogue column reads as, and the records a sender may give for it.
template <typename Column>
struct MsgColumn {
    using Record = Column;
    template <typename M>
    static constexpr bool kAccepts = std::is_same_v<M, Column>;
};
template <typename R>
struct MsgColumn<MsgOrEmpty<R>> {
    using Record = R;
    template <typename M>
    static constexpr bool kAccepts = std::is_same_v<M, R> || std::is_same_v<M, MsgNone>;
};

template <typename ToHost, typename ToClient = ToHost>
struct MsgId {
    using ToHostColumn = MsgColumn<ToHost>;
    using ToClientColumn = MsgColumn<ToClient>;

    int16_t value;
    constexpr operator int16_t() const { return value; }
};

template <typename Column, typename M>
constexpr void CheckMsgRecord() {
    static_assert(Column::template kAccepts<M>,
                  "this message identifier carries another record: see its row "
                  "of the message catalogue");
}

}  // namespace bg
