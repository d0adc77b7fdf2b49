#!/usr/bin/env python3
"""Draws the small interface glyphs the dialogs show beside their texts, 64 x 64 each under
assets/Textures/UI/, in the same signed-distance style as the role and item icons: Lock.png (a padlock
on locked role kinds), Play.png (the mark of a reward-video button), Heart.png (the status bar's
lives) and Trophy.png (its score). Lives and score have glyphs of their own so that they are never
taken for the shield and star items the status bar shows the hero holding.

Deterministic: running it again rewrites the same bytes. Usage: tools/gen_ui_icons.py [ASSETS_DIR]
"""

import os
import sys

from gen_role_icons import Canvas, WHITE, box, circle, ellipse, polygon, rgba, ring, intersect


def draw_lock(c):
    gold, dark = rgba("#F2B632"), rgba("#8A5A00")
    c.outlined(intersect(ring(32, 26, 12, 5.5), box(32, 20, 20, 14)), rgba("#C9CED8"))
    c.outlined(box(32, 42, 18, 15, 4), gold)
    c.fill(circle(32, 39, 4), dark)
    c.fill(box(32, 46, 1.8, 5, 1), dark)


def draw_play(c):
    c.outlined(circle(32, 32, 26), WHITE)
    c.fill(polygon([(25, 19), (25, 45), (47, 32)]), rgba("#2EC4B6"))


def draw_heart(c):
    red = rgba("#E5484D")
    c.outlined(lambda x, y: min(circle(23, 25, 12)(x, y), circle(41, 25, 12)(x, y),
                                polygon([(12.5, 30), (51.5, 30), (32, 53)])(x, y)), red)
    c.fill(ellipse(21, 21, 4, 5.5), (1, 1, 1, 0.45))


def draw_trophy(c):
    gold, dark = rgba("#F2B632"), rgba("#8A5A00")
    for x in (15, 49):
        c.outlined(ring(x, 20, 7, 4), gold)
    c.outlined(intersect(circle(32, 14, 18), box(32, 24, 18, 14)), gold)
    c.outlined(box(32, 38, 3.5, 6), gold)
    c.outlined(box(32, 50, 12, 4.5, 2), dark)
    c.fill(ellipse(24, 17, 3, 5), (1, 1, 1, 0.45))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "Textures", "UI")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("Lock", draw_lock), ("Play", draw_play), ("Heart", draw_heart), ("Trophy", draw_trophy)):
        canvas = Canvas(64, 64)
        draw(canvas)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
