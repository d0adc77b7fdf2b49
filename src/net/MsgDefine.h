#pragma once
// The message catalogue: each identifier with its wire value and the records it carries, the one
// from clients to the host and the one from the host to clients. Below 100 belongs to the transport;
// 100 to 123 set a game up, 150 to 177 carry play. The values are the protocol: never renumber them.
//
// Each MsgDefine::X is a typed constant, so sending or handling it checks the record at compile time:
//
//     MsgTeamInfo team;
//     NetworkMgr::Instance().server().SendToAll(MsgDefine::UpdateTeamInfo, team);  // compiles
//     NetworkMgr::Instance().server().SendToAll(MsgDefine::UpdateLife, team);
//         // error: static assertion failed: this message identifier carries another record ...
//     client.RegisterHandler(MsgDefine::UpdateLife, [](MsgTeamInfo&) {});
//         // error: static assertion failed: the handler takes another record than its message
//         // identifier carries
//
// The developer tool, the wire fuzzer and the tests walk this same table (ForEachMsgId,
// ForEachMsgRecord).
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/net/MsgId.h"
#include "net/MsgRecords.h"

namespace bg {

// X(name, value, record to the host, record to clients)
// clang-format off
#define BG_MSG_DEFINE(X)                                                          \
    X(PlayerInfo,           100, MsgPlayerInfo,           MsgPlayerInfo)           \
    X(PlayerEnter,          101, MsgPlayerInfo,           MsgPlayerInfo)           \
    X(PlayerLeave,          102, MsgRoleGuid,             MsgRoleGuid)             \
    X(StartGameAtOnce,      103, MsgStartGame,            MsgStartGame)            \
    X(LoadStageMap,         104, MsgStartGame,            MsgStartGame)            \
    X(CreatePlayer,         105, MsgCreatePlayer,         MsgCreatePlayer)         \
    X(CreateEnemy,          106, MsgCreateEnemy,          MsgCreateEnemy)          \
    X(StartRoleBehaviour,   107, MsgRoleGuid,             MsgOrEmpty<MsgRoleGuid>) \
    X(RoleData,             108, MsgRoleData,             MsgRoleData)             \
    X(CustomMapSize,        109, MsgCustomMapSize,        MsgCustomMapSize)        \
    X(CustomMapItem,        110, MsgCustomMapItem,        MsgCustomMapItem)        \
    X(UpdateTeamInfo,       111, MsgTeamInfo,             MsgTeamInfo)             \
    X(GameInfo,             112, MsgNone,                 MsgGameInfo)             \
    X(LoadGame,             113, MsgStartGame,            MsgStartGame)            \
    X(StartGame,            114, MsgNone,                 MsgNone)                 \
    X(MapExtraInfo,         115, MsgMapExtraInfo,         MsgMapExtraInfo)         \
    X(SelectRole,           116, MsgChangeRole,           MsgChangeRole)           \
    X(CtrlDialog,           117, MsgCtrlDialog,           MsgCtrlDialog)           \
    X(LoadMapFailed,        118, MsgStartGame,            MsgStartGame)            \
    X(AddComputerBomber,    119, MsgAddComputerBomber,    MsgAddComputerBomber)    \
    X(RemoveComputerBomber, 120, MsgRoleGuid,             MsgRoleGuid)             \
    X(MatchSecret,          121, MsgNone,                 MsgMatchSecret)          \
    X(Reconnect,            122, MsgMatchSecret,          MsgReconnectAnswer)      \
    X(MatchMap,             123, MsgNone,                 MsgMatchMap)             \
    X(MatchRoles,           124, MsgNone,                 MsgMatchRoles)           \
    X(RoleMove,             150, MsgRoleMove,             MsgRoleMove)             \
    X(SetBomb,              151, MsgSetBomb,              MsgSetBomb)              \
    X(RoleDie,              152, MsgRoleGuid,             MsgRoleGuid)             \
    X(DestroyMapItem,       153, MsgMapItemInfo,          MsgMapItemInfo)          \
    X(GainMapItem,          154, MsgGainMapItem,          MsgGainMapItem)          \
    X(SpeedChange,          155, MsgSpeedChange,          MsgSpeedChange)          \
    X(FaceToPos,            156, MsgFaceToPos,            MsgFaceToPos)            \
    X(ThrowBomb,            157, MsgSetBomb,              MsgSetBomb)              \
    X(Throw3Bomb,           158, MsgThrow3Bomb,           MsgThrow3Bomb)           \
    X(MachineExplode,       159, MsgRoleGuid,             MsgRoleGuid)             \
    X(Rotate,               160, MsgRotate,               MsgRotate)               \
    X(UpdateScore,          161, MsgUpdateScore,          MsgUpdateScore)          \
    X(UpdateLife,           162, MsgUpdateLife,           MsgUpdateLife)           \
    X(PlayDeadAnimFinish,   163, MsgRoleGuid,             MsgRoleGuid)             \
    X(DeleteRole,           164, MsgRoleGuid,             MsgRoleGuid)             \
    X(GameOver,             165, MsgGameOver,             MsgGameOver)             \
    X(FindPath,             166, MsgFindPath,             MsgFindPath)             \
    X(Pause,                167, MsgPause,                MsgPause)                \
    X(ChangeRole,           168, MsgChangeRole,           MsgChangeRole)           \
    X(CreateItem,           169, MsgMapItemInfo,          MsgMapItemInfo)          \
    X(ExitGame,             170, MsgNone,                 MsgNone)                 \
    X(ContinueGame,         171, MsgNone,                 MsgContineGame)          \
    X(BornInvincible,       172, MsgRoleGuid,             MsgRoleGuid)             \
    X(GainRewardItem,       173, MsgGainRewardItem,       MsgGainRewardItem)       \
    X(UpdateLeftTime,       174, MsgUpdateLeftTime,       MsgUpdateLeftTime)       \
    X(MachineExtendExplode, 175, MsgMachineExtendExplode, MsgMachineExtendExplode) \
    X(ClearRoleItem,        176, MsgNone,                 MsgNone)                 \
    X(PlayerMove,           177, MsgPlayerMove,           MsgPlayerMove)
// clang-format on

namespace detail {
// A column's record name: "MsgOrEmpty<MsgRoleGuid>" carries MsgRoleGuid.
constexpr std::string_view MsgRecordName(std::string_view column) {
    constexpr std::string_view kOrEmpty = "MsgOrEmpty<";
    return column.starts_with(kOrEmpty) ? column.substr(kOrEmpty.size(), column.size() - kOrEmpty.size() - 1)
                                        : column;
}
}  // namespace detail

struct MsgDefine {
#define BG_MSG_DEFINE_CONSTANT(name, value, ToHost, ToClient) \
    static constexpr MsgId<ToHost, ToClient> name{value};
    BG_MSG_DEFINE(BG_MSG_DEFINE_CONSTANT)
#undef BG_MSG_DEFINE_CONSTANT

