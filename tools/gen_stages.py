#!/usr/bin/env python3
"""Writes the built-in stages assets/MapData/MapData_N.json.

Each stage is drawn from its own seed, so running the script again writes the same files. The maps
follow the content guide: 31 x 19 cells, stones on the pillar pattern with a variation per stage,
the four corners as start cells with an escape corridor, walls on about 60 % of the rest, items
under about a quarter of the walls, and enemies well away from every start.

Usage: tools/gen_stages.py [ASSETS_DIR]
"""

import os
import random
import sys
from collections import deque

import jsonfmt

WIDTH, HEIGHT = 31, 19

# GROUND_TYPE, MAP_ITEM and ROLE_TYPE values.
TYPE1, TYPE2, TYPE3, TYPE4, TYPE5 = range(5)
STONE, STONE2, STONE3, STONE4, STONE5 = range(5)
WALL, WALL2, WALL3, WALL4, WALL5 = range(10, 15)
(ITEM_BOMB, ITEM_BOMB_LEN, ITEM_SHOE, ITEM_PASS_WALL, ITEM_PASS_BOMB, ITEM_PASS_STONE,
 ITEM_IGNORE_FRIEND_DAMAGE, ITEM_INVINCIBLE_SHORT_TIME, ITEM_GOLD, ITEM_ADD_TIME) = range(20, 30)
BALLOON, TIGER, LEOPARD = 50, 51, 52

# Player 1 starts top left (grid y grows upwards); then the opposite corner, then the other two.
STARTS = [(0, HEIGHT - 1), (WIDTH - 1, 0), (WIDTH - 1, HEIGHT - 1), (0, 0)]

MIN_START_DISTANCE = 8  # cells walked (Manhattan) between a start and any enemy
MIN_ENEMY_SPACING = 4

# Per stage: ground, stone and wall kinds, the pillar variation, the enemies (kind, data1, data2,
# data3), the share of wall cells, the special items and the gold items.
STAGES = {
    1: dict(ground=TYPE1, stone=STONE, walls=[WALL], variation="classic",
            enemies=[(BALLOON, 0, 0, 0)] * 3, wall_share=0.56, specials=[], gold=2),
    2: dict(ground=TYPE1, stone=STONE, walls=[WALL, WALL, WALL2], variation="plazas",
            enemies=[(BALLOON, 0, 0, 0)] * 3 + [(TIGER, 0, 0, 0)], wall_share=0.58, specials=[], gold=3),
    3: dict(ground=TYPE2, stone=STONE2, walls=[WALL2], variation="rooms",
            enemies=[(BALLOON, 0, 0, 0)] * 3 + [(TIGER, 0, 0, 0)] * 2, wall_share=0.60,
            specials=[ITEM_PASS_BOMB], gold=3),
    4: dict(ground=TYPE1, stone=STONE3, walls=[WALL3, WALL3, WALL], variation="corridors",
            enemies=[(BALLOON, 0, 0, 0)] * 2 + [(TIGER, 0, 0, 0)] * 3 + [(LEOPARD, 3, 0, 0)],
            wall_share=0.62, specials=[ITEM_PASS_WALL], gold=3),
    5: dict(ground=TYPE3, stone=STONE4, walls=[WALL2, WALL3], variation="mixed",
            enemies=[(BALLOON, 0, 0, 0)] * 2 + [(TIGER, 0, 0, 0)] * 3 + [(LEOPARD, 3.5, 0, 0)] * 2,
            wall_share=0.64, specials=[ITEM_INVINCIBLE_SHORT_TIME, ITEM_IGNORE_FRIEND_DAMAGE], gold=4),
}


def start_corridor(start):
    """The start cell and the two cells along each edge from it: the first bomb always has an escape."""
    x, y = start
    dx = 1 if x == 0 else -1
    dy = 1 if y == 0 else -1
    return {(x, y), (x + dx, y), (x + 2 * dx, y), (x, y + dy), (x, y + 2 * dy)}


def is_pillar(x, y):
    return x % 2 == 1 and y % 2 == 1


