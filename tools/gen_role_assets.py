#!/usr/bin/env python3
"""Writes the role templates under assets/Prefab/ and their materials under assets/Material/Role/:
every kind the role factory names, the flying bomb the throwing bombers use, the editor's own role
and its selection marker.

Each template carries the role class, its movement, the behaviour variant by name (resolved when
the role is made; an unknown name adds nothing), the per-kind values that make the kinds play
differently, a collider and a model of primitives in the palette of the content guide, animated
by RoleAnimation. Deterministic: running it again rewrites the same files.
Usage: tools/gen_role_assets.py [ASSETS_DIR]
"""

import copy
import os
import sys

from gen_map_assets import material, part, write

SORT_ORDER_ROLE_ITEM = 3
SORT_ORDER_BOMB = 10

# ROLE_TYPE values.
ROLE_TYPE = {
    "Bomb": 40, "Balloon": 50, "Tiger": 51, "Leopard": 52, "Ghost": 53, "Coin": 54,
    "Bomber_Normal": 60, "Bomber_Normal2": 61, "Bomber_Normal3": 62,
    "Bomber_Explode": 70, "Bomber_Explode2": 71, "Bomber_Explode3": 72,
    "Bomber_Target": 80, "Bomber_Target2": 81, "Bomber_Target5": 85,
    "Bomber_Throw1": 90, "Bomber_Throw1B": 91, "Bomber_Throw1X": 95,
    "Bomber_Throw3": 100, "Bomber_Throw3B": 101, "Bomber_Throw3X": 105,
    "Bomber_Sly": 110, "Bomber_Sudden": 120, "Bomber_Sudden2": 121,
    "Invisible_Balloon": 130, "Invisible_Tiger": 131, "Invisible_Leopard": 132, "Invisible_Ghost": 133,
    "Invisible_Coin": 134, "Invisible_BomberNormal": 140, "Invisible_BomberExplode": 141,
    "Invisible_BomberTarget": 142, "Invisible_BomberThrow1": 143, "Invisible_BomberThrow3": 144,
    "Maker_BomberNormal": 200, "Maker_BomberExplode": 201, "Maker_BomberTarget": 202,
    "Maker_BomberThrow1": 203, "Maker_BomberThrow3": 204, "Maker_BomberSudden": 205, "Maker_Random": 206,
    "Machine_Explode": 210, "Machine_Ray_Explode": 220, "Machine_Ray_Explode_R1": 230,
    "Machine_Ray_Explode_R2": 231, "Machine_Ray_Explode_RR": 232, "Machine_Extend_Fire": 240,
    "Machine_Turn_Fire": 250, "Machine_Rebound_Fire": 260, "Editor_Role": 1000,
}

# Bomber families: body, helmet (the part that takes a player's team colour) and the glow of the
# maker that makes them, for the families that have one. The icon tool draws with the same colours.
FAMILIES = {
    "Normal": {"body": "#F2F5FA", "helmet": "#3B82F6", "glow": "#7CC4FF"},
    "Explode": {"body": "#E5484D", "helmet": "#9F1D22", "glow": "#FF6B5E"},
    "Target": {"body": "#3FB950", "helmet": "#1E7A35", "glow": "#7CFF8E"},
    "Throw1": {"body": "#8B5CF6", "helmet": "#5530C2", "glow": "#C4A5FF"},
    "Throw3": {"body": "#14B8A6", "helmet": "#0B7A6E", "glow": "#6FF5E4"},
    "Sly": {"body": "#3A3F47", "helmet": "#1F2227"},
    "Sudden": {"body": "#FACC15", "helmet": "#C99A06", "glow": "#FFF06B"},
}

CREATURE_COLORS = {"Balloon": "#FF6FA8", "Tiger": "#F28C28", "Leopard": "#F2C94C", "Ghost": "#C9B6FF",
                   "Coin": "#F2B632"}

MATERIALS = {
    "Role/White": material("#FFFFFF"),
    "Role/Black": material("#1B1D22"),
    "Role/Skin": material("#FFD9B8"),
    "Role/Shoe": material("#3A2E2A"),
    "Role/Belt": material("#2A2A33"),
    "Role/Buckle": material("#F2B632", emission=0.3),
    "Role/Visor": material("#27D3F5", emission=0.5),
    "Role/AntennaTip": material("#FF3B6B", shader="Unlit", emission=1.0),
    "Role/Lightning": material("#2B2B36"),
    "Role/Mask": material("#0E0F12"),
    "Role/BalloonPink": material(CREATURE_COLORS["Balloon"]),
    "Role/BalloonKnot": material("#D94C86"),
    "Role/Blush": material("#FF9CC4"),
    "Role/Tiger": material(CREATURE_COLORS["Tiger"]),
    "Role/Snout": material("#FFF3E0"),
    "Role/Leopard": material(CREATURE_COLORS["Leopard"]),
    "Role/Spot": material("#5A3E1B"),
    "Role/Ghost": material("#C9B6FF99", transparent=True),
    "Role/GhostEye": material("#3B2C6B"),
    "Role/Coin": material(CREATURE_COLORS["Coin"], emission=0.25),
    "Role/CoinFace": material("#FFE08A", emission=0.35),
    "Role/CoinMark": material("#8A5A00"),
    "Role/Invisible": material("#FFFFFF26", transparent=True),
    "Role/Steel": material("#6B7280"),
    "Role/SteelDark": material("#3F4652"),
    "Role/Hazard": material("#F59E0B", emission=0.2),
    "Role/MuzzleGlow": material("#FF7A1A", shader="Unlit", emission=1.0),
    "Role/Dome": material("#E4572E", emission=0.2),
    "Role/RingCyan": material("#22D3EE", shader="Unlit", emission=0.3),
    "Role/RingMagenta": material("#EC4899", shader="Unlit", emission=0.3),
    "Role/RingRainbow": material("#FFFFFF", shader="Unlit", emission=0.3),
    "Role/PipeGreen": material("#4ADE80"),
    "Role/PipeYellow": material("#FACC15"),
    "Role/Mirror": material("#DCEBFF", emission=0.45),
    "Role/GateStone": material("#8C8F99"),
    "Role/GateTop": material("#B4B8C2"),
    "Role/PortalRainbow": material("#FFFFFF", shader="Unlit", emission=0.25),
    "Role/Selector": material("#FFE14D", shader="Unlit", emission=1.0),
}
for _family, _c in FAMILIES.items():
    MATERIALS[f"Role/{_family}Body"] = material(_c["body"])
    # White, with the family colour in "_To": a team colour written there replaces it.
    MATERIALS[f"Role/{_family}Helmet"] = material("#FFFFFF", colors={"_To": _c["helmet"]})
    if "glow" in _c:
        MATERIALS[f"Role/{_family}Portal"] = material(_c["glow"], shader="Unlit", emission=0.25)


