#!/usr/bin/env python3
"""Derives the extra looks of some plant sprites from their base SVGs: the wall-nuts' two
crack stages and the chomper's closed, chewing mouth. Run from the repository root; the
results are committed beside the base sprites."""
import re
from pathlib import Path

PLANTS = Path("assets/Sprites/Plants")
INK = 'fill="none" stroke="#3b2812" stroke-linejoin="round" stroke-linecap="round"'


def crack(path, width):
    return f'<path d="{path}" {INK} stroke-width="{width}"/>'


# Cracks drawn in a 100 x 100 box; tall sprites stretch them down their height.
FIRST = [crack("M30 22 L37 31 L33 38 L41 46", 2.6), crack("M37 31 L45 29", 1.8)]
SECOND = FIRST + [
    crack("M76 50 L67 57 L71 65 L62 74 L66 82", 2.8),
    crack("M67 57 L60 55", 1.8),
    crack("M24 64 L32 70 L28 78", 2.4),
    '<path d="M58 14 L66 13 L63 20 Z" fill="#3b2812" opacity="0.85"/>',
]
# Worried brows once the shell is failing.
BROWS = [crack("M36 38 L48 42", 3), crack("M56 42 L68 38", 3)]


def with_overlay(svg, parts, height):
    scale = height / 100
    group = f'<g transform="scale(1 {scale:.3f})">' + "".join(parts) + "</g>\n"
    return svg.replace("</svg>", group + "</svg>")


def nut_stages(name):
    base = (PLANTS / f"{name}.svg").read_text()
    height = float(re.search(r'viewBox="0 0 \S+ (\S+)"', base).group(1))
    (PLANTS / f"{name}_Cracked1.svg").write_text(with_overlay(base, FIRST, height))
    (PLANTS / f"{name}_Cracked2.svg").write_text(with_overlay(base, SECOND + BROWS, height))


def chomper_chew():
    lines = (PLANTS / "Chomper.svg").read_text().splitlines()
    out = []
    for line in lines:
        if "url(#g4)" in line or "#ff90a0" in line or line.startswith("<polygon"):
            continue  # the open jaws, tongue and teeth
        if line.startswith('<path d="M54 44 L95 24'):
            line = line.replace(
                'M54 44 L95 24 C90 8 64 2 44 8 C20 16 12 46 22 62 C32 80 72 84 93 66 Z',
                'M96 46 C95 14 66 2 44 8 C20 16 10 46 20 64 C30 84 70 88 90 70 C98 62 97 54 96 46 Z')
            line += '\n<path d="M62 60 Q78 62 94 50" fill="none" stroke="#194639" stroke-width="3"' \
                    ' stroke-linecap="round"/>'
            line += '\n<ellipse cx="74" cy="68" rx="11" ry="8" fill="#3fae8e" stroke="#194639"' \
                    ' stroke-width="2.5"/>'
        out.append(line)
    (PLANTS / "Chomper_Chew.svg").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    for nut in ["WallNut", "TallNut", "ForestWallNut", "WoodWallNut", "SteelWallNut"]:
        nut_stages(nut)
    chomper_chew()