def place_stones(variation, rng, keep_free):
    stones = {(x, y) for x in range(WIDTH) for y in range(HEIGHT) if is_pillar(x, y)}
    pillars = sorted(stones)
    if variation == "plazas":
        # Three open squares where a few pillars are missing.
        for cx, cy in [(7, 9), (15, 5), (23, 13)]:
            stones -= {(cx + dx, cy + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2) if (dx, dy) != (0, 0)}
    elif variation == "rooms":
        # Small stone rooms, each with a door on every side. Centres on even cells put the doors on
        # the open lanes between pillars.
        for cx, cy in [(8, 8), (22, 10), (14, 4), (16, 14)]:
            for dx in range(-2, 3):
                for dy in range(-2, 3):
                    if max(abs(dx), abs(dy)) == 2 and 0 not in (dx, dy):
                        stones.add((cx + dx, cy + dy))
            stones -= {(cx, cy)}
    elif variation == "corridors":
        # Long stone lines across the middle rows with gaps, forming corridors.
        for y in (6, 12):
            for x in range(4, WIDTH - 4):
                if x % 6 not in (0, 1):
                    stones.add((x, y))
    elif variation == "mixed":
        # A few pillars gone at random and a stone ring with four doors in the centre.
        for p in rng.sample(pillars, 12):
            stones.discard(p)
        for dx in range(-3, 4):
            for dy in range(-2, 3):
                if (abs(dx) == 3 or abs(dy) == 2) and dx != 0 and dy != 0:
                    stones.add((16 + dx, 10 + dy))
    return stones - keep_free


def reachable(stones, start):
    """Cells reachable from start through anything but stone (walls can be blasted)."""
    seen, todo = {start}, deque([start])
    while todo:
        x, y = todo.popleft()
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= n[0] < WIDTH and 0 <= n[1] < HEIGHT and n not in stones and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def manhattan(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


def place_enemies(enemies, rng, open_cells):
    cells = sorted(c for c in open_cells if all(manhattan(c, s) >= MIN_START_DISTANCE for s in STARTS))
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


def make_stage(index, plan):
    rng = random.Random(f"blastgrid-stage-{index}")
    keep_free = set().union(*(start_corridor(s) for s in STARTS))
    stones = place_stones(plan["variation"], rng, keep_free)
    region = reachable(stones, STARTS[0])
    assert all(s in region for s in STARTS), f"stage {index}: a start is cut off"
    # Cells no blast can reach are filled with stone, so that nothing waits where nobody can go.
    stones |= {(x, y) for x in range(WIDTH) for y in range(HEIGHT)} - region

    open_cells = sorted(region - keep_free)
    enemy_cells = place_enemies(plan["enemies"], rng, open_cells)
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
    for (kind, d1, d2, d3), pos in zip(plan["enemies"], enemy_cells):
        g = guid(rng)
        roles[g] = {"guidRole": g, "posGrid": cell(*pos), "roleType": kind, "data1": d1, "data2": d2, "data3": d3}

    def in_order(layer):  # row by row from the bottom, as a reader scans the map
        return sorted(layer, key=lambda c: (c[1], c[0]))

    return {
        "stageIndex": index,
        "groundType": plan["ground"],
        "listPosPlayer": [cell(*s) for s in STARTS],
        "mapSize": cell(WIDTH, HEIGHT),
        "dictBlock": {"m_keys": [cell(*c) for c in in_order(blocks)],
                      "m_values": [blocks[c] for c in in_order(blocks)]},
        "dictHideItem": {"m_keys": [cell(*c) for c in in_order(items)],
                         "m_values": [items[c] for c in in_order(items)]},
        "dictRole": {"m_keys": list(roles), "m_values": list(roles.values())},
        "playTime": 120,
    }


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "MapData")
    os.makedirs(folder, exist_ok=True)
    for index, plan in STAGES.items():
        jsonfmt.write(os.path.join(folder, f"MapData_{index}.json"), make_stage(index, plan))


if __name__ == "__main__":
    main()
