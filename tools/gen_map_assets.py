#!/usr/bin/env python3
"""Writes the map view's looks: ground, block and item materials under assets/Material/ and the
stone, wall and item templates under assets/Prefab/.

Every look is built from primitives in the palette of the content guide. Deterministic: running it
again rewrites the same files. Usage: tools/gen_map_assets.py [ASSETS_DIR]
"""

import os
import sys

import jsonfmt

SORT_ORDER_HIDE_ITEM = 1
SORT_ORDER_BLOCK_ITEM = 2

# MAP_ITEM values.
STONE, STONE2, STONE3, STONE4, STONE5 = 0, 1, 2, 3, 4
WALL, WALL2, WALL3, WALL4, WALL5 = 10, 11, 12, 13, 14
(ITEM_BOMB, ITEM_BOMB_LEN, ITEM_SHOE, ITEM_PASS_WALL, ITEM_PASS_BOMB, ITEM_PASS_STONE,
 ITEM_IGNORE_FRIEND_DAMAGE, ITEM_INVINCIBLE_SHORT_TIME, ITEM_GOLD) = range(20, 29)


def material(color, shader="Lit", **extra):
    m = {"shader": shader, "color": color}
    m.update(extra)
    return m


MATERIALS = {
    # Two-tone checker, one tile per cell (the map view sets the tiling from the map's size).
    "Ground/Ground1": material("#6DBE45", texture="Checker", tiling=[33, 21], colors={"_Alt": "#7CCB52"}),
    "Ground/Ground2": material("#E8C872", texture="Checker", tiling=[33, 21], colors={"_Alt": "#F0D48A"}),
    "Ground/Ground3": material("#DDE8EE", texture="Checker", tiling=[33, 21], colors={"_Alt": "#EEF4F7"}),
    "Ground/Ground4": material("#9AA3AD", texture="Checker", tiling=[33, 21], colors={"_Alt": "#A9B1BA"}),
    "Ground/Ground5": material("#4E4453", texture="Checker", tiling=[33, 21], colors={"_Alt": "#5A4F60"}),
    "Ground/GroundBorder": material("#3B4252"),
    "Ground/GroundBorderTop": material("#5E6A80"),

    "Block/Stone": material("#475261"),
    "Block/StoneTop": material("#C3CCD6"),
    "Block/Sandstone": material("#4F4A6A"),
    "Block/SandstoneTop": material("#B9AED0"),
    "Block/Boulder": material("#5B524A"),
    "Block/Snow": material("#F4F8FB"),
    "Block/IceStone": material("#3D6F99"),
    "Block/IceStoneTop": material("#A8D8F2"),
    "Block/Obsidian": material("#1E1B24"),
    "Block/ObsidianTop": material("#8A78B8", emission=0.15),

    "Block/BrickWall": material("#C8753A", texture="Brick", colors={"_Alt": "#8A4B22"}),
    "Block/Crate": material("#B5834A"),
    "Block/CrateFrame": material("#7E5529"),
    "Block/Hay": material("#E2BE5E"),
    "Block/HayTop": material("#F1D889"),
    "Block/Twine": material("#9C7230"),
    "Block/Ice": material("#BFEAF7CC", transparent=True),
    "Block/Frost": material("#F2FBFF"),
    "Block/Crystal": material("#C27BF2", emission=0.45),
    "Block/CrystalBase": material("#4A3D6E"),

    "Item/Rim": material("#F2B632", emission=0.1),
    "Item/TileBlue": material("#CFE6FF"),
    "Item/TileOrange": material("#FFE1C2"),
    "Item/TileGreen": material("#D5F5C8"),
    "Item/TileViolet": material("#E6DAFF"),
    "Item/TilePink": material("#FFD9E4"),
    "Item/TileYellow": material("#FFF3B8"),
    "Item/BombBlack": material("#22252B"),
    "Item/Spark": material("#FFD23F", shader="Unlit", emission=1.0),
    "Item/Fuse": material("#8C6A43"),
    "Item/FlameOuter": material("#FF7A1A", emission=0.6),
    "Item/FlameInner": material("#FFD23F", emission=0.8),
    "Item/Boot": material("#E5484D"),
    "Item/Wing": material("#FFFFFF"),
    "Item/GhostBrick": material("#C8753A80", transparent=True),
    "Item/GhostBomb": material("#22252B80", transparent=True),
    "Item/GhostStone": material("#7B879480", transparent=True),
    "Item/Ghost": material("#FFFFFFB0", transparent=True),
    "Item/Shield": material("#3B82F6"),
    "Item/Heart": material("#FF4D6D", emission=0.2),
    "Item/Star": material("#FFD23F", emission=0.6),
    "Item/Gold": material("#F2B632", emission=0.3),
    "Item/GoldLight": material("#FFE08A", emission=0.4),
}


