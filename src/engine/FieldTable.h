#pragma once
// A field table: a struct lists its fields once, in order, as a static Fields() returning a tuple
// of MsgField; the wire format and the developer tool's JSON form walk it. Plain data types that
// travel inside messages give one without depending on the network code.
#include <string_view>

namespace bg {

template <typename Owner, typename T>
struct MsgField {
    using Type = T;
    std::string_view name;
    T Owner::*member;
};

template <typename T>
concept HasMsgFields = requires {
    T::Fields();
};

}  // namespace bg
