#!/usr/bin/env python3
"""Writes the built-in stages assets/MapData/MapData_N.json.

Each stage is drawn from its own seed, so running the script again writes the same files. The maps
follow the content guide: 31 x 19 cells (larger late in the campaign), stones on the pillar pattern
with a variation per stage, the four corners as start cells with an escape corridor, walls on about
60 % of the rest, items under about a quarter of the walls, and enemies well away from every start.
The kinds arrive in the guide's order; a stage's new kinds take the enemy cells farthest from the
first player's start, so that each is met first where there is room.

Usage: tools/gen_stages.py [ASSETS_DIR]
"""

import os
import random
import sys
from collections import deque

import jsonfmt

# GROUND_TYPE, MAP_ITEM and ROLE_TYPE values.
TYPE1, TYPE2, TYPE3, TYPE4, TYPE5 = range(5)
STONE, STONE2, STONE3, STONE4, STONE5 = range(5)
WALL, WALL2, WALL3, WALL4, WALL5 = range(10, 15)
(ITEM_BOMB, ITEM_BOMB_LEN, ITEM_SHOE, ITEM_PASS_WALL, ITEM_PASS_BOMB, ITEM_PASS_STONE,
 ITEM_IGNORE_FRIEND_DAMAGE, ITEM_INVINCIBLE_SHORT_TIME, ITEM_GOLD, ITEM_ADD_TIME) = range(20, 30)
BALLOON, TIGER, LEOPARD, GHOST, COIN = 50, 51, 52, 53, 54
NORMAL, NORMAL2, NORMAL3 = 60, 61, 62
EXPLODE, EXPLODE2, EXPLODE3 = 70, 71, 72
TARGET, TARGET2, TARGET5 = 80, 81, 85
THROW1, THROW1B, THROW1X, THROW3, THROW3B, THROW3X = 90, 91, 95, 100, 101, 105
SLY, SUDDEN, SUDDEN2 = 110, 120, 121
INV_BALLOON, INV_TIGER, INV_LEOPARD, INV_GHOST, INV_COIN = range(130, 135)
INV_NORMAL, INV_EXPLODE, INV_TARGET, INV_THROW1, INV_THROW3 = range(140, 145)
(MAKER_NORMAL, MAKER_EXPLODE, MAKER_TARGET, MAKER_THROW1, MAKER_THROW3, MAKER_SUDDEN,
 MAKER_RANDOM) = range(200, 207)
MACHINE_EXPLODE, MACHINE_RAY, MACHINE_RAY_R1, MACHINE_RAY_R2, MACHINE_RAY_RR = 210, 220, 230, 231, 232
MACHINE_EXTEND, MACHINE_TURN, MACHINE_REBOUND = 240, 250, 260
MAKERS = range(MAKER_NORMAL, MAKER_RANDOM + 1)
MACHINES = {MACHINE_EXPLODE, MACHINE_RAY, MACHINE_RAY_R1, MACHINE_RAY_R2, MACHINE_RAY_RR, MACHINE_EXTEND,
            MACHINE_TURN, MACHINE_REBOUND}
DIRECTION_STEP = {1: (0, 1), 2: (1, 0), 3: (0, -1), 4: (-1, 0)}  # DIR: up, right, down, left


def starts(width, height):
    """Player 1 starts top left (grid y grows upwards); then the opposite corner, then the other two."""
    return [(0, height - 1), (width - 1, 0), (width - 1, height - 1), (0, 0)]


MIN_START_DISTANCE = 8  # cells walked (Manhattan) between a start and any enemy
MIN_ENEMY_SPACING = 4
PICK = "pick"  # a direction attribute chosen when the role is placed: one that faces an open cell


def e(kind, d1=0, d2=0, d3=0, n=1):
    return [(kind, d1, d2, d3)] * n


def theme(ground, stone, walls):
    return dict(ground=ground, stone=stone, walls=walls)


MEADOW = theme(TYPE1, STONE, [WALL, WALL, WALL2])
SAND = theme(TYPE2, STONE2, [WALL2, WALL3])
SNOW = theme(TYPE3, STONE4, [WALL4, WALL4, WALL])
PAVED = theme(TYPE4, STONE3, [WALL, WALL2, WALL5])
VOLCANIC = theme(TYPE5, STONE5, [WALL5, WALL5, WALL3])

