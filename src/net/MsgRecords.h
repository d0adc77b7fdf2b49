#pragma once
// Every message record. Each lists its fields once, in wire order (BG_MSG_FIELDS): the writer, the
// reader, the developer tool's JSON form and the tests all walk that list. Which record each
// identifier carries is in MsgDefine's catalogue. MsgNone, the empty body, is the transport's.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ai/findpath/Point.h"
#include "engine/Enum.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/MessageBase.h"
#include "map/GameMode.h"
#include "map/MapEnums.h"
#include "move/Direction.h"

namespace bg {

// The colour choice of a team record.
#define BG_COLOR_TYPE(X) X(COLOR_1, 0) X(COLOR_2, 1) X(COLOR_3, 2) X(COLOR_4, 3) X(COLOR_5, 4)
BG_DEFINE_ENUM(COLOR_TYPE, BG_COLOR_TYPE)

// clang-format off

struct MsgPlayerInfo final : MsgRecord<MsgPlayerInfo> {
#define BG_MSG_PLAYER_INFO(F) F(std::string, guid) F(std::string, userName)
    BG_MSG_FIELDS(MsgPlayerInfo, BG_MSG_PLAYER_INFO)
};

struct MsgRoleGuid final : MsgRecord<MsgRoleGuid> {
#define BG_MSG_ROLE_GUID(F) F(std::string, guid)
    BG_MSG_FIELDS(MsgRoleGuid, BG_MSG_ROLE_GUID)
};

struct MsgStartGame final : MsgRecord<MsgStartGame> {
#define BG_MSG_START_GAME(F) \
    F(bool, bStageMap) F(int32_t, nStage) F(std::string, customMap) F(GAME_MODE, gameMode)
    BG_MSG_FIELDS(MsgStartGame, BG_MSG_START_GAME)
};

struct MsgCreatePlayer final : MsgRecord<MsgCreatePlayer> {
#define BG_MSG_CREATE_PLAYER(F) \
    F(std::string, guid) F(Vector2, posGrid) F(ROLE_TYPE, roleType) F(std::vector<MAP_ITEM>, items)
    BG_MSG_FIELDS(MsgCreatePlayer, BG_MSG_CREATE_PLAYER)
};

struct MsgCreateEnemy final : MsgRecord<MsgCreateEnemy> {
#define BG_MSG_CREATE_ENEMY(F) F(std::string, guid) F(ROLE_TYPE, roleType) F(Vector2, posGrid)
    BG_MSG_FIELDS(MsgCreateEnemy, BG_MSG_CREATE_ENEMY)
};

struct MsgRoleData final : MsgRecord<MsgRoleData> {
#define BG_MSG_ROLE_DATA(F) F(std::string, guidRole) F(float, nData1) F(float, nData2) F(float, nData3)
    BG_MSG_FIELDS(MsgRoleData, BG_MSG_ROLE_DATA)
};

struct MsgCustomMapSize final : MsgRecord<MsgCustomMapSize> {
#define BG_MSG_CUSTOM_MAP_SIZE(F) F(Vector2, size) F(GROUND_TYPE, groundType)
    BG_MSG_FIELDS(MsgCustomMapSize, BG_MSG_CUSTOM_MAP_SIZE)
};

struct MsgCustomMapItem final : MsgRecord<MsgCustomMapItem> {
#define BG_MSG_CUSTOM_MAP_ITEM(F) F(Vector2, posGrid) F(MAP_ITEM, itemType)
    BG_MSG_FIELDS(MsgCustomMapItem, BG_MSG_CUSTOM_MAP_ITEM)
};

struct MsgTeamInfo final : MsgRecord<MsgTeamInfo> {
#define BG_MSG_TEAM_INFO(F) F(std::string, guid) F(TEAM, team) F(ROLE_TYPE, roleType) F(COLOR_TYPE, color)
    BG_MSG_FIELDS(MsgTeamInfo, BG_MSG_TEAM_INFO)
};

// A computer bomber the host player seats: its team and its level (0 easy, 1 normal, 2 hard).
struct MsgAddComputerBomber final : MsgRecord<MsgAddComputerBomber> {
#define BG_MSG_ADD_COMPUTER_BOMBER(F) F(TEAM, team) F(int32_t, level)
    BG_MSG_FIELDS(MsgAddComputerBomber, BG_MSG_ADD_COMPUTER_BOMBER)
};

// A joined player's proof for the match it plays in: given to its device alone when the match
// starts, shown again to take its bomber back after the connection dropped.
struct MsgMatchSecret final : MsgRecord<MsgMatchSecret> {
#define BG_MSG_MATCH_SECRET(F) F(std::string, guid) F(std::string, secret)
    BG_MSG_FIELDS(MsgMatchSecret, BG_MSG_MATCH_SECRET)
};

// A running match's map as it is now, for a returning player: element i of both arrays is one wall,
// stone or item lying on the map.
struct MsgMatchMap final : MsgRecord<MsgMatchMap> {
#define BG_MSG_MATCH_MAP(F) \
    F(Vector2, size) F(GROUND_TYPE, groundType) F(std::vector<Vector2>, cells) F(std::vector<MAP_ITEM>, items)
    BG_MSG_FIELDS(MsgMatchMap, BG_MSG_MATCH_MAP)
};

// The roles of a match other than its players, as they stand now, for a player back in it: in one
// message (or a few on a huge map), so that a busy match keeps within a connection's budget of
// messages a second. Each as its creation; the values of the placed records of those that have one.
struct MsgMatchRoles final : MsgRecord<MsgMatchRoles> {
#define BG_MSG_MATCH_ROLES(F) F(std::vector<MsgCreateEnemy>, roles) F(std::vector<MsgRoleData>, data)
    BG_MSG_FIELDS(MsgMatchRoles, BG_MSG_MATCH_ROLES)
};

// The host's answer to a reconnect; when accepted, the match's state follows.
struct MsgReconnectAnswer final : MsgRecord<MsgReconnectAnswer> {
#define BG_MSG_RECONNECT_ANSWER(F) F(std::string, guid) F(bool, accepted)
    BG_MSG_FIELDS(MsgReconnectAnswer, BG_MSG_RECONNECT_ANSWER)
};

struct MsgGameInfo final : MsgRecord<MsgGameInfo> {
#define BG_MSG_GAME_INFO(F) F(GAME_MODE, gameMode)
    BG_MSG_FIELDS(MsgGameInfo, BG_MSG_GAME_INFO)
};

struct MsgMapExtraInfo final : MsgRecord<MsgMapExtraInfo> {
#define BG_MSG_MAP_EXTRA_INFO(F) F(float, mapTime)
    BG_MSG_FIELDS(MsgMapExtraInfo, BG_MSG_MAP_EXTRA_INFO)
};

struct MsgChangeRole final : MsgRecord<MsgChangeRole> {
#define BG_MSG_CHANGE_ROLE(F) F(std::string, guidRole) F(ROLE_TYPE, roleType)
    BG_MSG_FIELDS(MsgChangeRole, BG_MSG_CHANGE_ROLE)
};

struct MsgCtrlDialog final : MsgRecord<MsgCtrlDialog> {
#define BG_MSG_CTRL_DIALOG(F) F(std::string, dialogName) F(bool, isOpen)
    BG_MSG_FIELDS(MsgCtrlDialog, BG_MSG_CTRL_DIALOG)
};

// dierction NONE is a stop.
struct MsgRoleMove final : MsgRecord<MsgRoleMove> {
#define BG_MSG_ROLE_MOVE(F) F(std::string, guid) F(Vector3, posWorld) F(DIR, dierction)
    BG_MSG_FIELDS(MsgRoleMove, BG_MSG_ROLE_MOVE)
};

// dierction is the game pad's vector as reported; zero is a stop.
struct MsgPlayerMove final : MsgRecord<MsgPlayerMove> {
#define BG_MSG_PLAYER_MOVE(F) F(std::string, guid) F(Vector3, posWorld) F(Vector2, dierction)
    BG_MSG_FIELDS(MsgPlayerMove, BG_MSG_PLAYER_MOVE)
};

struct MsgSetBomb final : MsgRecord<MsgSetBomb> {
#define BG_MSG_SET_BOMB(F) F(std::string, guidOwner) F(Vector2, posGrid) F(std::string, guidBomb)
    BG_MSG_FIELDS(MsgSetBomb, BG_MSG_SET_BOMB)
};

struct MsgGainMapItem final : MsgRecord<MsgGainMapItem> {
#define BG_MSG_GAIN_MAP_ITEM(F) F(std::string, guidRole) F(Vector2, posGrid) F(MAP_ITEM, itemType)
    BG_MSG_FIELDS(MsgGainMapItem, BG_MSG_GAIN_MAP_ITEM)
};

struct MsgMapItemInfo final : MsgRecord<MsgMapItemInfo> {
#define BG_MSG_MAP_ITEM_INFO(F) F(Vector2, posGrid) F(MAP_ITEM, itemType)
    BG_MSG_FIELDS(MsgMapItemInfo, BG_MSG_MAP_ITEM_INFO)
};

struct MsgSpeedChange final : MsgRecord<MsgSpeedChange> {
#define BG_MSG_SPEED_CHANGE(F) F(std::string, guidRole) F(float, speed)
    BG_MSG_FIELDS(MsgSpeedChange, BG_MSG_SPEED_CHANGE)
};

struct MsgFaceToPos final : MsgRecord<MsgFaceToPos> {
#define BG_MSG_FACE_TO_POS(F) F(std::string, guidRole) F(Vector2, posGrid)
    BG_MSG_FIELDS(MsgFaceToPos, BG_MSG_FACE_TO_POS)
};

// Element i of both arrays describes bomb i.
struct MsgThrow3Bomb final : MsgRecord<MsgThrow3Bomb> {
#define BG_MSG_THROW3_BOMB(F) \
    F(std::string, guidRole) F(std::vector<std::string>, guidBombs) F(std::vector<Vector2>, posGrids)
    BG_MSG_FIELDS(MsgThrow3Bomb, BG_MSG_THROW3_BOMB)
};

struct MsgRotate final : MsgRecord<MsgRotate> {
#define BG_MSG_ROTATE(F) F(std::string, guidRole) F(DIR, direction)
    BG_MSG_FIELDS(MsgRotate, BG_MSG_ROTATE)
};

struct MsgUpdateScore final : MsgRecord<MsgUpdateScore> {
#define BG_MSG_UPDATE_SCORE(F) F(std::string, guidRole) F(int32_t, nScore) F(int32_t, nKillAmount)
    BG_MSG_FIELDS(MsgUpdateScore, BG_MSG_UPDATE_SCORE)
};

struct MsgUpdateLife final : MsgRecord<MsgUpdateLife> {
#define BG_MSG_UPDATE_LIFE(F) F(std::string, guidRole) F(int32_t, nLife)
    BG_MSG_FIELDS(MsgUpdateLife, BG_MSG_UPDATE_LIFE)
};

// Element i of the three arrays belongs to player i.
struct MsgGameOver final : MsgRecord<MsgGameOver> {
#define BG_OVER_TYPE(X) X(WIN, 0) X(LOSE, 1) X(SHOW_SCORE, 2)
    BG_DEFINE_MEMBER_ENUM(OVER_TYPE, BG_OVER_TYPE)
#define BG_MSG_GAME_OVER(F)                                                                      \
    F(OVER_TYPE, overType) F(std::vector<std::string>, guids) F(std::vector<int32_t>, scores) \
    F(std::vector<int32_t>, kills)
    BG_MSG_FIELDS(MsgGameOver, BG_MSG_GAME_OVER)
};

// The path's cells in walking order.
struct MsgFindPath final : MsgRecord<MsgFindPath> {
#define BG_MSG_FIND_PATH(F) F(std::string, guidRole) F(std::vector<Point>, listNode)
    BG_MSG_FIELDS(MsgFindPath, BG_MSG_FIND_PATH)
};

struct MsgPause final : MsgRecord<MsgPause> {
#define BG_MSG_PAUSE(F) F(PAUSE_TYPE, pauseType) F(bool, bShowInterstitial)
    BG_MSG_FIELDS(MsgPause, BG_MSG_PAUSE)
};

// Seconds of play time granted.
struct MsgContineGame final : MsgRecord<MsgContineGame> {
#define BG_MSG_CONTINE_GAME(F) F(int32_t, playTime)
    BG_MSG_FIELDS(MsgContineGame, BG_MSG_CONTINE_GAME)
};

struct MsgGainRewardItem final : MsgRecord<MsgGainRewardItem> {
#define BG_MSG_GAIN_REWARD_ITEM(F) F(std::string, guidRole) F(std::vector<MAP_ITEM>, items)
    BG_MSG_FIELDS(MsgGainRewardItem, BG_MSG_GAIN_REWARD_ITEM)
};

struct MsgUpdateLeftTime final : MsgRecord<MsgUpdateLeftTime> {
#define BG_MSG_UPDATE_LEFT_TIME(F) F(float, leftTime)
    BG_MSG_FIELDS(MsgUpdateLeftTime, BG_MSG_UPDATE_LEFT_TIME)
};

// dir is a DIR value declared as an integer, so it travels packed.
struct MsgMachineExtendExplode final : MsgRecord<MsgMachineExtendExplode> {
#define BG_MSG_MACHINE_EXTEND_EXPLODE(F)                                                  \
    F(std::string, guid) F(TEAM, team) F(int32_t, dir) F(int32_t, explodeLen) \
    F(std::string, guidAttacker)
    BG_MSG_FIELDS(MsgMachineExtendExplode, BG_MSG_MACHINE_EXTEND_EXPLODE)
};

// clang-format on

}  // namespace bg