    struct Entry {
        std::string_view name;
        int16_t value;
        std::string_view toHost, toClient;  // the records' names
    };
#define BG_MSG_DEFINE_ENTRY(name, value, ToHost, ToClient) \
    Entry{#name, value, detail::MsgRecordName(#ToHost), detail::MsgRecordName(#ToClient)},
    static constexpr std::array kEntries{BG_MSG_DEFINE(BG_MSG_DEFINE_ENTRY)};
#undef BG_MSG_DEFINE_ENTRY

    // The identifier's name, or empty when the game has none of that value.
    static constexpr std::string_view Name(int16_t msgType) {
        for (const Entry& e : kEntries)
            if (e.value == msgType) return e.name;
        return {};
    }
};

// Calls fn(MsgDefine::X, "X") for every identifier, in the order of the catalogue.
template <typename Fn>
void ForEachMsgId(Fn&& fn) {
#define BG_MSG_ID_VISIT(name, value, ToHost, ToClient) fn(MsgDefine::name, std::string_view(#name));
    BG_MSG_DEFINE(BG_MSG_ID_VISIT)
#undef BG_MSG_ID_VISIT
}

// Calls fn(std::type_identity<Msg>{}, "Msg") once for every record the catalogue names, in the order
// of their first use.
template <typename Fn>
void ForEachMsgRecord(Fn&& fn) {
    std::array<std::string_view, 2 * MsgDefine::kEntries.size()> seen{};
    size_t count = 0;
    auto visit = [&]<typename Column>(std::type_identity<Column>, std::string_view column) {
        const std::string_view name = detail::MsgRecordName(column);
        for (size_t i = 0; i < count; ++i)
            if (seen[i] == name) return;
        seen[count++] = name;
        fn(std::type_identity<typename MsgColumn<Column>::Record>{}, name);
    };
#define BG_MSG_RECORD_VISIT(name, value, ToHost, ToClient) \
    visit(std::type_identity<ToHost>{}, #ToHost);          \
    visit(std::type_identity<ToClient>{}, #ToClient);
    BG_MSG_DEFINE(BG_MSG_RECORD_VISIT)
#undef BG_MSG_RECORD_VISIT
}

}  // namespace bg
