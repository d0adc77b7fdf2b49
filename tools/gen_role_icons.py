#!/usr/bin/env python3
"""Draws the icon atlas the dialogs show for role kinds and map items: assets/Textures/RoleIconAtlas.png
(one 64 x 64 icon per ROLE_TYPE name but NONE and Editor_Role, and per MAP_ITEM name but END) and
its sprite table RoleIconAtlas.json, each sprite named exactly as its kind.

Icons are flat shapes in the colours of the role and map templates, drawn as signed distance
fields with one pixel of smoothing, so edges are clean at any size. Deterministic: running it again
rewrites the same bytes. Usage: tools/gen_role_icons.py [ASSETS_DIR]
"""

import math
import os
import struct
import sys
import zlib

import jsonfmt
from gen_map_assets import MATERIALS as MAP_MATERIALS
from gen_role_assets import CREATURE_COLORS, FAMILIES, MATERIALS as ROLE_MATERIALS, ROLE_TYPE

ICON = 64
COLUMNS = 10

MAP_ITEMS = ["STONE", "STONE2", "STONE3", "STONE4", "STONE5", "WALL", "WALL2", "WALL3", "WALL4", "WALL5",
             "ITEM_BOMB", "ITEM_BOMB_LEN", "ITEM_SHOE", "ITEM_PASS_WALL", "ITEM_PASS_BOMB", "ITEM_PASS_STONE",
             "ITEM_IGNORE_FRIEND_DAMAGE", "ITEM_INVINCIBLE_SHORT_TIME", "ITEM_GOLD", "ITEM_ADD_TIME"]


# ---- Colours ----

def rgba(hex_colour, alpha=None):
    h = hex_colour.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [int(h[6:8], 16) / 255 if len(h) == 8 else 1.0]
    if alpha is not None:
        c[3] = alpha
    return tuple(c)


def shade(colour, k):
    """Darker (k < 1) or lighter (k > 1), keeping alpha."""
    r, g, b, a = colour
    if k < 1:
        return (r * k, g * k, b * k, a)
    t = k - 1
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def mat(name):
    m = ROLE_MATERIALS.get(name) or MAP_MATERIALS[name]
    return rgba(m.get("colors", {}).get("_To", m["color"]))


WHITE, BLACK, OUTLINE = rgba("#FFFFFF"), rgba("#1B1D22"), rgba("#1B1D22", 0.55)


# ---- Shapes: signed distances in pixels, negative inside ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = px * ca + py * sa, -px * sa + py * ca
        qx, qy = abs(px) - hw + radius, abs(py) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
        return math.hypot(wx - vx * t, wy - vy * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = float("inf"), False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - vx * t, wy - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, width):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - width / 2


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