def node(name, children=(), position=None, scale=None, components=None, rotation=None):
    n = {"name": name}
    if position:
        n["position"] = list(position)
    if rotation:
        n["rotation"] = list(rotation)
    if scale:
        n["scale"] = list(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def animation(**fields):
    return {"type": "RoleAnimation", **{"m_" + k: v for k, v in fields.items()}}


def renderers(tree):
    """Every MeshRenderer of a node tree."""
    for c in tree.get("components", []):
        if c["type"] == "MeshRenderer":
            yield c
    for child in tree.get("children", []):
        yield from renderers(child)


# ---- Models. Each faces +z (a role's facing) and stands on the ground at y = 0. ----

def eyes(y, z, spread, white=0.14, pupil=0.07):
    out = []
    for side, x in (("L", -spread), ("R", spread)):
        out.append(part(f"Eye{side}", "Sphere", "Role/White", (white, white * 1.1, white * 0.7), (x, y, z)))
        out.append(part(f"Pupil{side}", "Sphere", "Role/Black", (pupil, pupil * 1.2, pupil * 0.6), (x, y, z + white * 0.3)))
    return out


def balloon():
    return [part("Body", "Sphere", "Role/BalloonPink", (0.62, 0.66, 0.62), (0, 0.52, 0), shadow=True),
            *eyes(0.6, 0.26, 0.11),
            part("Mouth", "Box", "Role/Black", (0.1, 0.025, 0.02), (0, 0.46, 0.3)),
            part("BlushL", "Sphere", "Role/Blush", (0.09, 0.05, 0.03), (-0.19, 0.5, 0.25)),
            part("BlushR", "Sphere", "Role/Blush", (0.09, 0.05, 0.03), (0.19, 0.5, 0.25)),
            part("Knot", "Cone", "Role/BalloonKnot", (0.1, 0.08, 0.1), (0, 0.16, 0), rotation=(180, 0, 0)),
            part("String", "Cylinder", "Role/BalloonKnot", (0.015, 0.12, 0.015), (0, 0.07, 0))]


def beast(mat, length, leg, stripes=(), spots=()):
    """A four-legged capsule body with a round head at the front; shorter legs stand lower."""
    r = 0.18
    y = leg + r * 0.8
    head_z = length / 2 + 0.02
    parts = [part("Body", "Capsule", mat, (2 * r, length, 2 * r), (0, y, -0.04), rotation=(90, 0, 0), shadow=True),
             part("Head", "Sphere", mat, (0.34, 0.32, 0.32), (0, y + 0.12, head_z)),
             part("EarL", "Cone", mat, (0.1, 0.1, 0.08), (-0.1, y + 0.29, head_z - 0.02)),
             part("EarR", "Cone", mat, (0.1, 0.1, 0.08), (0.1, y + 0.29, head_z - 0.02)),
             part("Snout", "Sphere", "Role/Snout", (0.17, 0.12, 0.1), (0, y + 0.07, head_z + 0.14)),
             part("Nose", "Sphere", "Role/Black", (0.06, 0.04, 0.04), (0, y + 0.11, head_z + 0.19)),
             part("EyeL", "Sphere", "Role/Black", (0.05, 0.06, 0.03), (-0.08, y + 0.17, head_z + 0.14)),
             part("EyeR", "Sphere", "Role/Black", (0.05, 0.06, 0.03), (0.08, y + 0.17, head_z + 0.14)),
             part("Tail", "Cylinder", mat, (0.06, 0.24, 0.06), (0, y + 0.06, -length / 2 - 0.12), rotation=(-65, 0, 0))]
    for i, (x, z) in enumerate(((-0.11, 0.17), (0.11, 0.17), (-0.11, -0.23), (0.11, -0.23))):
        parts.append(part(f"Leg{i}", "Cylinder", mat, (0.1, leg + 0.04, 0.1), (x, (leg + 0.04) / 2, z)))
    top = y + r - 0.005
    for i, z in enumerate(stripes):
        parts.append(part(f"StripeTop{i}", "Box", "Role/Black", (0.22, 0.03, 0.05), (0, top, z)))
        for side, x in (("L", -r + 0.005), ("R", r - 0.005)):
            parts.append(part(f"Stripe{side}{i}", "Box", "Role/Black", (0.03, 0.16, 0.05), (x, y + 0.03, z)))
    for i, (x, dy, z) in enumerate(spots):
        parts.append(part(f"Spot{i}", "Sphere", "Role/Spot", (0.08, 0.03 if x == 0 else 0.08, 0.08),
                          (x, y + dy, z)))
    return parts


def tiger():
    return beast("Role/Tiger", 0.56, 0.2, stripes=(-0.22, -0.08, 0.06))


def leopard():
    r = 0.18
    return beast("Role/Leopard", 0.66, 0.12,
                 spots=((0, r, -0.24), (0.07, r - 0.01, -0.06), (-0.07, r - 0.01, 0.12), (-r, 0.04, -0.14),
                        (r, 0.04, 0.02), (-r, 0.02, 0.18), (r, 0.02, -0.24)))


def ghost():
    hem = [part(f"Hem{i}", "Sphere", "Role/Ghost", (0.17, 0.16, 0.17), (round(0.24 * c, 3), 0.2, round(0.24 * s, 3)))
           for i, (c, s) in enumerate(((1, 0), (0.5, 0.866), (-0.5, 0.866), (-1, 0), (-0.5, -0.866), (0.5, -0.866)))]
    return [part("Head", "Sphere", "Role/Ghost", (0.6, 0.6, 0.6), (0, 0.6, 0), shadow=True),
            part("Sheet", "Cylinder", "Role/Ghost", (0.6, 0.34, 0.6), (0, 0.4, 0)),
            *hem,
            part("EyeL", "Sphere", "Role/GhostEye", (0.1, 0.15, 0.05), (-0.1, 0.66, 0.28)),
            part("EyeR", "Sphere", "Role/GhostEye", (0.1, 0.15, 0.05), (0.1, 0.66, 0.28)),
            part("Mouth", "Sphere", "Role/GhostEye", (0.08, 0.09, 0.04), (0, 0.52, 0.29))]


def coin():
    face = []
    for side, z in (("Front", 0.058), ("Back", -0.058)):
        face += [part(f"EyeL{side}", "Box", "Role/CoinMark", (0.05, 0.09, 0.01), (-0.08, 0.5, z)),
                 part(f"EyeR{side}", "Box", "Role/CoinMark", (0.05, 0.09, 0.01), (0.08, 0.5, z)),
                 part(f"Smile{side}", "Box", "Role/CoinMark", (0.16, 0.03, 0.01), (0, 0.37, z))]
    return [part("Disc", "Cylinder", "Role/Coin", (0.6, 0.1, 0.6), (0, 0.44, 0), rotation=(90, 0, 0), shadow=True),
            part("Face", "Cylinder", "Role/CoinFace", (0.46, 0.11, 0.46), (0, 0.44, 0), rotation=(90, 0, 0)),
            *face]


def bomber(family, accent=None):
    """A small figure: helmet first (the team-colour part), round head, capsule body."""
    parts = [part("Helmet", "Sphere", f"Role/{family}Helmet", (0.4, 0.26, 0.4), (0, 0.75, -0.01)),
             part("HelmetKnob", "Sphere", f"Role/{family}Helmet", (0.1, 0.1, 0.1), (0, 0.88, 0)),
             part("Head", "Sphere", "Role/White", (0.36, 0.34, 0.34), (0, 0.64, 0)),
             part("Face", "Sphere", "Role/Skin", (0.26, 0.2, 0.1), (0, 0.62, 0.14)),
             part("EyeL", "Sphere", "Role/Black", (0.045, 0.08, 0.03), (-0.055, 0.63, 0.19)),
             part("EyeR", "Sphere", "Role/Black", (0.045, 0.08, 0.03), (0.055, 0.63, 0.19)),
             part("Body", "Capsule", f"Role/{family}Body", (0.34, 0.44, 0.3), (0, 0.3, 0), shadow=True),
             part("HandL", "Sphere", "Role/White", (0.12, 0.12, 0.12), (-0.21, 0.3, 0.03)),
             part("HandR", "Sphere", "Role/White", (0.12, 0.12, 0.12), (0.21, 0.3, 0.03)),
             part("FootL", "Sphere", "Role/Shoe", (0.13, 0.08, 0.17), (-0.09, 0.04, 0.03)),
             part("FootR", "Sphere", "Role/Shoe", (0.13, 0.08, 0.17), (0.09, 0.04, 0.03))]
    if family == "Sly":
        parts.append(part("Mask", "Box", "Role/Mask", (0.3, 0.07, 0.06), (0, 0.64, 0.18)))
        parts += [part(f"Slit{s}", "Box", "Role/White", (0.06, 0.02, 0.02), (x, 0.64, 0.215))
                  for s, x in (("L", -0.06), ("R", 0.06))]
    if family == "Sudden":
        parts += [part("BoltTop", "Box", "Role/Lightning", (0.16, 0.04, 0.03), (0.02, 0.38, 0.15), rotation=(0, 0, -35)),
                  part("BoltMid", "Box", "Role/Lightning", (0.12, 0.04, 0.03), (0.0, 0.31, 0.16), rotation=(0, 0, 10)),
                  part("BoltLow", "Box", "Role/Lightning", (0.16, 0.04, 0.03), (-0.02, 0.24, 0.15), rotation=(0, 0, -35))]
    if accent == "antenna":
        parts += [part("Antenna", "Cylinder", "Role/Black", (0.025, 0.2, 0.025), (0.08, 0.95, -0.02), rotation=(0, 0, -15)),
                  part("AntennaTip", "Sphere", "Role/AntennaTip", (0.08, 0.08, 0.08), (0.105, 1.05, -0.02))]
    elif accent == "belt":
        parts += [part("Belt", "Cylinder", "Role/Belt", (0.36, 0.06, 0.32), (0, 0.24, 0)),
                  part("Buckle", "Box", "Role/Buckle", (0.09, 0.07, 0.03), (0, 0.24, 0.16))]
    elif accent == "visor":
        parts.append(part("Visor", "Box", "Role/Visor", (0.3, 0.07, 0.08), (0, 0.66, 0.17)))
    return parts


def bomb():
    """The look of every bomb (Material/Effect is shared with the bomb the host sets off at once)."""
    spark = part("Spark", "Sphere", "Effect/BombSpark", (0.12, 0.12, 0.12), (0.09, 0.87, 0))
    spark["components"][0]["m_sortingOrder"] = SORT_ORDER_BOMB + 1
    spark["components"].append({"type": "BombPulse", "m_slowPeriod": 0.2, "m_fastPeriod": 0.06, "m_amplitude": 0.35})
    return [part("Body", "Sphere", "Effect/BombBody", (0.7, 0.7, 0.7), (0, 0.36, 0), shadow=True),
            part("Shine", "Sphere", "Effect/BombShine", (0.14, 0.1, 0.14), (-0.14, 0.52, -0.16)),
            part("Cap", "Cylinder", "Effect/BombCap", (0.2, 0.08, 0.2), (0, 0.7, 0)),
            part("Fuse", "Cylinder", "Effect/BombFuse", (0.05, 0.16, 0.05), (0.04, 0.78, 0), rotation=(0, 0, -25)),
            spark]


def turret_base():
    return [part("Base", "Cylinder", "Role/SteelDark", (0.84, 0.14, 0.84), (0, 0.07, 0), shadow=True),
            part("Stripe", "Cylinder", "Role/Hazard", (0.74, 0.05, 0.74), (0, 0.165, 0)),
            part("Body", "Cylinder", "Role/Steel", (0.62, 0.26, 0.62), (0, 0.31, 0))]


def barrel(length, y=0.56):
    return [part("Barrel", "Cylinder", "Role/Steel", (0.14, length, 0.14), (0, y, length / 2), rotation=(90, 0, 0)),
            part("Muzzle", "Cylinder", "Role/MuzzleGlow", (0.18, 0.05, 0.18), (0, y, length), rotation=(90, 0, 0))]


def machine(kind):
    parts = turret_base()
    if kind == "Explode":
        parts.append(part("Dome", "Sphere", "Role/Dome", (0.5, 0.44, 0.5), (0, 0.46, 0)))
        for i, (x, z, ry) in enumerate(((0, 0.27, 0), (0.27, 0, 90), (0, -0.27, 180), (-0.27, 0, 270))):
            parts.append(part(f"Nozzle{i}", "Cylinder", "Role/MuzzleGlow", (0.1, 0.14, 0.1), (x, 0.36, z),
                              rotation=(90, ry, 0)))
        return parts
    head = [part("Head", "Box", "Role/SteelDark", (0.36, 0.24, 0.36), (0, 0.56, 0))]
    if kind in ("Ray", "Rot1", "Rot2", "RotR"):
        parts += head + barrel(0.62)
        ring = {"Rot1": "Role/RingCyan", "Rot2": "Role/RingMagenta", "RotR": "Role/RingRainbow"}.get(kind)
        if ring:
            ring_node = node("Ring", [part("Ring", "Cylinder", ring, (0.78, 0.04, 0.78), (0, 0.45, 0))],
                             components=[animation(hueCycle=2.5)] if kind == "RotR" else None)
            parts.append(ring_node)
    elif kind == "Extend":
        parts += head + [part("Pipe", "Cylinder", "Role/PipeGreen", (0.18, 0.96, 0.18), (0, 0.56, 0), rotation=(90, 0, 0)),
                         part("FlangeFront", "Cylinder", "Role/MuzzleGlow", (0.24, 0.05, 0.24), (0, 0.56, 0.46),
                              rotation=(90, 0, 0)),
                         part("FlangeBack", "Cylinder", "Role/MuzzleGlow", (0.24, 0.05, 0.24), (0, 0.56, -0.46),
                              rotation=(90, 0, 0))]
    elif kind == "Turn":
        # Openings at its facing and the next direction clockwise.
        parts += [part("Joint", "Sphere", "Role/PipeYellow", (0.3, 0.3, 0.3), (0, 0.56, 0)),
                  part("PipeFront", "Cylinder", "Role/PipeYellow", (0.18, 0.46, 0.18), (0, 0.56, 0.23), rotation=(90, 0, 0)),
                  part("PipeRight", "Cylinder", "Role/PipeYellow", (0.18, 0.46, 0.18), (0.23, 0.56, 0), rotation=(0, 0, 90)),
                  part("FlangeFront", "Cylinder", "Role/MuzzleGlow", (0.24, 0.05, 0.24), (0, 0.56, 0.46),
                       rotation=(90, 0, 0)),
                  part("FlangeRight", "Cylinder", "Role/MuzzleGlow", (0.24, 0.05, 0.24), (0.46, 0.56, 0),
                       rotation=(0, 0, 90))]
    elif kind == "Rebound":
        parts += head + [part("Post", "Cylinder", "Role/SteelDark", (0.08, 0.3, 0.08), (0, 0.6, 0.24)),
                         part("Mirror", "Box", "Role/Mirror", (0.62, 0.46, 0.05), (0, 0.72, 0.3)),
                         part("Frame", "Box", "Role/Hazard", (0.68, 0.06, 0.06), (0, 0.96, 0.3))]
    return parts


def maker(glow_mat, rainbow=False):
    return [part("Slab", "Box", "Role/GateStone", (0.96, 0.08, 0.56), (0, 0.04, 0), shadow=True),
            part("PillarL", "Box", "Role/GateStone", (0.2, 0.86, 0.34), (-0.33, 0.51, 0)),
            part("PillarR", "Box", "Role/GateStone", (0.2, 0.86, 0.34), (0.33, 0.51, 0)),
            part("Lintel", "Box", "Role/GateTop", (0.94, 0.16, 0.38), (0, 1.0, 0)),
            part("Keystone", "Box", "Role/GateTop", (0.16, 0.12, 0.4), (0, 1.1, 0)),
            node("Portal", [part("Portal", "Box", glow_mat, (0.46, 0.78, 0.06), (0, 0.47, 0))],
                 components=[animation(breathe=0.05, period=1.2, hueCycle=3.0 if rainbow else 0)])]


def selector():
    """A bright ring of dashes on the ground, turning, and an arrow bobbing above it."""
    dashes = [node(f"Dash{i}", [part("Dash", "Box", "Role/Selector", (0.16, 0.04, 0.06), (0, 0.03, 0.46))],
                   rotation=(0, i * 30, 0)) for i in range(12)]
    arrow = [part("Tip", "Cone", "Role/Selector", (0.26, 0.3, 0.26), (0, 0, 0), rotation=(180, 0, 0)),
             part("Shaft", "Cylinder", "Role/Selector", (0.09, 0.26, 0.09), (0, 0.26, 0))]
    return {"name": "Selector",
            "children": [node("Ring", dashes, components=[{"type": "BobEffect", "m_amplitude": 0, "m_spinSpeed": 60}]),
                         node("Arrow", arrow, position=(0, 1.45, 0),
                              components=[{"type": "BobEffect", "m_amplitude": 0.08, "m_period": 1.0}])]}


def invisible(parts):
    """The same model drawn see-through: every part in the faint material, tinted its own colour."""
    parts = copy.deepcopy(parts)
    for p in parts:
        for r in renderers(p):
            r["m_color"] = MATERIALS[r["m_material"][len("Material/"):]]["color"][:7]
            r["m_material"] = "Material/Role/Invisible"
            r.pop("m_castShadow", None)  # a shadow would give it away
    return parts


# ---- Kinds. ----

COLLIDER_MOVER = {"type": "BoxCollider", "m_center": [0, 0.4, 0], "m_size": [0.68, 0.8, 0.68]}
COLLIDER_FIXED = {"type": "BoxCollider", "m_center": [0, 0.5, 0], "m_size": [0.9, 1.0, 0.9]}
COLLIDER_BOMB = {"type": "BoxCollider", "m_center": [0, 0.36, 0], "m_size": [0.8, 0.72, 0.8]}

# Creature kinds: model, speed (cells per second), cells ahead checked for danger, behaviour
# values, animation.
CREATURES = {
    "Balloon": (balloon, 1.5, 1, {"m_proChangeDir": 25}, dict(bobHeight=0.05, period=1.6, walkBounce=0.03)),
    "Tiger": (tiger, 2.0, 2, {"m_proChangeDir": 15, "m_enableOutofCycle": True, "m_enablePursueEnemy": True,
                               "m_dstnPursueEnemy": 3}, dict(breathe=0.03, period=1.4, walkBounce=0.05)),
    "Leopard": (leopard, 5.0, 0, {"m_proChangeDir": 10, "m_enableOutofCycle": True, "m_enablePursueEnemy": True,
                                   "m_dstnPursueEnemy": 5}, dict(breathe=0.03, period=1.1, walkBounce=0.04)),
    "Ghost": (ghost, 2.0, 2, {"m_proChangeDir": 20, "m_enablePursueEnemy": True, "m_dstnPursueEnemy": 4},
              dict(bobHeight=0.07, period=2.2)),
    "Coin": (coin, 5.0, 2, {"m_proChangeDir": 30, "m_enableOutofCycle": True},
             dict(bobHeight=0.04, period=1.0, spinSpeed=180)),
}

# Bomber kinds: family, accent, class, behaviour variant, speed, hit points, danger distance, bombs,
# blast length, seconds between bombs, behaviour values. Variants 2, 3, B and X add an antenna, a
# belt, size and a visor; configurable kinds get speed, danger distance and more from their role
# data, so theirs start at the defaults of a newly placed role.
BOMBERS = {
    "Bomber_Normal": ("Normal", None, "BomberMan", "ActionBomber", 2.5, 1, 3, 1, 2, 2.0,
                      {"m_proBombWall": 30, "m_proSetBombIgnoreWall": 5, "m_enableOutofCycle": True}),
    "Bomber_Normal2": ("Normal", "antenna", "BomberMan", "ActionBomber", 2.75, 1, 3, 2, 2, 1.5,
                       {"m_proBombWall": 45, "m_proSetBombIgnoreWall": 8, "m_enableOutofCycle": True,
                        "m_enablePursueEnemy": True, "m_dstnPursueEnemy": 4}),
    "Bomber_Normal3": ("Normal", "belt", "BomberMan", "ActionBomber", 3.0, 1, 0, 2, 3, 1.2,
                       {"m_proBombWall": 55, "m_proSetBombIgnoreWall": 10, "m_enableOutofCycle": True,
                        "m_enablePursueEnemy": True, "m_dstnPursueEnemy": 5}),
    "Bomber_Explode": ("Explode", None, "BomberMan", "ActionBomberExplode", 2.0, 1, 2, 1, 3, 2.5,
                       {"m_proBombWall": 35, "m_proSetBombIgnoreWall": 10}),
    "Bomber_Explode2": ("Explode", "antenna", "BomberMan", "ActionBomberExplode", 2.25, 1, 3, 2, 4, 2.0,
                        {"m_proBombWall": 45, "m_proSetBombIgnoreWall": 10, "m_enableOutofCycle": True}),
    "Bomber_Explode3": ("Explode", "belt", "BomberMan", "ActionBomberExplode", 2.0, 1, 0, 2, 3, 1.5,
                        {"m_proBombWall": 50, "m_proSetBombIgnoreWall": 12, "m_enableOutofCycle": True,
                         "m_enablePursueEnemy": True, "m_dstnPursueEnemy": 4}),
    "Bomber_Target": ("Target", None, "BomberThrowTarget", "ActionThrowTarget", 2.0, 1, 3, 1, 2, 2.0,
                      {"m_throwGridDstn": 4, "m_proBombWall": 20, "m_proSetBombIgnoreWall": 5}),
    "Bomber_Target2": ("Target", "antenna", "BomberThrowTarget", "ActionThrowTarget", 2.0, 1, 0, 2, 2, 1.8,
                       {"m_throwGridDstn": 6, "m_proBombWall": 25, "m_proSetBombIgnoreWall": 5}),
    "Bomber_Target5": ("Target", "visor", "BomberThrowTarget", "ActionThrowTarget", 2.0, 1, 0, 2, 2, 1.6,
                       {"m_throwGridDstn": 15, "m_proBombWall": 25, "m_proSetBombIgnoreWall": 5}),
    "Bomber_Throw1": ("Throw1", None, "BomberThrow1", "ActionBomberThrow1", 2.5, 1, 3, 1, 2, 2.0,
                      {"m_throwGridDstn": 4, "m_proBombWall": 30, "m_proSetBombIgnoreWall": 15}),
    "Bomber_Throw1B": ("Throw1", "large", "BomberThrow1", "ActionBomberThrow1", 2.5, 2, 0, 2, 3, 1.8,
                       {"m_throwGridDstn": 4, "m_proBombWall": 35, "m_proSetBombIgnoreWall": 15}),
    "Bomber_Throw1X": ("Throw1", "visor", "BomberThrow1", "ActionBomberThrow1", 2.0, 1, 0, 2, 2, 1.8,
                       {"m_throwGridDstn": 15, "m_proBombWall": 30, "m_proSetBombIgnoreWall": 20}),
    "Bomber_Throw3": ("Throw3", None, "BomberThrow3", "ActionBomberThrow3", 2.0, 1, 3, 3, 1, 3.0,
                      {"m_throwGridDstn": 4, "m_proBombWall": 25, "m_proSetBombIgnoreWall": 10}),
    "Bomber_Throw3B": ("Throw3", "large", "BomberThrow3", "ActionBomberThrow3", 2.0, 2, 0, 3, 2, 3.0,
                       {"m_throwGridDstn": 4, "m_proBombWall": 30, "m_proSetBombIgnoreWall": 10}),
    "Bomber_Throw3X": ("Throw3", "visor", "BomberThrow3", "ActionBomberThrow3", 2.0, 1, 0, 3, 1, 3.0,
                       {"m_throwGridDstn": 15, "m_proBombWall": 25, "m_proSetBombIgnoreWall": 15}),
    "Bomber_Sly": ("Sly", None, "BomberMan", "ActionSlyBomber", 3.0, 2, 6, 2, 3, 1.5,
                   {"m_enableAvoidPlayer": True, "m_intervalBombMaker": 15, "m_searchMakerDstn": 6,
                    "m_searchPlayerDstn": 5, "m_proBombWall": 30, "m_proSetBombIgnoreWall": 8,
                    "m_enableOutofCycle": True}),
    "Bomber_Sudden": ("Sudden", None, "BomberMan", "ActionBomberSudden", 2.0, 1, 2, 1, 2, 2.0,
                      {"m_speedSudden": 4.5, "m_cdSudden": 12, "m_dstnSuddenMove": 5}),
    "Bomber_Sudden2": ("Sudden", "antenna", "BomberMan", "ActionBomberSudden", 2.25, 1, 3, 2, 3, 1.5,
                       {"m_speedSudden": 5.5, "m_cdSudden": 8, "m_dstnSuddenMove": 6}),
}

# Invisible kinds play as their base kind and are drawn barely visible.
INVISIBLE = {
    "Invisible_Balloon": "Balloon", "Invisible_Tiger": "Tiger", "Invisible_Leopard": "Leopard",
    "Invisible_Ghost": "Ghost", "Invisible_Coin": "Coin", "Invisible_BomberNormal": "Bomber_Normal",
    "Invisible_BomberExplode": "Bomber_Explode", "Invisible_BomberTarget": "Bomber_Target",
    "Invisible_BomberThrow1": "Bomber_Throw1", "Invisible_BomberThrow3": "Bomber_Throw3",
}
INVISIBLE_OVERRIDES = {
    # A fixed kind keeps its template's danger distance; the leopard's own comes from its role data.
    "Invisible_Leopard": {"danger": 2},
    # Configurable kinds start at the defaults of a newly placed role.
    "Invisible_BomberNormal": {"speed": 2.0, "danger": 0},
    "Invisible_BomberExplode": {"speed": 2.0, "danger": 0}, "Invisible_BomberTarget": {"speed": 2.0, "danger": 0},
    "Invisible_BomberThrow1": {"speed": 2.0, "danger": 0}, "Invisible_BomberThrow3": {"speed": 2.0, "danger": 0},
}

# Machine kinds: class, model.
MACHINES = {
    "Machine_Explode": ("MachineExplode", "Explode"),
    "Machine_Ray_Explode": ("MachineRayExplode", "Ray"),
    "Machine_Ray_Explode_R1": ("MachineRayExplodeRot", "Rot1"),
    "Machine_Ray_Explode_R2": ("MachineRayExplodeRot", "Rot2"),
    "Machine_Ray_Explode_RR": ("MachineRayExplodeRot", "RotR"),
    "Machine_Extend_Fire": ("MachineExtendFire", "Extend"),
    "Machine_Turn_Fire": ("MachineTurnFire", "Turn"),
    "Machine_Rebound_Fire": ("MachineReboundFire", "Rebound"),
}

# Maker kinds: the portal glows in the colour of the family made.
MAKERS = {
    "Maker_BomberNormal": ("Role/NormalPortal",), "Maker_BomberExplode": ("Role/ExplodePortal",),
    "Maker_BomberTarget": ("Role/TargetPortal",), "Maker_BomberThrow1": ("Role/Throw1Portal",),
    "Maker_BomberThrow3": ("Role/Throw3Portal",), "Maker_BomberSudden": ("Role/SuddenPortal",),
    "Maker_Random": ("Role/PortalRainbow", True),
}

# Template names the factory's table gives each kind.
TEMPLATE_NAMES = {
    "Bomber_Normal": "BomberNormal", "Bomber_Normal2": "BomberNormal2", "Bomber_Normal3": "BomberNormal3",
    "Bomber_Explode": "BomberExplode", "Bomber_Explode2": "BomberExplode2", "Bomber_Explode3": "BomberExplode3",
    "Bomber_Target": "BomberThrowTarget", "Bomber_Target2": "BomberThrowTarget2",
    "Bomber_Target5": "BomberThrowTarget5", "Bomber_Throw1": "BomberThrow1", "Bomber_Throw1B": "BomberThrow1B",
    "Bomber_Throw1X": "BomberThrow1X", "Bomber_Throw3": "BomberThrow3", "Bomber_Throw3B": "BomberThrow3B",
    "Bomber_Throw3X": "BomberThrow3X", "Bomber_Sly": "BomberSly", "Bomber_Sudden": "BomberSudden",
    "Bomber_Sudden2": "BomberSudden2", "Invisible_Balloon": "InvisibleBalloon", "Invisible_Tiger": "InvisibleTiger",
    "Invisible_Leopard": "InvisibleLeopard", "Invisible_Ghost": "InvisibleGhost", "Invisible_Coin": "InvisibleCoin",
    "Invisible_BomberNormal": "InvisibleBomberNormal", "Invisible_BomberExplode": "InvisibleBomberExplode",
    "Invisible_BomberTarget": "InvisibleBomberThrowTarget", "Invisible_BomberThrow1": "InvisibleBomberThrow1",
    "Invisible_BomberThrow3": "InvisibleBomberThrow3", "Machine_Explode": "MachineExplode",
    "Machine_Ray_Explode": "MachineRayExplode", "Machine_Ray_Explode_R1": "MachineRayExplodeRot1",
    "Machine_Ray_Explode_R2": "MachineRayExplodeRot2", "Machine_Ray_Explode_RR": "MachineRayExplodeRotR",
    "Machine_Extend_Fire": "MachineExtendFire", "Machine_Turn_Fire": "MachineTurnFire",
    "Machine_Rebound_Fire": "MachineReboundFire", "Maker_BomberNormal": "MakerBomberNormal",
    "Maker_BomberExplode": "MakerBomberExplode", "Maker_BomberTarget": "MakerBomberTarget",
    "Maker_BomberThrow1": "MakerBomberThrow1", "Maker_BomberThrow3": "MakerBomberThrow3",
    "Maker_BomberSudden": "MakerBomberSudden", "Maker_Random": "MakerRandom", "Editor_Role": "EditorRole",
}


def template_name(kind):
    return TEMPLATE_NAMES.get(kind, kind)


def with_order(parts, order):
    for p in parts:
        for r in renderers(p):
            r.setdefault("m_sortingOrder", order)
    return parts


def role(name, components, model_parts, model_components, model_scale=None, order=SORT_ORDER_ROLE_ITEM,
         walks=False):
    """The role's object with its Animator, and the model as a child that animates on its own. Walking
    kinds start facing DOWN, towards the camera, until they first move."""
    model = node("Model", with_order(model_parts, order), scale=model_scale, components=model_components)
    t = {"name": name, "components": components + [{"type": "Animator"}], "children": [model]}
    if walks:
        t["rotation"] = [0, 180, 0]
    return t


def touch_radius(parts, scale=1.0):
    """How far a model reaches from the role's centre on the ground: where a touch is measured."""
    def reach(n, at):
        x, z = at[0] + n.get("position", (0, 0, 0))[0], at[1] + n.get("position", (0, 0, 0))[2]
        far = 0.0
        for c in n.get("components", []):
            if c["type"] == "MeshRenderer":
                ox, _, oz = c.get("m_offset", (0, 0, 0))
                sx, sy, sz = c["m_size"]
                # A turned part may lay its height down.
                half = max(sx, sz, sy if "rotation" in n else 0) / 2
                far = max(far, ((x + ox) ** 2 + (z + oz) ** 2) ** 0.5 + half)
        return max([far] + [reach(ch, (x, z)) for ch in n.get("children", [])])
    return round(max(reach(p, (0, 0)) for p in parts) * scale, 2)


def steered(behaviour, fields):
    return {"type": "BehaviourSlot", "m_pathFollower": "AutoFindPath", "m_behaviour": behaviour,
            "m_behaviourFields": fields}


def normal_move(speed):
    return [{"type": "NormalMove", "m_moveSpeed": speed, "m_turnBackTime": 0.15}, {"type": "Rigidbody"}]


def creature(kind, base, see_through, overrides=None):
    build, speed, danger, fields, anim = CREATURES[base]
    danger = (overrides or {}).get("danger", danger)
    parts = build()
    if see_through:
        parts, anim = invisible(parts), {**anim, "shimmer": 0.4}
    return role(template_name(kind),
                [steered("ActionBalloon", fields),
                 {"type": "Balloon", "m_roleType": ROLE_TYPE[kind], "m_checkDangerDstn": danger,
                  "m_touchRadius": touch_radius(parts)},
                 *normal_move(speed), COLLIDER_MOVER],
                parts, [animation(**anim)], walks=True)


def bomber_template(kind, base, see_through, overrides=None):
    (family, accent, cls, behaviour, speed, hp, danger, bombs, length, cd, fields) = BOMBERS[base]
    o = overrides or {}
    speed, danger = o.get("speed", speed), o.get("danger", danger)
    body = {"type": cls, "m_roleType": ROLE_TYPE[kind], "m_maxHp": hp, "m_checkDangerDstn": danger,
            "m_templateBomb": "Prefab/Bomb", "m_bombNumSelf": bombs, "m_bombLenSelf": length, "m_cdTime": cd}
    if cls in ("BomberThrowTarget", "BomberThrow1", "BomberThrow3"):
        body["m_templateFlyBomb"] = "Prefab/BombFly"
        body["m_bombFlyTime"] = 1.2 if fields.get("m_throwGridDstn", 4) > 8 else 0.9
    parts = bomber(family, None if accent == "large" else accent)
    body["m_touchRadius"] = touch_radius(parts, 1.18 if accent == "large" else 1.0)
    anim = dict(breathe=0.025, period=1.5, walkBounce=0.05)
    if see_through:
        parts, anim = invisible(parts), {**anim, "shimmer": 0.4}
    return role(template_name(kind), [steered(behaviour, fields), body, *normal_move(speed), COLLIDER_MOVER],
                parts, [animation(**anim)], model_scale=(1.18, 1.18, 1.18) if accent == "large" else None, walks=True)


def machine_template(kind):
    cls, look = MACHINES[kind]
    # The facing turn needs a four-direction movement; a machine never walks.
    return role(template_name(kind),
                [{"type": cls, "m_roleType": ROLE_TYPE[kind], "m_explodeLen": 3},
                 {"type": "Move4Direction", "m_moveSpeed": 0, "m_turnBackTime": 0.2}, {"type": "Rigidbody"},
                 COLLIDER_FIXED],
                machine(look), [animation(breathe=0.015, period=2.0)])


def maker_template(kind):
    return role(template_name(kind), [{"type": "MakerBomber", "m_roleType": ROLE_TYPE[kind]}, COLLIDER_FIXED],
                maker(*MAKERS[kind]), None)


def bomb_template(name, cls):
    return role(name, [{"type": cls, "m_roleType": ROLE_TYPE["Bomb"]}, COLLIDER_BOMB], bomb(),
                [{"type": "BombPulse"}], order=SORT_ORDER_BOMB)


def editor_role():
    # The editor's cursor: moved anywhere on the map, never drawn.
    return {"name": "EditorRole",
            "components": [{"type": "Role", "m_roleType": ROLE_TYPE["Editor_Role"]},
                           {"type": "EditorRoleMove", "m_moveSpeed": 5, "m_turnBackTime": 0.01},
                           {"type": "Rigidbody"}, COLLIDER_MOVER]}


def all_templates():
    t = {"Bomb": bomb_template("Bomb", "Bomb"), "BombFly": bomb_template("BombFly", "Bomb_Fly")}
    for kind in CREATURES:
        t[template_name(kind)] = creature(kind, kind, False)
    for kind in BOMBERS:
        t[template_name(kind)] = bomber_template(kind, kind, False)
    for kind, base in INVISIBLE.items():
        if base in CREATURES:
            t[template_name(kind)] = creature(kind, base, True, INVISIBLE_OVERRIDES.get(kind))
        else:
            t[template_name(kind)] = bomber_template(kind, base, True, INVISIBLE_OVERRIDES.get(kind))
    for kind in MACHINES:
        t[template_name(kind)] = machine_template(kind)
    for kind in MAKERS:
        t[template_name(kind)] = maker_template(kind)
    t["EditorRole"] = editor_role()
    t["Selector"] = selector()
    return t


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for name, mat in MATERIALS.items():
        write(os.path.join(assets, "Material", name + ".json"), mat)
    for name, tmpl in all_templates().items():
        write(os.path.join(assets, "Prefab", name + ".json"), tmpl)


if __name__ == "__main__":
    main()
