#pragma once
// What a cell holds, what a role is, which side it plays for and how the ground looks. The values
// are stored in map files and sent in messages: never renumber them.
#include <cstdint>

#include "engine/Enum.h"

namespace bg {

// clang-format off
#define BG_MAP_ITEM(X)                                                                            \
    X(STONE, 0) X(STONE2, 1) X(STONE3, 2) X(STONE4, 3) X(STONE5, 4)                               \
    X(WALL, 10) X(WALL2, 11) X(WALL3, 12) X(WALL4, 13) X(WALL5, 14)                               \
    X(ITEM_BOMB, 20) X(ITEM_BOMB_LEN, 21) X(ITEM_SHOE, 22) X(ITEM_PASS_WALL, 23)                  \
    X(ITEM_PASS_BOMB, 24) X(ITEM_PASS_STONE, 25) X(ITEM_IGNORE_FRIEND_DAMAGE, 26)                 \
    X(ITEM_INVINCIBLE_SHORT_TIME, 27) X(ITEM_GOLD, 28) X(ITEM_ADD_TIME, 29)                       \
    X(END, 30)
BG_DEFINE_ENUM(MAP_ITEM, BG_MAP_ITEM)

// The kinds a map places as roles, shared by the role types and the editor's create types.
#define BG_MAP_ROLE_KINDS(X)                                                                      \
    X(Bomb, 40)                                                                                   \
    X(Balloon, 50) X(Tiger, 51) X(Leopard, 52) X(Ghost, 53) X(Coin, 54)                           \
    X(Bomber_Normal, 60) X(Bomber_Normal2, 61) X(Bomber_Normal3, 62)                              \
    X(Bomber_Explode, 70) X(Bomber_Explode2, 71) X(Bomber_Explode3, 72)                           \
    X(Bomber_Target, 80) X(Bomber_Target2, 81) X(Bomber_Target5, 85)                              \
    X(Bomber_Throw1, 90) X(Bomber_Throw1B, 91) X(Bomber_Throw1X, 95)                              \
    X(Bomber_Throw3, 100) X(Bomber_Throw3B, 101) X(Bomber_Throw3X, 105)                           \
    X(Bomber_Sly, 110) X(Bomber_Sudden, 120) X(Bomber_Sudden2, 121)                               \
    X(Invisible_Balloon, 130) X(Invisible_Tiger, 131) X(Invisible_Leopard, 132)                   \
    X(Invisible_Ghost, 133) X(Invisible_Coin, 134)                                                \
    X(Invisible_BomberNormal, 140) X(Invisible_BomberExplode, 141) X(Invisible_BomberTarget, 142) \
    X(Invisible_BomberThrow1, 143) X(Invisible_BomberThrow3, 144)                                 \
    X(Maker_BomberNormal, 200) X(Maker_BomberExplode, 201) X(Maker_BomberTarget, 202)             \
    X(Maker_BomberThrow1, 203) X(Maker_BomberThrow3, 204) X(Maker_BomberSudden, 205)              \
    X(Maker_Random, 206)                                                                          \
    X(Machine_Explode, 210) X(Machine_Ray_Explode, 220) X(Machine_Ray_Explode_R1, 230)            \
    X(Machine_Ray_Explode_R2, 231) X(Machine_Ray_Explode_RR, 232) X(Machine_Extend_Fire, 240)     \
    X(Machine_Turn_Fire, 250) X(Machine_Rebound_Fire, 260)

#define BG_ROLE_TYPE(X) X(NONE, 0) BG_MAP_ROLE_KINDS(X) X(Editor_Role, 1000)
BG_DEFINE_ENUM(ROLE_TYPE, BG_ROLE_TYPE)

#define BG_TEAM(X) X(NONE, 0) X(TEAM1, 1) X(TEAM2, 2) X(TEAM3, 3) X(TEAM4, 4) X(NEUTRAL, 5)
BG_DEFINE_ENUM(TEAM, BG_TEAM)

#define BG_GROUND_TYPE(X) X(TYPE1, 0) X(TYPE2, 1) X(TYPE3, 2) X(TYPE4, 3) X(TYPE5, 4)
BG_DEFINE_ENUM(GROUND_TYPE, BG_GROUND_TYPE)
// clang-format on

// Classes of cell contents. Blocks (stones and walls) live in the block layer, items in the
// hidden-item layer.
constexpr bool IsBlockKind(MAP_ITEM item) {
    return static_cast<int32_t>(item) < 20;
}
constexpr bool IsStoneKind(MAP_ITEM item) {
    return item >= MAP_ITEM::STONE && item <= MAP_ITEM::STONE5;
}
constexpr bool IsWallKind(MAP_ITEM item) {
    return item >= MAP_ITEM::WALL && item <= MAP_ITEM::WALL5;
}
constexpr bool IsItemKind(MAP_ITEM item) {
    return item >= MAP_ITEM::ITEM_BOMB && item <= MAP_ITEM::ITEM_ADD_TIME;
}
// What a player may play: a creature or a bomber, never a bomb, an invisible variant, a maker, a
// machine or the editor's cursor.
constexpr bool IsPlayerRoleKind(ROLE_TYPE kind) {
    return (kind >= ROLE_TYPE::Balloon && kind <= ROLE_TYPE::Coin) ||
           (kind >= ROLE_TYPE::Bomber_Normal && kind <= ROLE_TYPE::Bomber_Sudden2);
}
// Held at most once; the other items add up.
constexpr bool IsOwnOneItemKind(MAP_ITEM item) {
    return item >= MAP_ITEM::ITEM_PASS_WALL && item <= MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME;
}

}  // namespace bg