# Per stage: ground, stone and wall kinds, the pillar variation, the enemies (kind, data1, data2,
# data3), the kinds new on the stage, the share of wall cells, the special items, the gold items,
# for late stages a larger size, the play time (tuned with `blastgrid-tool campaign` so that no
# block of five stages is won more often than the one before), and for a redrawn stage its draw.
STAGES = {
    1: dict(ground=TYPE1, stone=STONE, walls=[WALL], variation="classic",
            enemies=e(BALLOON, n=3), wall_share=0.56, specials=[], gold=2),
    2: dict(ground=TYPE1, stone=STONE, walls=[WALL, WALL, WALL2], variation="plazas",
            enemies=e(BALLOON, n=3) + e(TIGER), wall_share=0.58, specials=[], gold=3),
    3: dict(ground=TYPE2, stone=STONE2, walls=[WALL2], variation="rooms",
            enemies=e(BALLOON, n=3) + e(TIGER, n=2), wall_share=0.60, specials=[ITEM_PASS_BOMB], gold=3,
            play_time=200),
    4: dict(ground=TYPE1, stone=STONE3, walls=[WALL3, WALL3, WALL], variation="corridors",
            enemies=e(BALLOON, n=2) + e(TIGER, n=2) + e(LEOPARD, 4),
            wall_share=0.62, specials=[ITEM_PASS_WALL], gold=3, play_time=180, draw=5),
    5: dict(ground=TYPE3, stone=STONE4, walls=[WALL2, WALL3], variation="mixed",
            enemies=e(BALLOON, n=2) + e(TIGER, n=3) + e(LEOPARD, 4, n=2),
            wall_share=0.64, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_IGNORE_FRIEND_DAMAGE], gold=4,
            play_time=200),
    # Plain bombers.
    6: dict(**MEADOW, variation="classic", new=[NORMAL],
            enemies=e(NORMAL, n=2) + e(BALLOON, n=3) + e(TIGER, n=2),
            wall_share=0.58, specials=[ITEM_PASS_BOMB], gold=3, play_time=180),
    7: dict(**PAVED, variation="plazas", new=[NORMAL2, NORMAL3],
            enemies=e(NORMAL2) + e(NORMAL3, 2, 0, 2) + e(NORMAL) + e(TIGER, n=3) + e(BALLOON, n=2),
            wall_share=0.60, specials=[ITEM_PASS_STONE], gold=3, play_time=180),
    # Ghosts and coins, which pass through walls.
    8: dict(**SNOW, variation="classic", new=[GHOST],
            enemies=e(GHOST, 1, 2, n=2) + e(BALLOON, n=3) + e(TIGER, n=2) + e(NORMAL),
            wall_share=0.60, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=3, play_time=180),
    9: dict(**SAND, variation="rooms", new=[COIN],
            enemies=e(COIN, 4, 0, n=2) + e(GHOST, 1, 2) + e(BALLOON, n=2) + e(NORMAL2) + e(TIGER, n=2),
            wall_share=0.60, specials=[ITEM_ADD_TIME], gold=3, play_time=180),
    # Explode bombers.
    10: dict(**VOLCANIC, variation="classic", new=[EXPLODE],
             enemies=e(EXPLODE, n=2) + e(NORMAL, n=2) + e(BALLOON, n=2) + e(TIGER, n=2) + e(GHOST, 2, 2),
             wall_share=0.60, specials=[ITEM_PASS_WALL, ITEM_ADD_TIME], gold=3, play_time=180),
    11: dict(**MEADOW, variation="corridors", new=[EXPLODE2, EXPLODE3],
             enemies=e(EXPLODE2) + e(EXPLODE3, 2, 0, 2) + e(NORMAL3, 2, 1, 2) + e(COIN, 4, 2)
             + e(LEOPARD, 5, 2, n=2) + e(TIGER, n=3),
             wall_share=0.61, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=4, play_time=180),
    # Throwing and target bombers.
    12: dict(**SAND, variation="classic", new=[THROW1, TARGET],
             enemies=e(THROW1) + e(TARGET) + e(NORMAL, n=2) + e(TIGER, n=3) + e(BALLOON, n=2),
             wall_share=0.60, specials=[ITEM_PASS_BOMB, ITEM_IGNORE_FRIEND_DAMAGE], gold=3, play_time=150),
    13: dict(**PAVED, variation="mixed", new=[THROW1B, THROW3, TARGET2],
             enemies=e(THROW1B, 2, 0, 4) + e(THROW3) + e(TARGET2, 2, 0, 6) + e(EXPLODE, n=2)
             + e(GHOST, 2, 2, n=2) + e(LEOPARD, 5, 2, n=2),
             wall_share=0.61, specials=[ITEM_PASS_STONE], gold=3, play_time=150),
    14: dict(**SNOW, variation="plazas", new=[THROW1X, THROW3B, THROW3X, TARGET5],
             enemies=e(THROW1X, 2, 0, 15) + e(THROW3B, 2, 0, 4) + e(THROW3X, 2, 0, 15) + e(TARGET5, 2, 0, 15)
             + e(BALLOON, n=3) + e(TIGER, n=3),
             wall_share=0.61, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_ADD_TIME], gold=4, play_time=150),
    # Makers, which put new enemies on the map when hit.
    15: dict(**MEADOW, variation="classic", new=[MAKER_NORMAL],
             enemies=e(MAKER_NORMAL, PICK) + e(BALLOON, n=3) + e(TIGER, n=3) + e(NORMAL, n=2),
             wall_share=0.58, specials=[ITEM_PASS_WALL], gold=3, play_time=150),
    16: dict(**VOLCANIC, variation="rooms", new=[MAKER_EXPLODE, MAKER_TARGET],
             enemies=e(MAKER_EXPLODE, PICK) + e(MAKER_TARGET, PICK) + e(EXPLODE, n=2) + e(TARGET, n=2)
             + e(LEOPARD, 5, 2, n=2) + e(GHOST, 2, 3),
             wall_share=0.61, specials=[ITEM_PASS_BOMB], gold=3, play_time=150),
    17: dict(**SAND, variation="corridors", new=[MAKER_THROW1, MAKER_THROW3, MAKER_RANDOM],
             enemies=e(MAKER_THROW1, PICK) + e(MAKER_THROW3, PICK) + e(MAKER_RANDOM, PICK, 15)
             + e(THROW1, n=2) + e(TIGER, n=3) + e(COIN, 5, 2, n=2),
             wall_share=0.62, specials=[ITEM_IGNORE_FRIEND_DAMAGE, ITEM_ADD_TIME], gold=4, play_time=150),
    # Machines: fixed devices that throw fire.
    18: dict(**PAVED, variation="classic", new=[MACHINE_EXPLODE],
             enemies=e(MACHINE_EXPLODE, 2, 4, n=2) + e(BALLOON, n=3) + e(TIGER, n=3) + e(NORMAL, n=2),
             wall_share=0.58, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=3, play_time=150),
    19: dict(**SNOW, variation="plazas", new=[MACHINE_RAY, MACHINE_EXTEND],
             enemies=e(MACHINE_RAY, 2, PICK, 4) + e(MACHINE_EXTEND, 3, PICK, 0.5) + e(NORMAL2, n=2)
             + e(LEOPARD, 5, 2, n=2) + e(GHOST, 2, 2, n=2) + e(TIGER, n=2),
             wall_share=0.60, specials=[ITEM_PASS_WALL], gold=3, play_time=150),
    20: dict(**VOLCANIC, variation="mixed", new=[MACHINE_RAY_R1, MACHINE_RAY_R2, MACHINE_TURN],
             enemies=e(MACHINE_RAY_R1, 2, PICK, 10) + e(MACHINE_RAY_R2, 2, PICK, 10) + e(MACHINE_TURN, 3, PICK, 0.5)
             + e(EXPLODE, n=2) + e(COIN, 5, 2, n=2) + e(TIGER, n=2) + e(THROW1),
             wall_share=0.61, specials=[ITEM_PASS_STONE, ITEM_ADD_TIME], gold=4, play_time=150),
    21: dict(**MEADOW, variation="rooms", new=[MACHINE_RAY_RR, MACHINE_REBOUND],
             enemies=e(MACHINE_RAY_RR, 2, PICK, 10) + e(MACHINE_REBOUND, 2, PICK, 1) + e(MACHINE_EXPLODE, 2, 5)
             + e(TARGET, n=2) + e(THROW3, n=2) + e(LEOPARD, 5, 2, n=2) + e(GHOST, 2, 2),
             wall_share=0.62, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=3, play_time=180),
    # Invisible kinds.
    22: dict(**SAND, variation="classic", new=[INV_BALLOON, INV_TIGER],
             enemies=e(INV_BALLOON, n=2) + e(INV_TIGER, n=2) + e(BALLOON, n=3) + e(TIGER, n=3),
             wall_share=0.58, specials=[ITEM_PASS_BOMB], gold=3, play_time=240),
    23: dict(**PAVED, variation="corridors", new=[INV_LEOPARD, INV_GHOST, INV_COIN],
             enemies=e(INV_LEOPARD) + e(INV_GHOST) + e(INV_COIN) + e(NORMAL, n=2) + e(LEOPARD, 5, 2, n=2)
             + e(GHOST, 2, 2, n=2) + e(COIN, 5, 2),
             wall_share=0.61, specials=[ITEM_PASS_WALL, ITEM_ADD_TIME], gold=3, play_time=180),
    24: dict(**SNOW, variation="mixed", new=[INV_NORMAL, INV_EXPLODE],
             enemies=e(INV_NORMAL, 2, 0) + e(INV_EXPLODE, 2, 0) + e(TIGER, n=3) + e(NORMAL2, n=2)
             + e(EXPLODE, n=2) + e(INV_BALLOON, n=2),
             wall_share=0.62, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=4, play_time=180),
    25: dict(**VOLCANIC, variation="plazas", new=[INV_TARGET, INV_THROW1, INV_THROW3],
             enemies=e(INV_TARGET, 2, 0) + e(INV_THROW1, 2, 0, 4) + e(INV_THROW3, 2, 0, 4) + e(TARGET, n=2)
             + e(THROW1, n=2) + e(COIN, 5, 2, n=2) + e(TIGER, n=2),
             wall_share=0.62, specials=[ITEM_IGNORE_FRIEND_DAMAGE, ITEM_ADD_TIME], gold=3, play_time=180),
    # Sly bombers (which look for makers) and sudden bombers.
    26: dict(**MEADOW, variation="classic", new=[SLY],
             enemies=e(SLY, 3, 6, 2, n=2) + e(MAKER_NORMAL, PICK) + e(NORMAL, n=2) + e(TIGER, n=3)
             + e(LEOPARD, 5, 2, n=3),
             wall_share=0.60, specials=[ITEM_PASS_STONE], gold=3, play_time=180),
    27: dict(**SAND, variation="rooms", new=[SUDDEN, SUDDEN2, MAKER_SUDDEN],
             enemies=e(SUDDEN, n=2) + e(SUDDEN2) + e(MAKER_SUDDEN, PICK) + e(TIGER, n=3) + e(BALLOON, n=2)
             + e(GHOST, 2, 2),
             wall_share=0.62, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_PASS_BOMB], gold=4, play_time=240),
    # Mixes, on larger maps.
    28: dict(**PAVED, variation="mixed", size=(35, 21),
             enemies=e(NORMAL3, 3, 2, 3) + e(EXPLODE3, 2, 2, 3) + e(THROW1B, 2, 1, 5) + e(TARGET2, 2, 1, 6)
             + e(COIN, 5, 3, n=2) + e(GHOST, 2, 3, n=2) + e(LEOPARD, 6, 2, n=2) + e(INV_TIGER, n=2),
             wall_share=0.62, specials=[ITEM_PASS_WALL, ITEM_ADD_TIME], gold=3, play_time=210),
    29: dict(**SNOW, variation="corridors", size=(35, 21),
             enemies=e(MACHINE_RAY, 3, PICK, 3) + e(MACHINE_EXPLODE, 2, 3) + e(SUDDEN2, n=2) + e(EXPLODE2, n=2)
             + e(INV_LEOPARD, n=2) + e(TIGER, n=2) + e(NORMAL2, n=2),
             wall_share=0.62, specials=[ITEM_INVINCIBLE_SHORT_TIME], gold=4, play_time=240),
    30: dict(**VOLCANIC, variation="plazas", size=(35, 21),
             enemies=e(MAKER_RANDOM, PICK, 20) + e(MAKER_EXPLODE, PICK) + e(SLY, 3, 8, 3) + e(THROW3B, 2, 1, 5)
             + e(THROW1X, 2, 1, 18) + e(INV_GHOST, n=2) + e(INV_COIN) + e(LEOPARD, 6, 3, n=2) + e(TIGER, n=2),
             wall_share=0.63, specials=[ITEM_PASS_BOMB, ITEM_ADD_TIME], gold=3, play_time=210),
    31: dict(**MEADOW, variation="rooms", size=(35, 21),
             enemies=e(MACHINE_RAY_R1, 3, PICK, 8) + e(MACHINE_REBOUND, 3, PICK, 0.8) + e(INV_NORMAL, 3, 1)
             + e(INV_EXPLODE, 3, 1) + e(TIGER) + e(THROW3X, 2, 1, 20) + e(SUDDEN)
             + e(COIN, 6, 3, n=2) + e(GHOST, 3, 3, n=2),
             wall_share=0.63, specials=[ITEM_IGNORE_FRIEND_DAMAGE, ITEM_PASS_STONE], gold=4, play_time=210),
    32: dict(**SAND, variation="mixed", size=(41, 23),
             enemies=e(MAKER_TARGET, PICK) + e(MAKER_THROW1, PICK) + e(MACHINE_TURN, 4, PICK, 0.3)
             + e(MACHINE_EXTEND, 4, PICK, 0.3) + e(INV_TARGET, 3, 1) + e(INV_THROW1, 3, 1, 6) + e(EXPLODE3, 3, 2, 4)
             + e(NORMAL3, 3, 2, 4) + e(LEOPARD, 7, 3, n=2) + e(INV_BALLOON, n=2) + e(TIGER, n=2),
             wall_share=0.63, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_ADD_TIME], gold=4, play_time=180),
    33: dict(**PAVED, variation="corridors", size=(41, 23),
             enemies=e(MACHINE_RAY_R2, 3, PICK, 6) + e(MACHINE_RAY_RR, 3, PICK, 6) + e(MAKER_THROW3, PICK)
             + e(SLY, 4, 10, 4) + e(INV_THROW3, 3, 2, 6) + e(TARGET2, 3, 2, 8) + e(THROW1B, 3, 2, 6)
             + e(SUDDEN2, n=2) + e(INV_COIN, n=2) + e(GHOST, 3, 4, n=2),
             wall_share=0.64, specials=[ITEM_PASS_WALL, ITEM_ADD_TIME], gold=3, play_time=240),
    34: dict(**SNOW, variation="plazas", size=(41, 23),
             enemies=e(MAKER_SUDDEN, PICK) + e(MAKER_RANDOM, PICK, 25) + e(MACHINE_EXPLODE, 3, 2)
             + e(MACHINE_REBOUND, 3, PICK, 0.5) + e(INV_NORMAL, 3, 2) + e(INV_EXPLODE, 3, 2) + e(THROW3X, 3, 2, 25)
             + e(TARGET5, 3, 2, 25) + e(EXPLODE2, n=2) + e(COIN, 7, 4, n=2) + e(INV_LEOPARD),
             wall_share=0.64, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_PASS_BOMB], gold=4, play_time=240),
    35: dict(**VOLCANIC, variation="mixed", size=(41, 23),
             enemies=e(MAKER_NORMAL, PICK) + e(MAKER_EXPLODE, PICK) + e(MACHINE_RAY, 4, PICK, 2)
             + e(MACHINE_TURN, 4, PICK, 0.2) + e(SLY, 4, 12, 4) + e(INV_TARGET, 3, 2) + e(INV_THROW1, 3, 2, 8)
             + e(INV_GHOST, n=2) + e(SUDDEN, n=2) + e(LEOPARD, 7, 4, n=2) + e(EXPLODE3, 3, 3, 5),
             wall_share=0.65, specials=[ITEM_PASS_STONE, ITEM_ADD_TIME], gold=4, play_time=170),
}


