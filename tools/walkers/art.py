"""Accessory art for the walker kinds, in the rigs' cartoon style (dark outline, flat fills)."""

OUT = "#2a2e27"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def pole():
    return svg(12, 170, f'''<rect x="4" y="2" width="4.5" height="166" rx="2" fill="#a8773f" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 6 6 L 6 164" stroke="#d7a867" stroke-width="1.2" stroke-linecap="round"/>
<rect x="3" y="70" width="6.5" height="18" rx="2" fill="#c23b2b" stroke="{OUT}" stroke-width="1.2"/>''')


def paper(stage):
    tears = ["", '<path d="M 40 4 L 34 14 L 42 20 L 36 30" fill="none" stroke="#2a2e27" stroke-width="1.2"/>',
             '<path d="M 40 4 L 34 14 L 42 20 L 36 30 M 12 40 L 20 34 L 14 28" fill="none" stroke="#2a2e27" stroke-width="1.2"/><path d="M 48 36 L 58 42 L 58 54 L 46 54 Z" fill="#7b7b70"/>']
    lines = "".join(f'<path d="M 8 {y} L {28 if i % 2 else 24} {y} M 34 {y} L 52 {y}" stroke="#7d7a6d" stroke-width="1.6"/>' for i, y in enumerate(range(16, 50, 6)))
    return svg(60, 58, f'''<path d="M 3 4 L 57 2 L 58 54 L 4 56 Z" fill="#ecebe0" stroke="{OUT}" stroke-width="1.6" stroke-linejoin="round"/>
<rect x="8" y="7" width="44" height="6" fill="#3a3a36"/>{lines}
<rect x="34" y="16" width="18" height="12" fill="#b9b6a6"/>{tears[stage]}''')


def glasses():
    return svg(34, 12, f'''<circle cx="8" cy="6" r="5" fill="#dfeff6" fill-opacity="0.5" stroke="{OUT}" stroke-width="1.6"/>
<circle cx="24" cy="6" r="5" fill="#dfeff6" fill-opacity="0.5" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 13 6 L 19 6 M 29 5 L 33 3" stroke="{OUT}" stroke-width="1.4"/>''')


def helmet(stage):
    cracks = ["", '<path d="M 30 8 L 26 20 L 32 26" fill="none" stroke="#1a1a1a" stroke-width="1.6"/>',
              '<path d="M 30 8 L 26 20 L 32 26 M 46 18 L 40 30 L 48 36 M 14 26 L 20 34" fill="none" stroke="#1a1a1a" stroke-width="1.6"/>']
    return svg(66, 56, f'''<path d="M 6 40 C 4 14 22 2 38 3 C 56 4 64 20 62 40 L 56 44 L 10 46 Z" fill="#b7283a" stroke="{OUT}" stroke-width="1.8" stroke-linejoin="round"/>
<path d="M 34 4 L 34 44" stroke="#f2f2f2" stroke-width="4"/>
<path d="M 2 38 L 20 38 L 22 50 L 4 52 Z M 8 40 L 8 50 M 14 40 L 14 50" fill="#d0d0d0" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 40 8 C 50 10 56 18 57 28" fill="none" stroke="#ff8f9c" stroke-width="2" stroke-linecap="round" opacity="0.7"/>{cracks[stage]}''')


def shoulder_pads():
    return svg(64, 34, f'''<path d="M 4 28 C 2 12 14 2 32 2 C 50 2 62 12 60 28 L 50 32 L 14 32 Z" fill="#b7283a" stroke="{OUT}" stroke-width="1.8" stroke-linejoin="round"/>
<path d="M 32 2 L 32 32" stroke="#f2f2f2" stroke-width="3"/>
''')


def afro():
    blobs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#2b1a12" stroke="{OUT}" stroke-width="1.2"/>'
                    for x, y, r in [(14, 22, 12), (30, 14, 14), (48, 16, 13), (60, 26, 10), (24, 32, 11), (44, 30, 12)])
    return svg(72, 46, blobs)


def stash():
    return svg(26, 10, f'<path d="M 2 6 C 6 1 11 2 13 5 C 15 2 20 1 24 6 C 19 9 15 8 13 7 C 11 8 7 9 2 6 Z" fill="#2b1a12" stroke="{OUT}" stroke-width="1"/>')


def chops():
    return svg(10, 22, f'<path d="M 2 2 L 8 2 L 8 18 L 3 20 Z" fill="#2b1a12" stroke="{OUT}" stroke-width="1"/>')


