#pragma once
// The base of every message record, and the field tables that drive them. A record lists its fields
// once, in wire order, with BG_MSG_FIELDS; writing, reading and every other use (the developer tool's
// JSON form, tests) walk that one list.
//
//     struct MsgRoleGuid final : MsgRecord<MsgRoleGuid> {
//         #define BG_MSG_ROLE_GUID(F) F(std::string, guid)
//         BG_MSG_FIELDS(MsgRoleGuid, BG_MSG_ROLE_GUID)
//     };
//
// The wire form of a field follows from its C++ type: bool is one byte; an enumeration (one with a name
// table, engine/Enum.h) is int32 of its value; int32_t is packed (its 32-bit pattern, so negative values
// survive); float, std::string, Vector2 and Vector3 as named; std::vector<T> is a 16-bit count and the
// elements; a struct with its own Fields() is its fields in order.
//
// Reading never fails: bytes past the end read as zero, an array holds no more elements than the rest
// of the body can carry, and a number that is no member of its enumeration reads as the enumeration's
// zero value.
#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/Enum.h"
#include "engine/FieldTable.h"
#include "engine/Log.h"
#include "engine/net/MessageReader.h"
#include "engine/net/MessageWriter.h"

namespace bg {

class MessageBase {
public:
    virtual ~MessageBase() = default;
    virtual void Deserialize(MessageReader& reader) = 0;
    virtual void Serialize(MessageWriter& writer) const = 0;
};

template <typename T>
struct IsStdVector : std::false_type {};
template <typename T>
struct IsStdVector<std::vector<T>> : std::true_type {};

namespace wire {

template <typename T>
void Write(MessageWriter& w, const T& value);
template <typename T>
void Read(MessageReader& r, T& value, std::string_view field = {});

// Whether a number that is no member of E has been logged (once per enumeration, so that a peer
// repeating it cannot flood the log).
template <typename E>
inline std::atomic<bool> unknownEnumReported{false};

// A peer's number for an enumeration: a member as it is, anything else its zero value.
template <NamedEnum E>
E EnumFromWire(int32_t number, std::string_view field) {
    const E value = static_cast<E>(number);
    if (EnumIsDefined(value)) return value;
    if (!unknownEnumReported<E>.exchange(true))
        Log::Warning("A message carried {0} in {1}, which is no value of its kind; read as {2}.", number,
                     field.empty() ? std::string_view("an enumeration field") : field, EnumName(E{}));
    return E{};
}

// Calls fn(field) for every field of a record or of a struct with Fields(), in wire order.
template <HasMsgFields T, typename Fn>
constexpr void ForEachField(Fn&& fn) {
    std::apply([&fn](const auto&... field) { (fn(field), ...); }, T::Fields());
}

// The fewest bytes one value of T takes on the wire.
template <typename T>
constexpr size_t MinWireSize() {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t>) {
        return 1;
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, float>) {
        return 4;
    } else if constexpr (std::is_same_v<T, std::string> || IsStdVector<T>::value) {
        return 2;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return 8;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return 12;
    } else {
        size_t sum = 0;
        ForEachField<T>([&sum](const auto& field) {
            sum += MinWireSize<typename std::decay_t<decltype(field)>::Type>();
        });
        return sum;
    }
}

template <typename T>
void Write(MessageWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.WriteBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enumerations travel as int32");
        w.WriteInt32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, int32_t>) {
        w.WritePacked(static_cast<uint32_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.WriteFloat(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.WriteString(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        w.WriteVector2(value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        w.WriteVector3(value);
    } else if constexpr (IsStdVector<T>::value) {
        w.WriteCount(value.size());
        if (!w.ok()) return;
        for (const auto& element : value)
            Write(w, element);
    } else if constexpr (HasMsgFields<T>) {
        ForEachField<T>([&](const auto& field) { Write(w, value.*field.member); });
    } else {
        static_assert(sizeof(T) == 0, "no wire form for this field type");
    }
}

template <typename T>
void Read(MessageReader& r, T& value, std::string_view field) {
    if constexpr (std::is_same_v<T, bool>) {
        value = r.ReadBool();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enumerations travel as int32");
        static_assert(NamedEnum<T>, "an enumeration on the wire needs its name table (engine/Enum.h)");
        value = EnumFromWire<T>(r.ReadInt32(), field);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        value = static_cast<int32_t>(r.ReadPacked());
    } else if constexpr (std::is_same_v<T, float>) {
        value = r.ReadFloat();
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = r.ReadString();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        value = r.ReadVector2();
    } else if constexpr (std::is_same_v<T, Vector3>) {
        value = r.ReadVector3();
    } else if constexpr (IsStdVector<T>::value) {
        // No more elements than the rest of the body can hold (the last one may be cut short and
        // read with zeros): a hostile count in a few bytes cannot make thousands of elements.
        using Element = typename T::value_type;
        constexpr size_t kMin = std::max<size_t>(1, MinWireSize<Element>());
        const size_t claimed = r.ReadCount();
        value.assign(std::min(claimed, (r.remaining() + kMin - 1) / kMin), Element{});
        for (auto& element : value)
            Read(r, element, field);
    } else if constexpr (HasMsgFields<T>) {
        ForEachField<T>([&](const auto& member) { Read(r, value.*member.member, member.name); });
    } else {
        static_assert(sizeof(T) == 0, "no wire form for this field type");
    }
}

}  // namespace wire

// Serialize and Deserialize of a record from its field table.
template <typename Self>
class MsgRecord : public MessageBase {
public:
    void Deserialize(MessageReader& reader) override { wire::Read(reader, static_cast<Self&>(*this)); }
    void Serialize(MessageWriter& writer) const override {
        wire::Write(writer, static_cast<const Self&>(*this));
    }
};

// No fields: an empty body.
struct MsgNone final : MsgRecord<MsgNone> {
    static constexpr auto Fields() { return std::tuple<>{}; }
};

}  // namespace bg

#define BG_MSG_DETAIL_MEMBER(type, name) type name{};
#define BG_MSG_DETAIL_ENTRY(type, name) ::bg::MsgField<BgMsgSelf_, type>{#name, &BgMsgSelf_::name},

// Declares the fields of LIST (an X-macro of F(type, name)) as members, and their table Fields().
#define BG_MSG_FIELDS(SELF, LIST)                       \
    LIST(BG_MSG_DETAIL_MEMBER)                          \
    using BgMsgSelf_ = SELF;                            \
    static constexpr auto Fields() {                    \
        return ::std::tuple{LIST(BG_MSG_DETAIL_ENTRY)}; \
    }