def start_corridor(start):
    """The start cell and the two cells along each edge from it: the first bomb always has an escape."""
    x, y = start
    dx = 1 if x == 0 else -1
    dy = 1 if y == 0 else -1
    return {(x, y), (x + dx, y), (x + 2 * dx, y), (x, y + dy), (x, y + 2 * dy)}


def is_pillar(x, y):
    return x % 2 == 1 and y % 2 == 1


def place_stones(variation, rng, keep_free, size):
    width, height = size
    # The features are drawn for 31 x 19 and moved to the middle of a larger map; even shifts keep
    # them on the pillar pattern.
    ox, oy = (width - 31) // 4 * 2, (height - 19) // 4 * 2
    stones = {(x, y) for x in range(width) for y in range(height) if is_pillar(x, y)}
    pillars = sorted(stones)
    if variation == "plazas":
        # Three open squares where a few pillars are missing.
        for cx, cy in [(7 + ox, 9 + oy), (15 + ox, 5 + oy), (23 + ox, 13 + oy)]:
            stones -= {(cx + dx, cy + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2) if (dx, dy) != (0, 0)}
    elif variation == "rooms":
        # Small stone rooms, each with a door on every side. Centres on even cells put the doors on
        # the open lanes between pillars.
        for cx, cy in [(8 + ox, 8 + oy), (22 + ox, 10 + oy), (14 + ox, 4 + oy), (16 + ox, 14 + oy)]:
            for dx in range(-2, 3):
                for dy in range(-2, 3):
                    if max(abs(dx), abs(dy)) == 2 and 0 not in (dx, dy):
                        stones.add((cx + dx, cy + dy))
            stones -= {(cx, cy)}
    elif variation == "corridors":
        # Long stone lines across the middle rows with gaps, forming corridors.
        for y in (6 + oy, 12 + oy):
            for x in range(4, width - 4):
                if x % 6 not in (0, 1):
                    stones.add((x, y))
    elif variation == "mixed":
        # A few pillars gone at random and a stone ring with four doors in the centre.
        for p in rng.sample(pillars, 12):
            stones.discard(p)
        for dx in range(-3, 4):
            for dy in range(-2, 3):
                if (abs(dx) == 3 or abs(dy) == 2) and dx != 0 and dy != 0:
                    stones.add((16 + ox + dx, 10 + oy + dy))
    return stones - keep_free