def disco_shirt():
    return svg(47, 76, f'''<path d="M 6 8 C 14 2 34 2 42 8 L 44 70 L 4 70 Z" fill="#e9e4ff" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 24 6 L 16 24 L 24 20 L 32 24 Z" fill="#7c4bc9" stroke="{OUT}" stroke-width="1.2"/>
<circle cx="14" cy="44" r="2" fill="#ffcf3a"/><circle cx="32" cy="38" r="2" fill="#ffcf3a"/><circle cx="26" cy="58" r="2" fill="#ffcf3a"/>''')


def pea_head(color, dark, snouts=1, helmet=False, leaf=False):
    snout = "".join(f'<path d="M {4 + 0*i} {24 + 12 * i} L 22 {20 + 12 * i} L 22 {34 + 12 * i} L 4 {32 + 12 * i} Z" fill="{color}" stroke="{OUT}" stroke-width="1.5"/><ellipse cx="4" cy="{28 + 12 * i}" rx="3" ry="5" fill="{dark}" stroke="{OUT}" stroke-width="1.2"/>' for i in range(snouts))
    extra = ""
    if helmet:
        extra += f'<path d="M 20 14 C 22 2 44 -2 56 8 L 58 18 L 20 20 Z" fill="#5f6b52" stroke="{OUT}" stroke-width="1.5"/>'
    if leaf:
        extra += f'<path d="M 52 10 C 60 0 70 2 72 8 C 64 10 58 14 52 10 Z" fill="#3c8420" stroke="{OUT}" stroke-width="1.2"/>'
    return svg(74, 60, f'''<ellipse cx="40" cy="32" rx="24" ry="22" fill="{color}" stroke="{OUT}" stroke-width="1.8"/>{snout}
<ellipse cx="46" cy="24" rx="7" ry="8" fill="#ffffff" stroke="{OUT}" stroke-width="1.2"/><circle cx="44" cy="25" r="3" fill="#c21e1e"/>
<path d="M 30 42 Q 40 48 50 42" fill="none" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 36 12 C 44 10 52 14 56 22" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.45"/>{extra}''')


def petals():
    import math
    ps = []
    for i in range(12):
        a = i * math.pi / 6
        x, y = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        ps.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="13" ry="7" transform="rotate({i * 30} {x:.1f} {y:.1f})" fill="#3c2a52" stroke="{OUT}" stroke-width="1.3"/>')
    return svg(100, 100, "".join(ps) + f'<circle cx="50" cy="50" r="24" fill="#5a3d20" stroke="{OUT}" stroke-width="1.5"/>')


def black_sun():
    return svg(60, 60, f'''<circle cx="30" cy="30" r="26" fill="#3b2a4a" opacity="0.45"/>
<circle cx="30" cy="30" r="18" fill="#2c1f3a" stroke="#0f0a14" stroke-width="2"/>
<circle cx="24" cy="26" r="3" fill="#c79cff"/><circle cx="36" cy="26" r="3" fill="#c79cff"/>
<path d="M 22 38 Q 30 32 38 38" fill="none" stroke="#c79cff" stroke-width="2" stroke-linecap="round"/>''')


def chicken():
    return svg(46, 40, f'''<ellipse cx="24" cy="22" rx="16" ry="12" fill="#f4f1e6" stroke="{OUT}" stroke-width="1.6"/>
<circle cx="10" cy="12" r="7" fill="#f4f1e6" stroke="{OUT}" stroke-width="1.5"/>
<path d="M 8 4 C 8 0 12 0 12 4 C 14 1 17 3 14 6 Z" fill="#d8322a" stroke="{OUT}" stroke-width="1"/>
<path d="M 3 12 L -1 14 L 3 15 Z" fill="#f2a81d" stroke="{OUT}" stroke-width="1"/>
<circle cx="8" cy="11" r="1.4" fill="#c21e1e"/>
<path d="M 36 16 C 44 10 44 22 38 24" fill="#e6e0cc" stroke="{OUT}" stroke-width="1.3"/>
<path d="M 20 33 L 18 39 M 28 33 L 30 39" stroke="#f2a81d" stroke-width="2" stroke-linecap="round"/>''')


def chicken_bundle():
    return svg(50, 60, f'''<path d="M 25 2 L 25 22" stroke="#8a6a3a" stroke-width="2"/>
<ellipse cx="14" cy="34" rx="10" ry="8" fill="#f4f1e6" stroke="{OUT}" stroke-width="1.3"/>
<ellipse cx="34" cy="32" rx="10" ry="8" fill="#f4f1e6" stroke="{OUT}" stroke-width="1.3"/>
<ellipse cx="24" cy="48" rx="10" ry="8" fill="#f4f1e6" stroke="{OUT}" stroke-width="1.3"/>
<path d="M 25 22 L 14 30 M 25 22 L 34 28 M 25 22 L 24 42" stroke="#8a6a3a" stroke-width="1.6"/>
<path d="M 8 28 C 8 25 11 25 11 28 Z M 30 26 C 30 23 33 23 33 26 Z" fill="#d8322a"/>''')