class Canvas:
    """Straight-alpha RGBA floats; shapes are composited over what is there."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [0.0] * (width * height * 4)
        self.ox = self.oy = 0

    def at(self, ox, oy):
        self.ox, self.oy = ox, oy

    def fill(self, sdf, colour, bounds=(0, 0, ICON, ICON)):
        x0, y0, x1, y1 = bounds
        for y in range(max(0, y0), min(ICON, y1)):
            for x in range(max(0, x0), min(ICON, x1)):
                coverage = 0.5 - sdf(x + 0.5, y + 0.5)
                if coverage <= 0:
                    continue
                a = colour[3] * min(1.0, coverage)
                i = ((self.oy + y) * self.w + self.ox + x) * 4
                dst_a = self.px[i + 3]
                out_a = a + dst_a * (1 - a)
                for k in range(3):
                    self.px[i + k] = (colour[k] * a + self.px[i + k] * dst_a * (1 - a)) / out_a
                self.px[i + 3] = out_a

    def outlined(self, sdf, colour, width=1.6):
        """A shape with a thin dark rim, so that it reads on any panel."""
        self.fill(lambda x, y: sdf(x, y) - width, OUTLINE)
        self.fill(sdf, colour)

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                i = (y * self.w + x) * 4
                rows += bytes(min(255, max(0, round(v * 255))) for v in self.px[i:i + 4])

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


# ---- Role icons ----

def eyes(c, cx, cy, spread, r=4.0, pupil=2.2):
    for x in (cx - spread, cx + spread):
        c.fill(circle(x, cy, r), WHITE)
        c.fill(circle(x, cy + 0.6, pupil), BLACK)


def draw_balloon(c, alpha=1.0):
    pink = rgba(CREATURE_COLORS["Balloon"], alpha)
    c.fill(segment(32, 50, 34, 60, 1.5), shade(pink, 0.7))
    c.fill(polygon([(28, 52), (36, 52), (32, 46)]), shade(pink, 0.75))
    c.outlined(ellipse(32, 28, 19, 21), pink)
    c.fill(ellipse(25, 19, 4, 6), (1, 1, 1, 0.45 * alpha))
    eyes(c, 32, 27, 7)
    c.fill(box(32, 36, 4, 0.9, 0.9), BLACK)


def draw_beast(c, colour_hex, spots, alpha=1.0):
    fur = rgba(colour_hex, alpha)
    for x in (16, 48):
        c.outlined(polygon([(x - 8, 22), (x + 8, 22), (x, 7)]), fur)
    c.outlined(ellipse(32, 34, 22, 19), fur)
    if spots:
        dark = rgba("#5A3E1B", alpha)
        for x, y, r in ((18, 28, 3), (46, 27, 3), (24, 20, 2.4), (41, 19, 2.4), (32, 18, 2.6), (15, 39, 2.2), (49, 40, 2.2)):
            c.fill(circle(x, y, r), dark)
    else:
        for x, y, ang in ((26, 21, 100), (32, 19, 90), (38, 21, 80)):
            c.fill(box(x, y, 5, 1.4, 1.2, ang), BLACK)
        for side in (-1, 1):
            for k, y in enumerate((33, 39)):
                c.fill(box(32 + side * 19, y, 4.5, 1.3, 1.2, side * (10 + 8 * k)), BLACK)
    c.fill(ellipse(32, 42, 10, 7), rgba("#FFF3E0", alpha))
    c.fill(ellipse(32, 38.5, 3.2, 2.2), BLACK)
    c.fill(circle(24, 30, 2.6), BLACK)
    c.fill(circle(40, 30, 2.6), BLACK)


def draw_ghost(c, alpha=0.85):
    lav = rgba(CREATURE_COLORS["Ghost"], alpha)
    body = polygon([(12, 30), (12, 54), (18, 50), (24, 55), (29, 50), (35, 55), (40, 50), (46, 55), (52, 50),
                    (52, 30)])
    c.outlined(lambda x, y: min(body(x, y), circle(32, 30, 20)(x, y)), lav)
    eye = rgba("#3B2C6B")
    c.fill(ellipse(25, 29, 3.2, 4.6), eye)
    c.fill(ellipse(39, 29, 3.2, 4.6), eye)
    c.fill(ellipse(32, 40, 2.6, 3.0), eye)


def draw_coin(c, alpha=1.0):
    gold, face = rgba(CREATURE_COLORS["Coin"], alpha), rgba("#FFE08A", alpha)
    c.outlined(circle(32, 32, 24), gold)
    c.fill(circle(32, 32, 18), face)
    mark = rgba("#8A5A00", alpha)
    c.fill(box(26, 28, 1.8, 3.5, 1.5), mark)
    c.fill(box(38, 28, 1.8, 3.5, 1.5), mark)
    c.fill(intersect(ring(32, 33, 8, 2.6), box(32, 39, 9, 4)), mark)


def draw_bomber(c, family, accent=None, alpha=1.0):
    f = FAMILIES[family]
    body, helmet = rgba(f["body"], alpha), rgba(f["helmet"], alpha)
    big = accent == "large"
    s = 1.15 if big else 1.0

    def sc(x, y):
        return 32 + (x - 32) * s, 34 + (y - 34) * s
    bx, by = sc(32, 48)
    c.outlined(box(bx, by, 12 * s, 10 * s, 9 * s), body)
    for hx in (-15, 15):
        x, y = sc(32 + hx, 46)
        c.outlined(circle(x, y, 4.2 * s), rgba("#FFFFFF", alpha))
    for fx in (-6, 6):
        x, y = sc(32 + fx, 59)
        c.outlined(ellipse(x, y, 5 * s, 3 * s), rgba("#3A2E2A", alpha))
    hx, hy = sc(32, 28)
    c.outlined(circle(hx, hy, 14 * s), rgba("#FFFFFF", alpha))
    c.outlined(intersect(circle(hx, hy + 1 * s, 15.5 * s), box(hx, hy - 11 * s, 17 * s, 9 * s)), helmet)
    kx, ky = sc(32, 12)
    c.fill(circle(kx, ky, 3.2 * s), helmet)
    fx, fy = sc(32, 31)
    c.fill(ellipse(fx, fy, 9.5 * s, 7 * s), rgba("#FFD9B8", alpha))
    for ex in (-3.6, 3.6):
        c.fill(ellipse(fx + ex * s, fy, 1.7 * s, 3 * s), BLACK)
    if family == "Sly":
        c.fill(box(fx, fy, 11 * s, 3 * s, 1.5), rgba("#0E0F12", alpha))
        for ex in (-4, 4):
            c.fill(box(fx + ex * s, fy, 2.2 * s, 0.8 * s, 0.5), WHITE)
    if family == "Sudden":
        c.fill(polygon([sc(35, 39), sc(28, 48), sc(33, 48), sc(29, 57), sc(37, 46), sc(32, 46), sc(36, 39)]),
               rgba("#2B2B36", alpha))
    if accent == "antenna":
        ax, ay = sc(38, 3)
        c.fill(segment(*sc(34, 14), ax, ay + 3, 1.6), BLACK)
        c.fill(circle(ax, ay + 2, 3.2), rgba("#FF3B6B"))
    elif accent == "belt":
        x, y = sc(32, 50)
        c.fill(box(x, y, 12.5, 2.2), rgba("#2A2A33", alpha))
        c.fill(box(x, y, 2.6, 2.6, 0.8), rgba("#F2B632", alpha))
    elif accent == "visor":
        c.fill(box(fx, fy, 11 * s, 3 * s, 2.5), rgba("#27D3F5", alpha))


def invisible(draw):
    """The base kind, faint, with a shimmer ring: hard to see, not impossible."""
    def d(c):
        draw(c, 0.35)
        for i in range(8):
            a = i * math.pi / 4
            c.fill(circle(32 + 27 * math.cos(a), 32 + 27 * math.sin(a), 2.0), rgba("#9FE8FF", 0.9))
    return d


def machine_base(c):
    steel, dark = mat("Role/Steel"), mat("Role/SteelDark")
    c.outlined(ellipse(32, 52, 26, 9), dark)
    c.fill(box(32, 47, 22, 3), mat("Role/Hazard"))
    c.outlined(box(32, 40, 18, 8, 3), steel)


def draw_machine(kind):
    def d(c):
        machine_base(c)
        glow = mat("Role/MuzzleGlow")
        if kind == "Explode":
            c.outlined(intersect(circle(32, 32, 15), box(32, 24, 16, 9)), mat("Role/Dome"))
            for x, y, w, h in ((32, 9, 3, 4), (11, 31, 4, 3), (53, 31, 4, 3)):
                c.fill(box(x, y, w, h, 1), glow)
            return
        if kind in ("Ray", "Rot1", "Rot2", "RotR"):
            if kind != "Ray":
                colour = {"Rot1": mat("Role/RingCyan"), "Rot2": mat("Role/RingMagenta")}.get(kind)
                for i in range(12 if kind == "RotR" else 1):
                    part_colour = colour or hue(i / 12)
                    arc = ring(32, 30, 22, 3.5) if kind != "RotR" else intersect(
                        ring(32, 30, 22, 3.5), wedge(32, 30, i * 30, (i + 1) * 30))
                    c.fill(arc, part_colour)
                arrow_at = {"Rot1": [(50, 18, 1)], "Rot2": [(14, 18, -1)], "RotR": [(50, 18, 1), (14, 18, -1)]}[kind]
                for x, y, side in arrow_at:
                    c.fill(polygon([(x - 4 * side, y - 6), (x + 4 * side, y - 1), (x - 3 * side, y + 4)]),
                           colour or WHITE)
            c.outlined(box(32, 28, 8, 6, 2), mat("Role/SteelDark"))
            c.outlined(box(32, 13, 3.2, 11), mat("Role/Steel"))
            c.fill(box(32, 3.5, 4.5, 2.2, 1), glow)
        elif kind == "Extend":
            c.outlined(box(32, 30, 26, 4.5, 2), mat("Role/PipeGreen"))
            for x in (7, 57):
                c.fill(box(x, 30, 2.2, 6.5, 1), glow)
        elif kind == "Turn":
            pipe = mat("Role/PipeYellow")
            c.outlined(lambda x, y: min(box(32, 17, 4.5, 15)(x, y), box(45, 30, 15, 4.5)(x, y)), pipe)
            c.fill(circle(32, 30, 7), pipe)
            c.fill(box(32, 3, 6.5, 2.2, 1), glow)
            c.fill(box(59, 30, 2.2, 6.5, 1), glow)
        elif kind == "Rebound":
            c.fill(box(32, 26, 1.8, 8), mat("Role/SteelDark"))
            c.outlined(box(32, 16, 17, 10, 2), mat("Role/Mirror"))
            c.fill(box(28, 13, 9, 1.5, 0.7, -25), WHITE)
            c.fill(box(32, 5, 18, 2), mat("Role/Hazard"))
    return d


def hue(h):
    h6 = (h % 1.0) * 6
    x = 1 - abs(h6 % 2 - 1)
    return [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(h6) % 6] + (1.0,)


def wedge(cx, cy, a0, a1):
    """Inside between two angles (degrees, clockwise from up on screen)."""
    def d(x, y):
        a = math.degrees(math.atan2(x - cx, -(y - cy))) % 360
        return -1.0 if a0 <= a < a1 else 1.0
    return d


def draw_maker(glow):
    def d(c):
        stone, top = mat("Role/GateStone"), mat("Role/GateTop")
        if glow == "rainbow":
            for i in range(6):
                c.fill(box(32, 19 + i * 5.5, 9, 2.9), hue(i / 6))
        else:
            c.fill(box(32, 33, 9, 17), rgba(FAMILIES[glow]["glow"]))
            c.fill(box(32, 33, 5, 13), (1, 1, 1, 0.45))
        for x in (16, 48):
            c.outlined(box(x, 35, 6, 21, 1), stone)
        c.outlined(box(32, 12, 25, 5, 1.5), top)
        c.outlined(box(32, 7, 5, 4, 1), top)
        c.outlined(box(32, 58, 28, 3, 1), stone)
    return d


def draw_bomb(c):
    c.fill(segment(38, 16, 43, 8, 2.4), rgba("#8C6A43"))
    c.fill(circle(44, 7, 4), rgba("#FFD23F"))
    c.fill(circle(44, 7, 2), WHITE)
    c.outlined(box(36, 19, 5, 3, 1, 30), rgba("#6B7280"))
    c.outlined(circle(30, 37, 19), rgba("#1E2026"))
    c.fill(ellipse(23, 29, 4, 5.5), (1, 1, 1, 0.55))


# ---- Map item icons ----

def draw_block(top_mat, side_mat, kind):
    def d(c):
        side, top = mat(side_mat), mat(top_mat)
        if kind == "column":
            c.outlined(box(32, 56, 24, 4, 1), side)
            c.outlined(box(32, 33, 15, 20), side)
            c.outlined(box(32, 12, 20, 4, 1), top)
        elif kind == "boulder":
            c.outlined(ellipse(32, 36, 25, 22), side)
            c.fill(ellipse(32, 18, 15, 5), top)
        elif kind == "obsidian":
            c.outlined(box(32, 36, 24, 22, 3), side)
            c.fill(polygon([(32, 14), (48, 22), (32, 30), (16, 22)]), top)
        else:
            c.outlined(box(32, 36, 25, 23, 3), side)
            c.fill(box(32, 22, 20, 7, 2), top)
    return d


def draw_wall(kind):
    def d(c):
        if kind == "brick":
            c.outlined(box(32, 32, 26, 24, 2), rgba("#8A4B22"))  # mortar
            brick = rgba("#C8753A")
            for row in range(3):
                # Courses offset by half a brick.
                offsets, half = ((-13, 13), 11.5) if row % 2 == 0 else ((-19, 0, 19), 7.5)
                for x in offsets:
                    c.fill(box(32 + x, 16 + row * 16, half, 6.5, 1), brick)
        elif kind == "crate":
            frame = mat("Block/CrateFrame")
            c.outlined(box(32, 32, 26, 26, 2), mat("Block/Crate"))
            c.fill(subtract(box(32, 32, 26, 26, 2), box(32, 32, 21, 21)), frame)
            c.fill(box(32, 32, 33, 3, 0, 45), frame)
        elif kind == "hay":
            c.outlined(box(32, 34, 26, 22, 4), mat("Block/Hay"))
            c.fill(box(32, 15, 22, 3, 2), mat("Block/HayTop"))
            for x in (22, 42):
                c.fill(box(x, 34, 2, 22), mat("Block/Twine"))
        elif kind == "ice":
            c.outlined(box(32, 32, 25, 25, 3), rgba("#BFEAF7"))
            c.fill(box(32, 12, 21, 3, 1.5), mat("Block/Frost"))
            c.fill(box(38, 34, 1.2, 14, 0, 20), mat("Block/Frost"))
        elif kind == "crystal":
            c.outlined(box(32, 52, 26, 9, 2), mat("Block/CrystalBase"))
            crystal = mat("Block/Crystal")
            c.outlined(polygon([(32, 4), (42, 44), (22, 44)]), crystal)
            c.outlined(polygon([(16, 18), (24, 44), (10, 44)]), shade(crystal, 0.85))
            c.outlined(polygon([(49, 14), (55, 44), (41, 44)]), shade(crystal, 1.15))
    return d


def item(tile_mat, icon):
    def d(c):
        c.outlined(circle(32, 32, 29), mat("Item/Rim"))
        c.fill(circle(32, 32, 24), mat(tile_mat))
        icon(c)
    return d


def icon_bomb(colour=None):
    def d(c):
        black = colour or mat("Item/BombBlack")
        c.fill(segment(36, 22, 41, 15, 2.2), mat("Item/Fuse"))
        c.fill(circle(42, 14, 3.2), mat("Item/Spark"))
        c.outlined(circle(30, 35, 13), black, 1.2)
        c.fill(ellipse(25, 30, 3, 4), (1, 1, 1, 0.5 * black[3]))
    return d


def icon_flame(c):
    c.outlined(lambda x, y: min(circle(32, 40, 11)(x, y), polygon([(21, 40), (43, 40), (32, 12)])(x, y)),
               mat("Item/FlameOuter"), 1.2)
    c.fill(lambda x, y: min(circle(32, 43, 6)(x, y), polygon([(26, 43), (38, 43), (32, 26)])(x, y)),
           mat("Item/FlameInner"))


def icon_boot(c):
    boot = mat("Item/Boot")
    c.outlined(lambda x, y: min(box(30, 31, 6, 11, 2)(x, y), box(35, 42, 12, 4.5, 3)(x, y)), boot, 1.2)
    for i, (y, w) in enumerate(((22, 9), (28, 7))):
        c.outlined(box(18, y, w, 2.4, 2, -25 + 10 * i), mat("Item/Wing"), 1.0)


def icon_ghost_over(draw_thing):
    def d(c):
        draw_thing(c)
        ghost = (1, 1, 1, 0.85)
        c.outlined(lambda x, y: min(circle(42, 22, 7)(x, y), box(42, 27, 7, 5)(x, y)), ghost, 1.0)
        c.fill(circle(40, 21, 1.3), BLACK)
        c.fill(circle(44, 21, 1.3), BLACK)
    return d


def icon_brick(c):
    brick = rgba("#C8753A", 0.55)
    for y, xs in ((30, (24, 38)), (39, (17, 31, 45))):
        for x in xs:
            c.fill(box(x, y, 6, 3.5, 1), brick)


def icon_stone(c):
    c.fill(box(30, 36, 11, 10, 2), rgba("#7B8794", 0.6))


def icon_shield(c):
    c.outlined(polygon([(18, 16), (46, 16), (46, 32), (32, 50), (18, 32)]), mat("Item/Shield"), 1.2)
    heart = mat("Item/Heart")
    c.fill(circle(28, 27, 4.5), heart)
    c.fill(circle(36, 27, 4.5), heart)
    c.fill(polygon([(23.8, 28.5), (40.2, 28.5), (32, 39)]), heart)


def icon_star(c):
    pts = []
    for i in range(10):
        r = 15 if i % 2 == 0 else 6.5
        a = math.pi / 2 + i * math.pi / 5
        pts.append((32 + r * math.cos(a), 33 - r * math.sin(a)))
    c.outlined(polygon(pts), mat("Item/Star"), 1.2)


def icon_coin(c):
    c.outlined(circle(32, 32, 13), mat("Item/Gold"), 1.2)
    c.fill(circle(32, 32, 9), mat("Item/GoldLight"))
    c.fill(box(32, 32, 2, 5.5, 1), mat("Item/Gold"))


def icon_clock(c):
    c.outlined(circle(32, 33, 14), WHITE, 1.2)
    c.fill(ring(32, 33, 12.5, 2.2), rgba("#3B82F6"))
    c.fill(segment(32, 33, 32, 24, 2.4), BLACK)
    c.fill(segment(32, 33, 38, 36, 2.4), BLACK)
    c.fill(box(32, 17.5, 3, 2, 1), rgba("#3B82F6"))


BOMBER_LOOKS = {
    "Bomber_Normal": ("Normal", None), "Bomber_Normal2": ("Normal", "antenna"), "Bomber_Normal3": ("Normal", "belt"),
    "Bomber_Explode": ("Explode", None), "Bomber_Explode2": ("Explode", "antenna"),
    "Bomber_Explode3": ("Explode", "belt"), "Bomber_Target": ("Target", None),
    "Bomber_Target2": ("Target", "antenna"), "Bomber_Target5": ("Target", "visor"),
    "Bomber_Throw1": ("Throw1", None), "Bomber_Throw1B": ("Throw1", "large"), "Bomber_Throw1X": ("Throw1", "visor"),
    "Bomber_Throw3": ("Throw3", None), "Bomber_Throw3B": ("Throw3", "large"), "Bomber_Throw3X": ("Throw3", "visor"),
    "Bomber_Sly": ("Sly", None), "Bomber_Sudden": ("Sudden", None), "Bomber_Sudden2": ("Sudden", "antenna"),
}


def bomber_icon(kind):
    family, accent = BOMBER_LOOKS[kind]
    return lambda c, alpha=1.0: draw_bomber(c, family, accent, alpha)


def icons():
    """Name -> drawing function, roles in ROLE_TYPE order, then map items."""
    creatures = {"Balloon": draw_balloon, "Tiger": lambda c, a=1.0: draw_beast(c, CREATURE_COLORS["Tiger"], False, a),
                 "Leopard": lambda c, a=1.0: draw_beast(c, CREATURE_COLORS["Leopard"], True, a),
                 "Ghost": lambda c, a=0.85: draw_ghost(c, a), "Coin": draw_coin}
    out = {"Bomb": draw_bomb}
    out.update(creatures)
    out.update({k: bomber_icon(k) for k in BOMBER_LOOKS})
    for kind, base in (("Invisible_Balloon", "Balloon"), ("Invisible_Tiger", "Tiger"), ("Invisible_Leopard", "Leopard"),
                       ("Invisible_Ghost", "Ghost"), ("Invisible_Coin", "Coin")):
        out[kind] = invisible(creatures[base])
    for kind, base in (("Invisible_BomberNormal", "Bomber_Normal"), ("Invisible_BomberExplode", "Bomber_Explode"),
                       ("Invisible_BomberTarget", "Bomber_Target"), ("Invisible_BomberThrow1", "Bomber_Throw1"),
                       ("Invisible_BomberThrow3", "Bomber_Throw3")):
        out[kind] = invisible(bomber_icon(base))
    for kind, family in (("Maker_BomberNormal", "Normal"), ("Maker_BomberExplode", "Explode"),
                         ("Maker_BomberTarget", "Target"), ("Maker_BomberThrow1", "Throw1"),
                         ("Maker_BomberThrow3", "Throw3"), ("Maker_BomberSudden", "Sudden"),
                         ("Maker_Random", "rainbow")):
        out[kind] = draw_maker(family)
    for kind, look in (("Machine_Explode", "Explode"), ("Machine_Ray_Explode", "Ray"), ("Machine_Ray_Explode_R1", "Rot1"),
                       ("Machine_Ray_Explode_R2", "Rot2"), ("Machine_Ray_Explode_RR", "RotR"),
                       ("Machine_Extend_Fire", "Extend"), ("Machine_Turn_Fire", "Turn"),
                       ("Machine_Rebound_Fire", "Rebound")):
        out[kind] = draw_machine(look)
    roles = [k for k, _ in sorted(ROLE_TYPE.items(), key=lambda kv: kv[1]) if k != "Editor_Role"]
    assert set(roles) == set(out), set(roles) ^ set(out)
    ordered = {k: out[k] for k in roles}
    ordered.update({
        "STONE": draw_block("Block/StoneTop", "Block/Stone", "block"),
        "STONE2": draw_block("Block/SandstoneTop", "Block/Sandstone", "column"),
        "STONE3": draw_block("Block/Snow", "Block/Boulder", "boulder"),
        "STONE4": draw_block("Block/IceStoneTop", "Block/IceStone", "block"),
        "STONE5": draw_block("Block/ObsidianTop", "Block/Obsidian", "obsidian"),
        "WALL": draw_wall("brick"), "WALL2": draw_wall("crate"), "WALL3": draw_wall("hay"),
        "WALL4": draw_wall("ice"), "WALL5": draw_wall("crystal"),
        "ITEM_BOMB": item("Item/TileBlue", icon_bomb()),
        "ITEM_BOMB_LEN": item("Item/TileOrange", icon_flame),
        "ITEM_SHOE": item("Item/TileGreen", icon_boot),
        "ITEM_PASS_WALL": item("Item/TileViolet", icon_ghost_over(icon_brick)),
        "ITEM_PASS_BOMB": item("Item/TileViolet", icon_ghost_over(icon_bomb(rgba("#22252B", 0.55)))),
        "ITEM_PASS_STONE": item("Item/TileViolet", icon_ghost_over(icon_stone)),
        "ITEM_IGNORE_FRIEND_DAMAGE": item("Item/TilePink", icon_shield),
        "ITEM_INVINCIBLE_SHORT_TIME": item("Item/TileYellow", icon_star),
        "ITEM_GOLD": item("Item/TileYellow", icon_coin),
        "ITEM_ADD_TIME": item("Item/TileBlue", icon_clock),
    })
    assert list(ordered)[len(roles):] == MAP_ITEMS
    return ordered


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    drawings = icons()
    rows = (len(drawings) + COLUMNS - 1) // COLUMNS
    canvas = Canvas(COLUMNS * ICON, rows * ICON)
    table = {}
    for i, (name, draw) in enumerate(drawings.items()):
        x, y = (i % COLUMNS) * ICON, (i // COLUMNS) * ICON
        canvas.at(x, y)
        draw(canvas)
        table[name] = [x, y, ICON, ICON]
    folder = os.path.join(assets, "Textures")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "RoleIconAtlas.png"), "wb") as f:
        f.write(canvas.png())
    jsonfmt.write(os.path.join(folder, "RoleIconAtlas.json"), {"sprites": table})


if __name__ == "__main__":
    main()
