#!/usr/bin/env python3
"""Writes --input scripts that play adventure levels 3 to 16 with the plants each level hands
out, for headless runs that show the plants at work:

    tools/playtest/adventure_scripts.py OUTDIR
    lawn-defence --level 8 --headless --seconds 300 --input OUTDIR/level8.txt

Each script keeps retrying a plan of (card, cell) pairs every second and a half; a try without
the sun or with the card cooling does nothing, so the plan fills as sun comes in."""
import sys
from pathlib import Path

CARDS = ["CommonShooter", "SunFlower", "WallNut", "Squash", "Torchwood", "Wood", "Repeater",
         "Spikeweed", "MelonPult", "SmallPuff", "PotatoMine", "SunShroom", "FumeShroom",
         "Chomper", "HypnoShroom", "DoomShroom"]
ROW_Y = [1.71, 0.71, -0.29, -1.25, -2.25]  # the five lawn rows, top first
SLOT_SCALE = {15: 0.88, 16: 0.86}


def card_x(level, k):
    """World x of card k's middle in the seed bank of a level with `level` cards."""
    unit = 16 / 9 * 6 / 860  # world units per HUD canvas unit
    scale = min(SLOT_SCALE.get(level, 0.9), 548 / (level * 43))  # shrunk to end before the tools
    return -16 / 9 * 3 + (82 + (k * 43 + 21) * scale) * unit


def cell(col, row):
    return -3.6 + 0.9 * col, ROW_Y[row]


def plan(level):
    night = level >= 10
    producer = "SunShroom" if night and level >= 12 else ("SmallPuff" if night else "SunFlower")
    steps = []
    for row in (2, 1, 3, 0, 4):
        steps.append((producer, 0, row))
        steps.append(("SmallPuff" if night else "CommonShooter", 1, row))
    steps += [("WallNut", 6, 2), ("Squash", 4, 1), ("Spikeweed", 7, 3), ("PotatoMine", 7, 1),
              ("Chomper", 5, 3), ("HypnoShroom", 6, 0), ("Repeater", 2, 2), ("FumeShroom", 2, 3),
              ("MelonPult", 2, 1), ("DoomShroom", 5, 2), ("WallNut", 6, 4), ("Squash", 4, 0)]
    if level == 16:  # the doom-shroom is what this level hands out: bring it in early
        steps.insert(4, ("DoomShroom", 5, 2))
    have = CARDS[:level]
    return [s for s in steps if s[0] in have]


def script(level, seconds=300):
    lines = []
    steps = plan(level)
    t, i = 4.0, 0
    while t < seconds and steps:
        name, col, row = steps[i % len(steps)]
        if name == "DoomShroom" and t < 70:  # an instant plant waits for walkers to come in
            i += 1
            continue
        x, y = cell(col, row)
        lines.append(f"{t:.2f} click {card_x(level, CARDS.index(name)):.3f} 2.58")
        lines.append(f"{t + 0.3:.2f} click {x:.2f} {y:.2f}")
        t += 1.5
        i += 1
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for level in range(3, 17):
        (out / f"level{level}.txt").write_text(script(level))