def reachable(stones, start, size):
    """Cells reachable from start through anything but stone (walls can be blasted)."""
    seen, todo = {start}, deque([start])
    while todo:
        x, y = todo.popleft()
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= n[0] < size[0] and 0 <= n[1] < size[1] and n not in stones and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def manhattan(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


def place_enemies(enemies, rng, open_cells, start_cells):
    cells = sorted(c for c in open_cells if all(manhattan(c, s) >= MIN_START_DISTANCE for s in start_cells))
    rng.shuffle(cells)
    chosen = []
    for c in cells:
        if len(chosen) == len(enemies):
            break
        if all(manhattan(c, o) >= MIN_ENEMY_SPACING for o in chosen):
            chosen.append(c)
    assert len(chosen) == len(enemies), "no room for the enemies"
    return chosen


def guid(rng):
    """A version 4 identifier from the stage's own random source."""
    h = "%032x" % rng.getrandbits(128)
    variant = "89ab"[int(h[16], 16) % 4]
    return f"{h[:8]}-{h[8:12]}-4{h[13:16]}-{variant}{h[17:20]}-{h[20:32]}"


def item_mix(count, specials, gold, rng):
    """Mostly bomb, blast length and shoe items; the specials and gold on top."""
    plain = count - len(specials) - gold
    bombs = round(plain * 0.4)
    lengths = round(plain * 0.4)
    items = [ITEM_BOMB] * bombs + [ITEM_BOMB_LEN] * lengths + [ITEM_SHOE] * (plain - bombs - lengths)
    items += specials + [ITEM_GOLD] * gold
    rng.shuffle(items)
    return items


def cell(x, y):
    return {"x": x, "y": y}


def open_direction(pos, stones, region, first):
    """The first direction from `first` on (clockwise) whose neighbour cell is not stone."""
    for turn in range(4):
        d = (first - 1 + turn) % 4 + 1
        n = (pos[0] + DIRECTION_STEP[d][0], pos[1] + DIRECTION_STEP[d][1])
        if n in region and n not in stones:
            return d
    raise AssertionError(f"no open direction at {pos}")


def make_stage(index, plan):
    # A stage redrawn for a better layout names its draw.
    draw = plan.get("draw")
    rng = random.Random(f"blastgrid-stage-{index}" + (f"-{draw}" if draw else ""))
    size = plan.get("size", (31, 19))
    start_cells = starts(*size)
    keep_free = set().union(*(start_corridor(s) for s in start_cells))
    stones = place_stones(plan["variation"], rng, keep_free, size)
    region = reachable(stones, start_cells[0], size)
    assert all(s in region for s in start_cells), f"stage {index}: a start is cut off"
    # Cells no blast can reach are filled with stone, so that nothing waits where nobody can go.
    stones |= {(x, y) for x in range(size[0]) for y in range(size[1])} - region

    open_cells = sorted(region - keep_free)
    enemies = plan["enemies"]
    enemy_cells = place_enemies(enemies, rng, open_cells, start_cells)
    new = plan.get("new", [])
    if new:
        # The new kinds take the cells farthest from the first player; the rest keep their draw.
        far_first = sorted(enemy_cells, key=lambda c: -manhattan(c, start_cells[0]))
        fresh = [i for i, en in enumerate(enemies) if en[0] in new]
        rest = [c for c in enemy_cells if c not in far_first[:len(fresh)]]
        cells = dict(zip(fresh, far_first))
        cells.update(zip([i for i in range(len(enemies)) if i not in fresh], rest))
        enemy_cells = [cells[i] for i in range(len(enemies))]
    # Each enemy starts with a little room to move: its cell and the open cells next to it.
    around_enemies = set()
    for x, y in enemy_cells:
        around_enemies |= {(x, y), (x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)}

    candidates = [c for c in open_cells if c not in around_enemies]
    walls = set(rng.sample(candidates, round(len(open_cells) * plan["wall_share"])))
    blocks = {c: plan["stone"] for c in stones}
    for c in walls:
        blocks[c] = rng.choice(plan["walls"])

    wall_list = sorted(walls)
    hidden = rng.sample(wall_list, round(len(wall_list) / 4))
    items = dict(zip(hidden, item_mix(len(hidden), plan["specials"], plan["gold"], rng)))

    roles = {}
    for n, ((kind, *data), pos) in enumerate(zip(enemies, enemy_cells)):
        data = [open_direction(pos, stones, region, n % 4 + 1) if d == PICK else d for d in data]
        g = guid(rng)
        roles[g] = {"guidRole": g, "posGrid": cell(*pos), "roleType": kind,
                    "data1": data[0], "data2": data[1], "data3": data[2]}

    def in_order(layer):  # row by row from the bottom, as a reader scans the map
        return sorted(layer, key=lambda c: (c[1], c[0]))

    return {
        "stageIndex": index,
        "groundType": plan["ground"],
        "listPosPlayer": [cell(*s) for s in start_cells],
        "mapSize": cell(*size),
        "dictBlock": {"m_keys": [cell(*c) for c in in_order(blocks)],
                      "m_values": [blocks[c] for c in in_order(blocks)]},
        "dictHideItem": {"m_keys": [cell(*c) for c in in_order(items)],
                         "m_values": [items[c] for c in in_order(items)]},
        "dictRole": {"m_keys": list(roles), "m_values": list(roles.values())},
        "playTime": plan.get("play_time", 120),
    }


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "MapData")
    os.makedirs(folder, exist_ok=True)
    for index, plan in STAGES.items():
        jsonfmt.write(os.path.join(folder, f"MapData_{index}.json"), make_stage(index, plan))


if __name__ == "__main__":
    main()
