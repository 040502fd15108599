#!/usr/bin/env python3
"""Derives the extra looks of some plant sprites from their base SVGs (the wall-nuts' two
crack stages, the chomper's closed, chewing mouth, the buried potato mine) and draws the row of
flames and the potato mine's burst. Run from the repository root; the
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


def potato_buried():
    lines = (PLANTS / "PotatoMine.svg").read_text().splitlines()
    out = []
    for line in lines:
        if 'fill="url(#g1)"' in line:
            continue  # the light is not lit yet
        line = line.replace('fill="url(#g2)"', 'fill="#8a4a40"')
        if line.startswith("</svg>"):
            out.append('<path d="M2 70 Q6 38 30 42 Q50 30 70 42 Q94 38 98 70 Z" fill="url(#g4)"'
                       ' stroke="#3d2918" stroke-width="3" stroke-linejoin="round"/>')
            for cx, cy, r in [(24, 56, 2.6), (46, 48, 2.2), (70, 54, 2.8), (84, 64, 2)]:
                out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r}" fill="#553922"/>')
        out.append(line)
    (PLANTS / "PotatoMine_Buried.svg").write_text("\n".join(out) + "\n")


def fire_row():
    """A strip of flames the width of a row, for the burst a jalapeno pea leaves."""
    flames = []
    for i in range(40):
        x = 25 + i * 50
        h = 60 + (i * 37) % 30
        flames.append(f'<path d="M{x - 24} 100 Q{x - 26} {100 - h * 0.5} {x - 4} {100 - h} '
                      f'Q{x + 2} {100 - h * 0.6} {x + 12} {100 - h * 0.75} '
                      f'Q{x + 26} {100 - h * 0.4} {x + 24} 100 Z" fill="url(#o)" stroke="#b53a0a"'
                      f' stroke-width="3" stroke-linejoin="round"/>')
        flames.append(f'<path d="M{x - 12} 100 Q{x - 12} {100 - h * 0.35} {x} {100 - h * 0.55} '
                      f'Q{x + 12} {100 - h * 0.35} {x + 12} 100 Z" fill="#ffe27a"/>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="100" '
           'viewBox="0 0 2000 100">\n<defs><linearGradient id="o" x1="0" y1="0" x2="0" y2="100"'
           ' gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#ffb020"/>'
           '<stop offset="1" stop-color="#ff4a10"/></linearGradient></defs>\n'
           + "\n".join(flames) + "\n</svg>\n")
    Path("assets/Sprites/Effects/FireRow.svg").write_text(svg)


def potato_boom():
    rays = []
    import math
    pts = []
    for i in range(24):
        a = math.pi * 2 * i / 24
        r = 46 if i % 2 == 0 else 28
        pts.append(f"{50 + r * math.cos(a):.1f},{50 + r * 0.8 * math.sin(a):.1f}")
    rays.append(f'<polygon points="{" ".join(pts)}" fill="#ffcf3a" stroke="#c45a12" '
                'stroke-width="3" stroke-linejoin="round"/>')
    rays.append('<ellipse cx="50" cy="50" rx="22" ry="16" fill="#fff3b0"/>')
    for cx, cy, r in [(18, 22, 5), (82, 20, 4), (12, 70, 4), (86, 76, 5), (50, 8, 3.5)]:
        rays.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.8}" fill="#7a5230"'
                    ' stroke="#3d2918" stroke-width="2"/>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" '
           'viewBox="0 0 100 100">\n' + "\n".join(rays) + "\n</svg>\n")
    Path("assets/Sprites/Effects/PotatoBoom.svg").write_text(svg)


if __name__ == "__main__":
    potato_buried()
    fire_row()
    potato_boom()
    for nut in ["WallNut", "TallNut", "ForestWallNut", "WoodWallNut", "SteelWallNut"]:
        nut_stages(nut)
    chomper_chew()