def part(name, mesh, mat, size, offset=(0, 0, 0), rotation=None, shadow=False):
    """One primitive. A turned part is placed by its object, so that it turns about its own centre."""
    renderer = {"type": "MeshRenderer", "m_mesh": mesh, "m_material": "Material/" + mat, "m_size": list(size)}
    node = {"name": name, "components": [renderer]}
    if rotation:
        node["position"] = list(offset)
        node["rotation"] = list(rotation)
    else:
        renderer["m_offset"] = list(offset)
    if shadow:
        renderer["m_castShadow"] = True
    return node


# Blocks stand lower than the roles, so that the camera sees a bomb in the cell behind one.
BLOCK_HEIGHT = 0.7


def block(name, kind, parts):
    """A block filling its cell's ground, BLOCK_HEIGHT tall. The parts are drawn for a unit cube about
    the root, which stands at the cell centre 0.5 above the ground; the look squeezes them down onto
    the ground."""
    for p in parts:
        p["components"][0]["m_sortingOrder"] = SORT_ORDER_BLOCK_ITEM
    drop = round((BLOCK_HEIGHT - 1) / 2, 3)
    look = {"name": "Look", "position": [0, drop, 0], "scale": [1, BLOCK_HEIGHT, 1], "children": parts}
    return {"name": name,
            "components": [{"type": "MapItem", "m_itemType": kind},
                           {"type": "BoxCollider", "m_center": [0, drop, 0], "m_size": [1, BLOCK_HEIGHT, 1]}],
            "children": [look]}


# ---- Stones: they stay, so they look heavy, cool and bevelled. Each has a dark body and a light top,
# so that one of the two stands out from every ground, the dark volcanic one included. ----

def bevelled(body_mat, top_mat, body=0.94, top=0.78):
    return [part("Body", "Box", body_mat, (body, 0.86, body), (0, -0.07, 0)),
            part("Top", "Box", top_mat, (top, 0.14, top), (0, 0.43, 0))]


STONES = {
    "Stone": (STONE, bevelled("Block/Stone", "Block/StoneTop")),
    "Stone2": (STONE2, [  # a cool dusk-sandstone column, unlike the warm sand and walls: plinth, shaft, capital
        part("Base", "Box", "Block/Sandstone", (0.96, 0.2, 0.96), (0, -0.4, 0)),
        part("Shaft", "Cylinder", "Block/Sandstone", (0.7, 0.66, 0.7), (0, 0.03, 0)),
        part("Cap", "Box", "Block/SandstoneTop", (0.8, 0.14, 0.8), (0, 0.43, 0))]),
    "Stone3": (STONE3, [  # weathered boulder with a thin snow cap
        part("Rock", "Sphere", "Block/Boulder", (0.98, 0.92, 0.98), (0, -0.04, 0)),
        part("Foot", "Cylinder", "Block/Boulder", (0.94, 0.24, 0.94), (0, -0.38, 0)),
        part("Snow", "Sphere", "Block/Snow", (0.56, 0.16, 0.56), (0, 0.4, 0))]),
    "Stone4": (STONE4, bevelled("Block/IceStone", "Block/IceStoneTop")),
    "Stone5": (STONE5, [  # obsidian with a faint violet sheen on its facets
        part("Body", "Box", "Block/Obsidian", (0.94, 0.86, 0.94), (0, -0.07, 0)),
        part("Top", "Box", "Block/ObsidianTop", (0.7, 0.14, 0.7), (0, 0.43, 0), rotation=(0, 45, 0))]),
}


# ---- Walls: they break, so they look warm and made of parts. ----

def brick():
    """One block with the procedural brick texture: its mortar lines are the second tone, on the sides
    and on top alike, so the block reads as brick from any camera angle at the cost of one instance."""
    return [part("Bricks", "Box", "Block/BrickWall", (0.94, 0.94, 0.94))]


