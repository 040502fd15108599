#!/usr/bin/env python3
"""Composes the almanac picture of each catalogue walker from the parts of its own rig, as the
game stands it idle: build the lawn-walker-poses target, then from the repository root run
    build/dev/lawn-walker-poses [NAME...] | tools/art/walker_pictures.py [--all]
Pictures that already exist are kept unless --all is given. Each part's SVG is nested in a group
that places it as the game draws it; its ids get a prefix of their own, so gradients never
clash."""
import json
import math
import re
import sys
from pathlib import Path

ASSETS = Path("assets")
OUT = ASSETS / "Sprites/Zombies/僵尸图鉴"
W, H, MARGIN = 120, 150, 5

ROOT = re.compile(r"<svg\b([^>]*)>(.*)</svg>\s*$", re.S)


def attr(tag, name):
    m = re.search(rf'\b{name}="([^"]*)"', tag)
    return m.group(1) if m else None


def load_part(key, prefix):
    text = (ASSETS / f"{key}.svg").read_text()
    m = ROOT.search(text)
    head, body = m.group(1), m.group(2)
    vb = attr(head, "viewBox")
    if vb:
        vx, vy, vw, vh = (float(v) for v in vb.replace(",", " ").split())
    else:
        vx = vy = 0
        vw, vh = float(attr(head, "width")), float(attr(head, "height"))
    body = re.sub(r'\bid="([^"]+)"', lambda g: f'id="{prefix}{g.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda g: f"url(#{prefix}{g.group(1)})", body)
    body = re.sub(r'href="#([^"]+)"', lambda g: f'href="#{prefix}{g.group(1)}"', body)
    return (vx, vy, vw, vh), body


def corners(p):
    (cx, cy), (w, h), r = p["centre"], p["size"], math.radians(p["rotation"])
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        x, y = sx * w / 2, sy * h / 2
        yield cx + x * math.cos(r) - y * math.sin(r), cy + x * math.sin(r) + y * math.cos(r)


def compose(parts):
    pts = [c for p in parts for c in corners(p)]
    minx, maxx = min(x for x, _ in pts), max(x for x, _ in pts)
    miny, maxy = min(y for _, y in pts), max(y for _, y in pts)
    s = min((W - 2 * MARGIN) / (maxx - minx), (H - 2 * MARGIN) / (maxy - miny))
    offx = (W - (maxx - minx) * s) / 2
    offy = H - MARGIN - (maxy - miny) * s  # feet on the bottom margin
    groups = []
    for i, p in enumerate(parts):
        (vx, vy, vw, vh), body = load_part(p["sprite"], f"p{i}_")
        x = (p["centre"][0] - minx) * s + offx
        y = (maxy - p["centre"][1]) * s + offy
        w, h = p["size"][0] * s, p["size"][1] * s
        fx = -1 if p["flipX"] else 1
        fy = -1 if p["flipY"] else 1
        alpha = p["colour"][3]
        opacity = f' opacity="{alpha:.3f}"' if alpha < 0.999 else ""
        groups.append(
            f'<g transform="translate({x:.2f} {y:.2f}) rotate({-p["rotation"]:.2f}) '
            f'scale({fx} {fy}) translate({-w / 2:.2f} {-h / 2:.2f}) '
            f'scale({w / vw:.4f} {h / vh:.4f}) translate({-vx:g} {-vy:g})"{opacity}>'
            f"{body.strip()}</g>")
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n' + "\n".join(groups) + "\n</svg>\n")


def main():
    overwrite = "--all" in sys.argv[1:]
    for line in sys.stdin:
        entry = json.loads(line)
        out = OUT / f"{entry['name']}.svg"
        if out.exists() and not overwrite:
            continue
        if not entry["parts"]:
            print(f"{entry['name']}: nothing visible", file=sys.stderr)
            continue
        out.write_text(compose(entry["parts"]))
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
