#!/usr/bin/env python3
"""Draws the small interface glyphs the dialogs show beside their texts: assets/Textures/UI/Lock.png
(a padlock on locked role kinds) and assets/Textures/UI/Play.png (the mark of a reward-video button),
64 x 64 each, in the same signed-distance style as the role and item icons.

Deterministic: running it again rewrites the same bytes. Usage: tools/gen_ui_icons.py [ASSETS_DIR]
"""

import os
import sys

from gen_role_icons import Canvas, WHITE, box, circle, polygon, rgba, ring, intersect


def draw_lock(c):
    gold, dark = rgba("#F2B632"), rgba("#8A5A00")
    c.outlined(intersect(ring(32, 26, 12, 5.5), box(32, 20, 20, 14)), rgba("#C9CED8"))
    c.outlined(box(32, 42, 18, 15, 4), gold)
    c.fill(circle(32, 39, 4), dark)
    c.fill(box(32, 46, 1.8, 5, 1), dark)


def draw_play(c):
    c.outlined(circle(32, 32, 26), WHITE)
    c.fill(polygon([(25, 19), (25, 45), (47, 32)]), rgba("#2EC4B6"))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "Textures", "UI")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("Lock", draw_lock), ("Play", draw_play)):
        canvas = Canvas(64, 64)
        draw(canvas)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