def crate():
    parts = [part("Body", "Box", "Block/Crate", (0.9, 0.9, 0.9))]
    for i, (x, z) in enumerate(((-0.42, -0.42), (0.42, -0.42), (-0.42, 0.42), (0.42, 0.42))):
        parts.append(part(f"Post{i}", "Box", "Block/CrateFrame", (0.12, 0.96, 0.12), (x, 0, z)))
    for i, y in enumerate((-0.44, 0.44)):
        parts.append(part(f"Rim{i}", "Box", "Block/CrateFrame", (0.96, 0.08, 0.96), (0, y, 0)))
    parts.append(part("Plank", "Box", "Block/CrateFrame", (0.92, 0.06, 0.92), (0, 0, 0)))
    # Lid planks and a cross brace on top.
    for i, z in enumerate((-0.15, 0.15)):
        parts.append(part(f"LidGap{i}", "Box", "Block/CrateFrame", (0.84, 0.02, 0.03), (0, 0.49, z)))
    parts.append(part("Brace", "Box", "Block/CrateFrame", (1.1, 0.03, 0.1), (0, 0.49, 0), rotation=(0, 45, 0)))
    return parts


def hay():
    return [part("Body", "Box", "Block/Hay", (0.92, 0.9, 0.92), (0, -0.02, 0)),
            part("Top", "Box", "Block/HayTop", (0.84, 0.06, 0.84), (0, 0.44, 0)),
            part("Twine0", "Box", "Block/Twine", (0.05, 0.96, 0.95), (-0.22, 0, 0)),
            part("Twine1", "Box", "Block/Twine", (0.05, 0.96, 0.95), (0.22, 0, 0))]


def ice():
    return [part("Body", "Box", "Block/Ice", (0.92, 0.92, 0.92)),
            part("Frost", "Box", "Block/Frost", (0.8, 0.05, 0.8), (0, 0.47, 0)),
            part("Crack", "Box", "Block/Frost", (0.04, 0.6, 0.94), (0.1, 0.05, 0), rotation=(0, 0, 20))]


def crystal():
    return [part("Base", "Box", "Block/CrystalBase", (0.94, 0.56, 0.94), (0, -0.22, 0)),
            part("Spire", "Cone", "Block/Crystal", (0.5, 0.9, 0.5), (0, 0.05, 0)),
            part("Left", "Cone", "Block/Crystal", (0.34, 0.6, 0.34), (-0.24, 0.1, 0.14), rotation=(0, 0, 18)),
            part("Right", "Cone", "Block/Crystal", (0.34, 0.56, 0.34), (0.24, 0.08, -0.14), rotation=(0, 0, -16)),
            part("Back", "Cone", "Block/Crystal", (0.28, 0.48, 0.28), (0.06, 0.06, 0.28), rotation=(-16, 0, 0))]


WALLS = {"Wall": (WALL, brick()), "Wall2": (WALL2, crate()), "Wall3": (WALL3, hay()),
         "Wall4": (WALL4, ice()), "Wall5": (WALL5, crystal())}


# ---- Items: a round tile with a gold rim floating above the ground, an icon on top. ----

def item(name, kind, tile, icon, spin=0.0):
    parts = [part("Rim", "Cylinder", "Item/Rim", (0.7, 0.05, 0.7), (0, -0.02, 0), shadow=True),
             part("Tile", "Cylinder", tile, (0.62, 0.07, 0.62))]
    icon_node = {"name": "Icon", "position": [0, 0.04, 0], "children": icon}
    if spin:
        icon_node["components"] = [{"type": "BobEffect", "m_amplitude": 0, "m_spinSpeed": spin}]
    for p in parts + icon:
        p["components"][0]["m_sortingOrder"] = SORT_ORDER_HIDE_ITEM
    floating = {"name": "Float", "position": [0, 0.22, 0], "scale": [1.3, 1.3, 1.3],
                "components": [{"type": "BobEffect", "m_amplitude": 0.05, "m_period": 2.0}],
                "children": parts + [icon_node]}
    return {"name": name,
            "components": [{"type": "MapItem", "m_itemType": kind},
                           {"type": "BoxCollider", "m_center": [0, 0.25, 0], "m_size": [0.8, 0.5, 0.8]}],
            "children": [floating]}


def bomb_icon(mat="Item/BombBlack"):
    return [part("Ball", "Sphere", mat, (0.3, 0.3, 0.3), (0, 0.16, 0)),
            part("Fuse", "Cylinder", "Item/Fuse", (0.05, 0.1, 0.05), (0.06, 0.33, 0), rotation=(0, 0, -25)),
            part("Spark", "Sphere", "Item/Spark", (0.07, 0.07, 0.07), (0.09, 0.39, 0))]


