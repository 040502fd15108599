#!/usr/bin/env python3
"""Draws the talking neighbour's parts, his speech bubble and the pea of the dialogue panel.

Run from the repository root; the SVGs are committed under assets/Sprites/UI/Neighbour and
assets/Sprites/UI/DialogPanel. Every part is drawn in its own box at 100 px per world unit, and
the pivots the panel template uses are noted beside each part."""
from pathlib import Path

OUT = Path("assets/Sprites/UI/Neighbour")
PANEL = Path("assets/Sprites/UI/DialogPanel")
INK = "#3b2812"
SKIN, SKIN_SHADE, SKIN_DEEP = "#f4c9a0", "#dfa57c", "#c4825d"
BEARD, BEARD_LIGHT, BEARD_DARK = "#a8673a", "#c98a55", "#7d4726"
SHIRT, SHIRT_LINE, SHIRT_DARK = "#6aa957", "#4c8a3f", "#3f7434"
DENIM, DENIM_DARK, DENIM_LIGHT = "#4d73a8", "#3a5785", "#6a8fc2"
STRAW, STRAW_DARK, STRAW_LIGHT = "#e9c96c", "#c9a24a", "#f6e3a2"


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def grad(gid, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')


def line(d, colour=INK, width=2.5, fill="none", extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"{extra}/>')


def shape(d, fill, width=3, colour=INK, extra=""):
    return line(d, colour, width, fill, extra)


# ------------------------------------------------------------------ body: 170 x 210, pivot at
# the middle of the hips (0.5, 0); the neck sits at (85, 28).
def torso():
    defs = grad("shirt", 0, 0, 170, 0, [(0, "#86c072"), (0.5, SHIRT), (1, SHIRT_DARK)])
    defs += grad("denim", 0, 0, 170, 0, [(0, DENIM_LIGHT), (0.5, DENIM), (1, DENIM_DARK)])
    b = []
    # Shirt: broad shoulders, rounded belly.
    b.append(shape("M 30 52 C 34 34 58 24 85 24 C 112 24 136 34 140 52 C 150 90 156 150 "
                   "152 210 L 18 210 C 14 150 20 90 30 52 Z", "url(#shirt)"))
    # Check pattern, kept inside the shirt.
    for x in (48, 70, 100, 122):
        b.append(line(f"M {x} 34 C {x - 3} 90 {x - 4} 150 {x - 2} 208", SHIRT_LINE, 3,
                      extra=' opacity="0.6"'))
    for y in (70, 110, 150, 190):
        b.append(line(f"M 26 {y} C 60 {y + 4} 110 {y + 4} 146 {y}", SHIRT_LINE, 3,
                      extra=' opacity="0.6"'))
    # Collar.
    b.append(shape("M 62 30 L 85 52 L 76 60 L 56 38 Z", "#86c072", 2.5))
    b.append(shape("M 108 30 L 85 52 L 94 60 L 114 38 Z", "#86c072", 2.5))
    # Overalls: bib, straps, buttons, pocket.
    b.append(shape("M 40 104 L 130 104 C 134 140 140 180 144 210 L 26 210 C 30 180 36 140 "
                   "40 104 Z", "url(#denim)"))
    b.append(shape("M 44 104 L 56 40 L 68 42 L 58 106 Z", DENIM, 2.5))
    b.append(shape("M 126 104 L 114 40 L 102 42 L 112 106 Z", DENIM, 2.5))
    for x in (52, 118):
        b.append(f'<circle cx="{x}" cy="108" r="6" fill="#e6bd52" stroke="{INK}" '
                 f'stroke-width="2"/><circle cx="{x - 1.5}" cy="106.5" r="1.8" fill="#fff3c4"/>')
    b.append(shape("M 66 128 L 104 128 L 102 158 C 94 164 76 164 68 158 Z", DENIM_LIGHT, 2.2))
    b.append(line("M 70 136 L 100 136", DENIM_DARK, 2, extra=' stroke-dasharray="4 3"'))
    # A trowel's handle pokes out of the pocket.
    b.append(shape("M 92 128 L 96 112 L 102 113 L 99 129 Z", "#9b6a3c", 2))
    b.append(line("M 50 180 C 70 186 100 186 120 180", DENIM_DARK, 2, extra=' opacity="0.7"'))
    return svg(170, 210, "\n".join(b), defs)


# ------------------------------------------------------------------ head: 150 x 160, pivot at
# the neck (0.5, 0.06). The mouth opening sits at (75, 112).
def head(red=False):
    defs = grad("face", 20, 0, 130, 0, [(0, "#fbdcbc"), (0.55, SKIN), (1, SKIN_SHADE)])
    defs += grad("beard", 0, 80, 0, 160, [(0, BEARD_LIGHT), (0.6, BEARD), (1, BEARD_DARK)])
    b = []
    if red:
        # Only the glowing eyes, drawn over the plain ones.
        for cx, cy, r in ((56, 70, 9), (94, 70, 9)):
            b.append(f'<circle cx="{cx}" cy="{cy}" r="{r + 5}" fill="#ff3b2f" opacity="0.35"/>')
            b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#e5231a" stroke="{INK}" '
                     f'stroke-width="2"/>')
            b.append(f'<circle cx="{cx + 2}" cy="{cy - 1}" r="3.2" fill="#5a0b06"/>')
            b.append(f'<circle cx="{cx - 2.5}" cy="{cy - 3.5}" r="1.8" fill="#ffd6cf"/>')
        return svg(150, 160, "\n".join(b), "")
    # Ears.
    for cx in (24, 126):
        b.append(f'<ellipse cx="{cx}" cy="80" rx="11" ry="15" fill="{SKIN_SHADE}" '
                 f'stroke="{INK}" stroke-width="2.6"/>')
        b.append(f'<ellipse cx="{cx}" cy="81" rx="5" ry="8" fill="{SKIN_DEEP}"/>')
    # Face.
    b.append(shape("M 30 70 C 30 36 52 22 75 22 C 98 22 120 36 120 70 C 122 102 108 134 75 "
                   "136 C 42 134 28 102 30 70 Z", "url(#face)", 3))
    # Rosy cheeks.
    for cx in (40, 110):
        b.append(f'<ellipse cx="{cx}" cy="92" rx="10" ry="6" fill="#ee8f7a" opacity="0.45"/>')
    # Beard: full and bushy round the jaw, with a gap for the mouth.
    b.append(shape("M 28 84 C 30 104 34 122 44 136 C 54 150 66 158 75 158 C 84 158 96 150 "
                   "106 136 C 116 122 120 104 122 84 C 114 96 106 100 98 100 C 92 104 84 106 "
                   "75 106 C 66 106 58 104 52 100 C 44 100 36 96 28 84 Z", "url(#beard)", 3))
    for d in ("M 40 112 Q 44 126 52 134", "M 58 122 Q 62 136 68 146", "M 92 122 Q 88 136 82 146",
              "M 110 112 Q 106 126 98 134", "M 75 128 L 75 150"):
        b.append(line(d, BEARD_DARK, 2.2, extra=' opacity="0.8"'))
    # Mouth hole (the mouth part is drawn over it).
    b.append(f'<ellipse cx="75" cy="114" rx="15" ry="7" fill="{BEARD_DARK}"/>')
    # Moustache.
    b.append(shape("M 75 98 C 66 92 50 92 42 102 C 50 112 64 110 75 104 C 86 110 100 112 108 "
                   "102 C 100 92 84 92 75 98 Z", BEARD_LIGHT, 2.6))
    b.append(line("M 52 101 Q 62 98 72 101", BEARD, 1.8))
    b.append(line("M 98 101 Q 88 98 78 101", BEARD, 1.8))
    # Nose.
    b.append(shape("M 70 70 C 62 80 60 92 70 95 C 74 97 80 97 84 94 C 92 90 86 78 80 70 Z",
                   SKIN_SHADE, 2.8))
    b.append('<ellipse cx="71" cy="86" rx="4" ry="3" fill="#fff1e0" opacity="0.7"/>')
    # Eyes.
    for cx, cy in ((56, 70), (94, 70)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="11" ry="12" fill="#ffffff" stroke="{INK}" '
                 f'stroke-width="2.6"/>')
        b.append(f'<circle cx="{cx + 2}" cy="{cy + 1}" r="6" fill="#3d2a1a"/>')
        b.append(f'<circle cx="{cx + 3.5}" cy="{cy - 1.5}" r="2" fill="#ffffff"/>')
    # Bushy brows.
    b.append(shape("M 40 54 C 46 44 62 42 70 50 C 62 52 50 54 42 58 Z", BEARD, 2.4))
    b.append(shape("M 110 54 C 104 44 88 42 80 50 C 88 52 100 54 108 58 Z", BEARD, 2.4))
    # Hair tufts under the hat.
    b.append(shape("M 30 60 C 24 50 26 40 34 36 C 34 46 38 52 40 56 Z", BEARD, 2.2))
    b.append(shape("M 120 60 C 126 50 124 40 116 36 C 116 46 112 52 110 56 Z", BEARD, 2.2))
    return svg(150, 160, "\n".join(b), defs)


# ------------------------------------------------------------------ hat: 200 x 90, pivot
# (0.5, 0.3) at the brim's middle.
def hat():
    defs = grad("straw", 0, 0, 200, 0, [(0, STRAW_LIGHT), (0.5, STRAW), (1, STRAW_DARK)])
    b = []
    b.append(shape("M 8 62 C 8 50 60 44 100 44 C 140 44 192 50 192 62 C 192 76 150 84 100 84 "
                   "C 50 84 8 76 8 62 Z", "url(#straw)", 3))
    b.append(shape("M 46 58 C 46 24 70 8 100 8 C 130 8 154 24 154 58 C 130 66 70 66 46 58 Z",
                   "url(#straw)", 3))
    # Woven lines.
    for i in range(6):
        x = 58 + i * 17
        b.append(line(f"M {x} 16 C {x - 4} 30 {x - 4} 46 {x - 2} 60", STRAW_DARK, 1.6,
                      extra=' opacity="0.7"'))
    b.append(line("M 22 66 C 60 74 140 74 178 66", STRAW_DARK, 1.6, extra=' opacity="0.7"'))
    # Red band with a leaf tucked in.
    b.append(shape("M 48 46 C 72 54 128 54 152 46 L 153 56 C 128 64 72 64 47 56 Z", "#b8433a",
                   2.4))
    b.append(shape("M 132 50 C 140 30 160 22 176 26 C 168 40 150 50 132 50 Z", "#74c64a", 2.4))
    b.append(line("M 134 49 C 146 40 158 33 170 29", "#3f7a2a", 1.8))
    return svg(200, 90, "\n".join(b), defs)


# ------------------------------------------------------------------ arms. Upper arm 52 x 100,
# pivot at the shoulder (0.5, 0.9); forearm with hand 56 x 104, pivot at the elbow (0.5, 0.92).
def upper_arm(shade=False):
    fill = SHIRT_DARK if shade else SHIRT
    b = [shape("M 10 10 C 20 2 36 2 44 12 C 46 40 42 70 40 94 L 14 94 C 10 70 8 40 10 10 Z",
               fill, 3)]
    b.append(line("M 16 40 C 26 44 34 44 42 40", SHIRT_LINE, 2.4, extra=' opacity="0.6"'))
    b.append(line("M 14 70 C 24 74 34 74 42 70", SHIRT_LINE, 2.4, extra=' opacity="0.6"'))
    return svg(52, 100, "\n".join(b))


def forearm(shade=False):
    fill = SHIRT_DARK if shade else SHIRT
    skin = SKIN_SHADE if shade else SKIN
    b = [shape("M 14 8 L 42 8 C 44 30 42 48 40 60 L 16 60 C 14 48 12 30 14 8 Z", fill, 3)]
    b.append(shape("M 12 56 L 44 56 L 42 66 L 14 66 Z", "#86c072" if not shade else SHIRT, 2.4))
    # The hand: a mitten of a palm with a thumb, open in a friendly gesture.
    b.append(shape("M 16 66 C 8 74 8 90 16 98 C 24 104 36 104 42 96 C 48 88 48 74 40 66 Z",
                   skin, 3))
    b.append(shape("M 40 72 C 50 68 54 74 50 80 C 48 84 44 84 42 82", skin, 2.6))
    for x in (22, 29, 36):
        b.append(line(f"M {x} 88 L {x} 98", SKIN_DEEP, 1.8))
    return svg(56, 104, "\n".join(b))


# ------------------------------------------------------------------ mouth parts, 44 x 30,
# pivot (0.5, 0.5), drawn over the head's mouth hole.
def mouth(open_):
    if open_:
        b = [shape("M 6 10 C 12 4 32 4 38 10 C 40 22 32 28 22 28 C 12 28 4 22 6 10 Z",
                   "#5a1f1a", 2.6),
             '<path d="M 12 22 C 16 16 28 16 32 22 C 28 27 16 27 12 22 Z" fill="#e0736a"/>',
             '<path d="M 10 9 L 34 9 L 32 13 L 12 13 Z" fill="#ffffff"/>']
    else:
        b = [line("M 8 14 C 16 20 28 20 36 14", "#5a1f1a", 3.4)]
    return svg(44, 30, "\n".join(b))


def small_mouth():
    return svg(44, 30, shape("M 14 10 C 14 4 30 4 30 10 C 30 22 14 22 14 10 Z", "#5a1f1a", 2.6)
               + '<ellipse cx="22" cy="16" rx="5" ry="3" fill="#e0736a"/>')


# ------------------------------------------------------------------ speech bubble: 460 x 190,
# the tail at the lower left; the pea's bubble is the same picture mirrored.
def bubble():
    defs = grad("paper", 0, 0, 0, 170, [(0, "#fffdf3"), (1, "#f3e9cc")])
    d = ("M 40 12 L 420 12 C 440 12 450 22 450 42 L 450 128 C 450 148 440 158 420 158 L 120 158 "
         "L 52 186 L 78 158 L 40 158 C 20 158 10 148 10 128 L 10 42 C 10 22 20 12 40 12 Z")
    b = [f'<path d="{d}" fill="#000000" opacity="0.18" transform="translate(4 5)"/>',
         shape(d, "url(#paper)", 4),
         line("M 30 34 C 30 26 34 24 42 24", "#ffffff", 4, extra=' opacity="0.9"')]
    return svg(460, 190, "\n".join(b), defs)


# ------------------------------------------------------------------ the pea: 130 x 140, pivot
# (0.5, 0.05) between its feet.
def pea():
    defs = grad("pea", 20, 20, 110, 120, [(0, "#b4e398"), (0.45, "#74c64a"), (1, "#4a8a2e")])
    defs += grad("leaf", 0, 0, 40, 0, [(0, "#8cc67f"), (1, "#38792a")])
    b = []
    b.append('<ellipse cx="65" cy="134" rx="34" ry="5" fill="#000000" opacity="0.25"/>')
    # Little feet.
    b.append(shape("M 42 122 C 34 124 32 134 44 134 L 56 134 C 58 128 54 122 48 121 Z",
                   "#548f35", 2.6))
    b.append(shape("M 88 122 C 96 124 98 134 86 134 L 74 134 C 72 128 76 122 82 121 Z",
                   "#548f35", 2.6))
    # Round body.
    b.append('<circle cx="65" cy="78" r="48" fill="url(#pea)" stroke="#31531f" '
             'stroke-width="3.8"/>')
    b.append('<ellipse cx="46" cy="56" rx="14" ry="8" fill="#ffffff" opacity="0.5" '
             'transform="rotate(-30 46 56)"/>')
    # Sprout on top.
    b.append(line("M 66 30 C 64 22 66 14 72 10", "#31531f", 6))
    b.append(line("M 66 30 C 64 22 66 14 72 10", "#4ea83a", 3))
    b.append(shape("M 72 12 C 84 2 100 4 106 12 C 96 20 82 20 72 12 Z", "url(#leaf)", 2.6))
    b.append(shape("M 68 16 C 58 6 44 8 40 16 C 48 24 60 22 68 16 Z", "url(#leaf)", 2.6))
    # Face: big eyes, open smile.
    for cx, rx in ((50, 9), (80, 10)):
        b.append(f'<ellipse cx="{cx}" cy="72" rx="{rx}" ry="12" fill="#ffffff" '
                 f'stroke="#2a1b2c" stroke-width="2.6"/>')
        b.append(f'<ellipse cx="{cx + 2}" cy="74" rx="{rx * 0.6:.1f}" ry="7.5" fill="#2a1b2c"/>')
        b.append(f'<circle cx="{cx + 4}" cy="70" r="2.4" fill="#ffffff"/>')
    b.append(shape("M 52 94 C 58 104 74 104 80 94 C 72 98 60 98 52 94 Z", "#7a2a22", 2.4))
    for cx in (40, 92):
        b.append(f'<ellipse cx="{cx}" cy="90" rx="6" ry="4" fill="#ee8f7a" opacity="0.5"/>')
    # A leaf hand waving.
    b.append(shape("M 110 70 C 122 58 128 46 124 38 C 114 42 106 56 108 72 Z", "url(#leaf)",
                   2.6))
    return svg(130, 140, "\n".join(b), defs)


# ------------------------------------------------------------------ the plank the pea stands
# on: 260 x 60, pivot (0.5, 0.7).
def plank():
    defs = grad("wood", 0, 0, 0, 60, [(0, "#c98f55"), (1, "#8b5a2f")])
    b = [shape("M 10 14 L 250 10 L 254 44 L 6 48 Z", "url(#wood)", 3.4),
         line("M 24 26 C 80 22 160 22 236 22", "#7a4a24", 2, extra=' opacity="0.7"'),
         line("M 30 36 C 100 34 170 34 230 32", "#7a4a24", 1.6, extra=' opacity="0.6"'),
         '<circle cx="26" cy="30" r="3" fill="#5a3a1c"/>',
         '<circle cx="234" cy="28" r="3" fill="#5a3a1c"/>']
    return svg(260, 60, "\n".join(b), defs)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    PANEL.mkdir(parents=True, exist_ok=True)
    parts = {
        OUT / "Torso.svg": torso(),
        OUT / "Head.svg": head(),
        OUT / "RedEyes.svg": head(red=True),
        OUT / "Hat.svg": hat(),
        OUT / "UpperArm.svg": upper_arm(),
        OUT / "Forearm.svg": forearm(),
        OUT / "UpperArmBack.svg": upper_arm(shade=True),
        OUT / "ForearmBack.svg": forearm(shade=True),
        OUT / "MouthOpen.svg": mouth(True),
        OUT / "MouthClosed.svg": mouth(False),
        OUT / "MouthSmall.svg": small_mouth(),
        PANEL / "SpeechBubble.svg": bubble(),
        PANEL / "Pea.svg": pea(),
        PANEL / "Plank.svg": plank(),
    }
    for path, text in parts.items():
        path.write_text(text)


if __name__ == "__main__":
    main()