def bowling_ball():
    return svg(50, 50, f'''<circle cx="25" cy="25" r="22" fill="#3a4a8a" stroke="{OUT}" stroke-width="2"/>
<circle cx="20" cy="16" r="3" fill="#1c2344"/><circle cx="29" cy="15" r="3" fill="#1c2344"/><circle cx="25" cy="23" r="3" fill="#1c2344"/>
<path d="M 10 30 C 14 40 26 44 36 40" fill="none" stroke="#8fa6e8" stroke-width="2" opacity="0.6"/>''')


def head_cracked(head_svg):
    # The lawn head with cracks and a missing chip, for badly damaged looks.
    return head_svg.replace("</svg>", f'<path d="M 30 4 L 26 14 L 32 20 L 28 30 M 44 10 L 40 18" fill="none" stroke="{OUT}" stroke-width="1.6"/>\n</svg>')


def arm_cracked(arm_svg):
    return arm_svg.replace("</svg>", f'<path d="M 6 6 L 12 14 L 8 22" fill="none" stroke="{OUT}" stroke-width="1.4"/>\n</svg>')


def qing_hat():
    return svg(70, 40, f'''<ellipse cx="35" cy="32" rx="33" ry="7" fill="#2b2b3a" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 14 32 C 14 12 56 12 56 32 Z" fill="#34344a" stroke="{OUT}" stroke-width="1.6"/>
<circle cx="35" cy="10" r="6" fill="#c2322b" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 30 14 C 24 20 22 26 26 30 M 40 14 C 46 20 48 26 44 30" fill="none" stroke="#c2322b" stroke-width="2"/>''')


def charm_paper():
    return svg(20, 52, f'''<path d="M 2 2 L 18 2 L 18 50 L 2 50 Z" fill="#f6d84a" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 10 8 L 10 44 M 5 14 L 15 14 M 6 22 L 14 26 M 14 30 L 6 34 M 6 40 L 14 40" stroke="#c2322b" stroke-width="2" stroke-linecap="round"/>''')


def mad_head(head_svg):
    return head_svg.replace("</svg>", '<path d="M 16 18 L 26 22 M 44 16 L 36 21" stroke="#c21e1e" stroke-width="2.4" stroke-linecap="round"/>\n</svg>')


def hunter_cap():
    return svg(64, 30, f'''<path d="M 10 24 C 10 6 50 2 54 22 Z" fill="#6b7a3a" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 2 24 L 30 22 L 30 28 L 4 29 Z" fill="#55622d" stroke="{OUT}" stroke-width="1.4"/>
<path d="M 22 10 L 26 20 M 36 8 L 38 20" stroke="#4a5527" stroke-width="2"/>''')


def rifle():
    return svg(110, 22, f'''<path d="M 2 8 L 70 8 L 70 13 L 2 13 Z" fill="#3a3d40" stroke="{OUT}" stroke-width="1.3"/>
<path d="M 68 6 L 98 8 L 108 18 L 92 20 L 80 14 L 68 15 Z" fill="#7a4a24" stroke="{OUT}" stroke-width="1.4"/>
<rect x="30" y="2" width="24" height="6" rx="2" fill="#1f2124" stroke="{OUT}" stroke-width="1"/>''')


def crosshair():
    return svg(60, 60, '''<circle cx="30" cy="30" r="20" fill="none" stroke="#e0262b" stroke-width="3"/>
<path d="M 30 2 L 30 20 M 30 40 L 30 58 M 2 30 L 20 30 M 40 30 L 58 30" stroke="#e0262b" stroke-width="3" stroke-linecap="round"/>
<circle cx="30" cy="30" r="3" fill="#e0262b"/>''')


def blast():
    return svg(80, 80, f'''<path d="M 40 2 L 48 26 L 74 14 L 56 36 L 78 50 L 50 50 L 54 78 L 38 56 L 20 76 L 24 50 L 2 44 L 26 34 L 10 12 L 34 24 Z" fill="#ffb02e" stroke="#b3440f" stroke-width="2" stroke-linejoin="round"/>
<circle cx="40" cy="40" r="12" fill="#fff1a6"/>''')