def flame_icon():
    return [part("Outer", "Cone", "Item/FlameOuter", (0.28, 0.42, 0.28), (0, 0.21, 0)),
            part("Inner", "Cone", "Item/FlameInner", (0.16, 0.26, 0.16), (0, 0.14, 0.02))]


def boot_icon():
    return [part("Leg", "Box", "Item/Boot", (0.14, 0.24, 0.14), (-0.04, 0.16, 0)),
            part("Foot", "Box", "Item/Boot", (0.28, 0.08, 0.15), (0.03, 0.05, 0)),
            part("WingBack", "Box", "Item/Wing", (0.16, 0.04, 0.05), (-0.16, 0.24, 0), rotation=(0, 0, 35)),
            part("WingFront", "Box", "Item/Wing", (0.12, 0.04, 0.05), (-0.14, 0.18, 0), rotation=(0, 0, 20))]


def ghost_over(body):
    """A pass item: the thing passed, see-through, with a little ghost peeking over it."""
    return body + [part("Ghost", "Capsule", "Item/Ghost", (0.14, 0.2, 0.14), (0.14, 0.3, 0.08))]


def shield_icon():
    return [part("Shield", "Box", "Item/Shield", (0.3, 0.34, 0.06), (0, 0.19, 0)),
            part("HeartLeft", "Sphere", "Item/Heart", (0.1, 0.1, 0.06), (-0.04, 0.24, -0.03)),
            part("HeartRight", "Sphere", "Item/Heart", (0.1, 0.1, 0.06), (0.04, 0.24, -0.03)),
            part("HeartTip", "Box", "Item/Heart", (0.09, 0.09, 0.05), (0, 0.19, -0.03), rotation=(0, 0, 45))]


def star_icon():
    return [part(f"Ray{i}", "Box", "Item/Star", (0.44, 0.07, 0.12), (0, 0.06, 0), rotation=(0, a, 0))
            for i, a in enumerate((0, 60, 120))] + [
            part("Core", "Cylinder", "Item/Star", (0.2, 0.1, 0.2), (0, 0.06, 0))]


def coin_icon():
    return [part("Coin", "Cylinder", "Item/Gold", (0.34, 0.06, 0.34), (0, 0.2, 0), rotation=(90, 0, 0)),
            part("Face", "Cylinder", "Item/GoldLight", (0.22, 0.07, 0.22), (0, 0.2, 0), rotation=(90, 0, 0))]


ITEMS = {
    "Item_Bomb": (ITEM_BOMB, "Item/TileBlue", bomb_icon(), 0),
    "Item_BombLen": (ITEM_BOMB_LEN, "Item/TileOrange", flame_icon(), 0),
    "Item_Shoe": (ITEM_SHOE, "Item/TileGreen", boot_icon(), 0),
    "Item_PassWall": (ITEM_PASS_WALL, "Item/TileViolet",
                      ghost_over([part("Brick", "Box", "Item/GhostBrick", (0.36, 0.22, 0.22), (0, 0.11, 0))]), 0),
    "Item_PassBomb": (ITEM_PASS_BOMB, "Item/TileViolet", ghost_over(bomb_icon("Item/GhostBomb")[:1]), 0),
    "Item_PassStone": (ITEM_PASS_STONE, "Item/TileViolet",
                       ghost_over([part("Stone", "Box", "Item/GhostStone", (0.3, 0.26, 0.3), (0, 0.13, 0))]), 0),
    "Item_IgnoreFriend": (ITEM_IGNORE_FRIEND_DAMAGE, "Item/TilePink", shield_icon(), 0),
    "Item_Invincible": (ITEM_INVINCIBLE_SHORT_TIME, "Item/TileYellow", star_icon(), 45),
    "Item_Gold": (ITEM_GOLD, "Item/TileYellow", coin_icon(), 90),
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    jsonfmt.write(path, data)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for name, mat in MATERIALS.items():
        write(os.path.join(assets, "Material", name + ".json"), mat)
    for name, (kind, parts) in {**STONES, **WALLS}.items():
        write(os.path.join(assets, "Prefab", name + ".json"), block(name, kind, parts))
    for name, (kind, tile, icon, spin) in ITEMS.items():
        write(os.path.join(assets, "Prefab", name + ".json"), item(name, kind, tile, icon, spin))


if __name__ == "__main__":
    main()
