#pragma once
// The type identifiers of the game's messages. Below 100 belongs to the transport; 100 to 117 set a
// game up, 150 to 177 carry play. The values are the protocol: never renumber them.
#include <array>
#include <cstdint>
#include <string_view>

namespace bg {

// clang-format off
#define BG_MSG_DEFINE(X)                                                                      \
    X(PlayerInfo, 100) X(PlayerEnter, 101) X(PlayerLeave, 102) X(StartGameAtOnce, 103)        \
    X(LoadStageMap, 104) X(CreatePlayer, 105) X(CreateEnemy, 106) X(StartRoleBehaviour, 107)  \
    X(RoleData, 108) X(CustomMapSize, 109) X(CustomMapItem, 110) X(UpdateTeamInfo, 111)       \
    X(GameInfo, 112) X(LoadGame, 113) X(StartGame, 114) X(MapExtraInfo, 115)                  \
    X(SelectRole, 116) X(CtrlDialog, 117)                                                     \
    X(RoleMove, 150) X(SetBomb, 151) X(RoleDie, 152) X(DestroyMapItem, 153)                   \
    X(GainMapItem, 154) X(SpeedChange, 155) X(FaceToPos, 156) X(ThrowBomb, 157)               \
    X(Throw3Bomb, 158) X(MachineExplode, 159) X(Rotate, 160) X(UpdateScore, 161)              \
    X(UpdateLife, 162) X(PlayDeadAnimFinish, 163) X(DeleteRole, 164) X(GameOver, 165)         \
    X(FindPath, 166) X(Pause, 167) X(ChangeRole, 168) X(CreateItem, 169) X(ExitGame, 170)     \
    X(ContinueGame, 171) X(BornInvincible, 172) X(GainRewardItem, 173)                        \
    X(UpdateLeftTime, 174) X(MachineExtendExplode, 175) X(ClearRoleItem, 176)                 \
    X(PlayerMove, 177)
// clang-format on

struct MsgDefine {
#define BG_MSG_DEFINE_CONSTANT(name, value) static constexpr int16_t name = value;
    BG_MSG_DEFINE(BG_MSG_DEFINE_CONSTANT)
#undef BG_MSG_DEFINE_CONSTANT

    struct Entry {
        std::string_view name;
        int16_t value;
    };
#define BG_MSG_DEFINE_ENTRY(name, value) Entry{#name, value},
    static constexpr std::array kEntries{BG_MSG_DEFINE(BG_MSG_DEFINE_ENTRY)};
#undef BG_MSG_DEFINE_ENTRY

    // The identifier's name, or empty when the game has none of that value.
    static constexpr std::string_view Name(int16_t msgType) {
        for (const Entry& e : kEntries)
            if (e.value == msgType) return e.name;
        return {};
    }
};

}  // namespace bg