def flame_tank():
    return svg(36, 60, f'''<rect x="4" y="4" width="14" height="50" rx="7" fill="#c2322b" stroke="{OUT}" stroke-width="1.6"/>
<rect x="18" y="8" width="14" height="46" rx="7" fill="#a82a24" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 8 10 L 8 48" stroke="#ff8a7a" stroke-width="2" opacity="0.6"/>''')


def flame_nozzle():
    return svg(60, 16, f'''<path d="M 2 6 L 44 5 L 58 2 L 58 14 L 44 11 L 2 10 Z" fill="#4a4d52" stroke="{OUT}" stroke-width="1.3"/>''')


def flame():
    return svg(240, 60, '''<path d="M 238 30 C 200 4 150 10 100 6 C 60 4 30 14 4 30 C 30 46 60 56 100 54 C 150 50 200 56 238 30 Z" fill="#ff8a1c" opacity="0.85"/>
<path d="M 236 30 C 200 16 150 20 110 18 C 80 18 50 24 24 30 C 50 36 80 42 110 42 C 150 40 200 44 236 30 Z" fill="#ffd54a"/>''')


def tombstone():
    return svg(70, 90, f'''<path d="M 8 86 L 8 30 C 8 8 62 8 62 30 L 62 86 Z" fill="#8d949a" stroke="{OUT}" stroke-width="2"/>
<path d="M 28 30 L 42 30 M 35 22 L 35 52" stroke="#5d646a" stroke-width="4" stroke-linecap="round"/>
<path d="M 2 86 L 68 86" stroke="#4f7a32" stroke-width="5" stroke-linecap="round"/>''')


def leaf_cloak():
    leaves = "".join(f'<ellipse cx="{x}" cy="{y}" rx="11" ry="6" transform="rotate({r} {x} {y})" fill="{c}" stroke="{OUT}" stroke-width="1.1"/>'
                     for x, y, r, c in [(12, 20, -30, "#4e8a3a"), (30, 12, 10, "#5fa044"), (48, 20, 40, "#4e8a3a"),
                                        (16, 40, -10, "#5fa044"), (38, 36, 20, "#3d7a30"), (26, 56, 0, "#4e8a3a"),
                                        (46, 52, 30, "#5fa044"), (8, 60, -40, "#3d7a30")])
    return svg(60, 72, leaves)


def snow_cap():
    return svg(66, 40, f'''<path d="M 4 34 C 6 14 24 4 40 6 C 54 8 64 20 62 34 Z" fill="#f4f8fc" stroke="{OUT}" stroke-width="1.6"/>
<path d="M 12 26 C 18 18 30 14 40 16" fill="none" stroke="#bcd3e6" stroke-width="2"/>
<circle cx="40" cy="6" r="5" fill="#ffffff" stroke="{OUT}" stroke-width="1.2"/>''')


def ice_shield():
    return svg(60, 110, f'''<path d="M 6 106 L 4 20 L 18 4 L 46 2 L 56 16 L 56 106 Z" fill="#bfe6f8" fill-opacity="0.85" stroke="#3d6f8e" stroke-width="2"/>
<path d="M 14 20 L 22 60 M 40 14 L 34 50 L 44 80" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.8"/>''')


def ice_block(stage):
    cracks = ["", '<path d="M 20 10 L 30 30 L 24 46" fill="none" stroke="#3d6f8e" stroke-width="2"/>',
              '<path d="M 20 10 L 30 30 L 24 46 M 56 14 L 46 34 L 58 52 M 10 60 L 30 56" fill="none" stroke="#3d6f8e" stroke-width="2"/>']
    return svg(76, 96, f'''<path d="M 4 90 L 6 10 L 22 2 L 60 4 L 72 16 L 70 92 Z" fill="#bfe6f8" fill-opacity="0.7" stroke="#3d6f8e" stroke-width="2"/>
<path d="M 14 16 L 18 70 M 62 20 L 58 56" stroke="#ffffff" stroke-width="3" opacity="0.7"/>{cracks[stage]}''')


def pine_cone():
    scales = "".join(f'<path d="M {x - 6} {y} Q {x} {y - 7} {x + 6} {y}" fill="#8a5a2b" stroke="{OUT}" stroke-width="1"/>'
                     for y in range(14, 46, 7) for x in range(14 if y % 14 else 18, 42, 9))
    return svg(54, 56, f'<ellipse cx="27" cy="30" rx="20" ry="24" fill="#a8703a" stroke="{OUT}" stroke-width="1.6"/>{scales}'
               f'<path d="M 27 6 C 22 0 30 -2 32 2" fill="#3c8420" stroke="{OUT}" stroke-width="1"/>')
