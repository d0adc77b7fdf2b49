/*
 * Gathers fixed numbers, names and colours as compile-time members of one struct, with no state
 * and nothing to call. Values that depend on each other stand together: the drawing ranks, the
 * lower and upper limits, and the movement flags, which are separate bits so that they can be
 * combined.
 */
#pragma once
// Constants shared across the game.
#include <cstdint>
#include <string_view>

#include "engine/math/Color.h"

namespace bg {

struct AppConst {
    static constexpr float GRID_SIZE = 1.0f;  // world units per cell
    static constexpr float BGMUSIC_SCALE = 0.8f;
    static constexpr float MOVE_SPEED_INCREASE = 0.5f;  // per ITEM_SHOE
    static constexpr int32_t LIFE_AMOUNT = 3;
    static constexpr int32_t MAX_TEAM = 4;
    static constexpr int32_t MAX_STAGE = 35;
    static constexpr float INVINCIBLE_TIME = 15.0f;
    static constexpr float INVINCIBLE_TIME_BORN = 3.0f;
    static constexpr int32_t ITEM_ADD_TIME_SECONDS = 60;
    static constexpr int32_t GOLD_ITEM_VALUE = 50;
    static constexpr int32_t MIN_GOLD_WATCH_VIDEO = 200;
    static constexpr std::string_view MAT_COLOR_PROP_NAME = "_To";

    // Drawing order.
    static constexpr int32_t SORT_ORDER_HIDE_ITEM = 1;
    static constexpr int32_t SORT_ORDER_BLOCK_ITEM = 2;
    static constexpr int32_t SORT_ORDER_ROLE_ITEM = 3;
    // Ranks 4 to 9 are free between the items and the bomb, so a layer can be added there without
    // renumbering. The fire ranks above its bomb, and its centre above both.
    static constexpr int32_t SORT_ORDER_BOMB = 10;
    static constexpr int32_t SORT_ORDER_BOMB_FIRE = 11;
    static constexpr int32_t SORT_ORDER_BOMB_FIRE_CENTER = 12;

    static constexpr std::string_view Layer_Terrain = "Terrain";

    // Each MIN_ and MAX_ pair below forms one range, so the lower end has to stay under the upper
    // one when either changes.
    static constexpr float MIN_PAD_SCALE = 1.0f;
    static constexpr float MAX_PAD_SCALE = 2.0f;
    static constexpr float MIN_CAMERA_ANGLE = 20.0f;
    static constexpr float MAX_CAMERA_ANGLE = 80.0f;
    static constexpr float MIN_CAMERA_DSTN = 2.0f;
    static constexpr float MAX_CAMERA_DSTN = 20.0f;

    // What a movement may pass through; a flag counts when all its bits are set.
    static constexpr int32_t IGNORE_WALL = 1;
    // One bit per flag: 1 | 4 = 5 covers wall and bomb but not stone. A further flag would take 8,
    // since 3 already means wall and stone together.
    static constexpr int32_t IGNORE_STONE = 2;
    static constexpr int32_t IGNORE_BOMB = 4;

    static constexpr std::string_view DlgStartMenu = "DlgStartMenu";
    static constexpr std::string_view DlgHostRoom = "DlgHostRoom";

    static constexpr std::string_view IntentPursue = "IntentPursue";
    static constexpr std::string_view IntentAvoid = "IntentAvoid";
    static constexpr std::string_view IntentAttack = "IntentAttack";
    static constexpr std::string_view IntentBombMaker = "IntentBombMaker";

    // Team colours.
    static constexpr Color COLOR_1 = Color::FromRGBA8(76, 162, 235, 255);
    static constexpr Color COLOR_2 = Color::FromRGBA8(191, 114, 167, 255);
    static constexpr Color COLOR_3 = Color::FromRGBA8(87, 161, 159, 255);
    static constexpr Color COLOR_4 = Color::FromRGBA8(136, 86, 208, 255);
    static constexpr Color COLOR_5 = Color::FromRGBA8(189, 74, 157, 255);
};

}  // namespace bg
