#!/usr/bin/env python3
"""Draws the almanac's own art: the seven plant-card backgrounds (one per environment group),
the walker card, the backdrop, the group tabs, the display stage and the two book buttons of
the main menu. Run from the repository root; the results are committed under
assets/Sprites/Almanac."""
from pathlib import Path

OUT = Path("assets/Sprites/Almanac")
INK = "#3b2812"

# name: (face top, face bottom, frame, inner window, mark)
CARDS = {
    "CardDay": ("#fbefc4", "#e2c98a", "#8a6a2c", "#fff8dc", "sun"),
    "CardNight": ("#c9c2ec", "#8e84c4", "#3e3676", "#ecebff", "moon"),
    "CardForest": ("#cdeaa6", "#8fc766", "#3f6e22", "#f1fbe4", "leaf"),
    "CardSnow": ("#e8f6ff", "#a9d7f2", "#3d7aa6", "#f8fdff", "flake"),
    "CardSteel": ("#dfe3e8", "#9aa3ad", "#4a525c", "#f3f5f7", "bolt"),
    "CardSpecial": ("#f1d1f5", "#c48bd2", "#6a2c7a", "#fdf1ff", "star"),
    "CardCollaboration": ("#ffe0c2", "#f2a66a", "#8a4a1c", "#fff4ea", "cone"),
}

MARKS = {
    "sun": '<circle cx="11" cy="74" r="5" fill="#ffd23a" stroke="#e08a12" stroke-width="1.6"/>',
    "moon": '<path d="M13 69 A5.5 5.5 0 1 0 13 79 A4 4 0 1 1 13 69 Z" fill="#fff6b0" '
            'stroke="#b09a3a" stroke-width="1.2"/>',
    "leaf": '<path d="M6 78 C6 70 12 68 16 68 C16 74 12 79 6 78 Z" fill="#5fae3c" '
            'stroke="#2f5e1a" stroke-width="1.2"/><path d="M7 77 L14 70" stroke="#2f5e1a" '
            'stroke-width="0.9" fill="none"/>',
    "flake": '<g stroke="#3d7aa6" stroke-width="1.4" stroke-linecap="round">'
             '<path d="M11 68 L11 80"/><path d="M5.8 71 L16.2 77"/><path d="M5.8 77 L16.2 71"/></g>',
    "bolt": '<circle cx="11" cy="74" r="5" fill="#c5ccd4" stroke="#4a525c" stroke-width="1.4"/>'
            '<path d="M8 74 L14 74 M11 71 L11 77" stroke="#4a525c" stroke-width="1.2"/>',
    "star": '<path d="M11 68 L12.8 72 L17 72.4 L13.8 75.2 L14.8 79.4 L11 77.2 L7.2 79.4 '
            'L8.2 75.2 L5 72.4 L9.2 72 Z" fill="#ffd8ff" stroke="#6a2c7a" stroke-width="1.1"/>',
    "cone": '<path d="M7 79 L11 68 L15 79 Z" fill="#a8642a" stroke="#5a3414" stroke-width="1.1"/>'
            '<path d="M8.6 75 L13.4 75" stroke="#e8c89a" stroke-width="1"/>',
}


def card(top, bottom, frame, window, mark):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="60" height="84" viewBox="0 0 60 84">
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="84" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="1.5" y="1.5" width="57" height="81" rx="7" fill="url(#face)" stroke="{frame}" stroke-width="3"/>
  <rect x="5.5" y="5.5" width="49" height="56" rx="5" fill="{window}" opacity="0.7" stroke="{frame}" stroke-width="1.2"/>
  <path d="M5.5 14 Q5.5 5.5 14 5.5" fill="none" stroke="{frame}" stroke-width="1" opacity="0.6"/>
  <path d="M46 5.5 Q54.5 5.5 54.5 14" fill="none" stroke="{frame}" stroke-width="1" opacity="0.6"/>
  <rect x="5.5" y="66" width="49" height="13" rx="5" fill="#fffbe9" stroke="{frame}" stroke-width="1.2"/>
  {MARKS[mark]}
  <rect x="8" y="8" width="44" height="6" rx="3" fill="#ffffff" opacity="0.35"/>
</svg>
"""


ZOMBIE_CARD = """<svg xmlns="http://www.w3.org/2000/svg" width="60" height="84" viewBox="0 0 60 84">
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="84" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#b7c2a8"/>
      <stop offset="1" stop-color="#7d8a6e"/>
    </linearGradient>
  </defs>
  <path d="M1.5 20 Q1.5 1.5 30 1.5 Q58.5 1.5 58.5 20 L58.5 76 Q58.5 82.5 52 82.5 L8 82.5 Q1.5 82.5 1.5 76 Z" fill="url(#face)" stroke="#3e4634" stroke-width="3"/>
  <path d="M5.5 21 Q5.5 6 30 6 Q54.5 6 54.5 21 L54.5 61.5 L5.5 61.5 Z" fill="#e9eedf" opacity="0.7" stroke="#3e4634" stroke-width="1.2"/>
  <rect x="5.5" y="66" width="49" height="13" rx="5" fill="#f4f1e4" stroke="#3e4634" stroke-width="1.2"/>
  <path d="M7 79 L9 72 L11 76 L13 70 L15 79 Z" fill="#6b5a48" stroke="#3e2e20" stroke-width="0.9"/>
  <path d="M14 13 L17 16 M44 12 L41 16" stroke="#3e4634" stroke-width="1" opacity="0.5"/>
</svg>
"""


def backdrop():
    # 16:9 at the lawn's scale, a little larger so it fills wider windows.
    w, h = 1067, 600
    spine = w * 0.43
    boards = "".join(
        f'<rect x="0" y="{y}" width="{w}" height="58" fill="{c}"/>'
        f'<path d="M0 {y + 58} L{w} {y + 58}" stroke="#4a2e16" stroke-width="3"/>'
        for y, c in zip(range(0, h, 58), ["#8a5a30", "#94633a", "#7e5128"] * 4))
    knots = "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="4" fill="#5e3a1c" opacity="0.5"/>'
                    for x, y in [(90, 30), (410, 146), (980, 88), (700, 262), (150, 380), (1100, 420),
                                 (560, 560), (260, 610), (880, 500)])
    page = lambda x, width, c1, c2, gid: f"""
  <linearGradient id="{gid}" x1="{x}" y1="0" x2="{x + width}" y2="0" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>"""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs>{page(40, spine - 40, "#f6ecd0", "#eadbb4", "left")}{page(spine, w - 40 - spine, "#eadbb4", "#f6ecd0", "right")}
  <linearGradient id="shade" x1="{spine - 30}" y1="0" x2="{spine + 30}" y2="0" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#000000" stop-opacity="0"/><stop offset="0.5" stop-color="#3b2812" stop-opacity="0.35"/>
    <stop offset="1" stop-color="#000000" stop-opacity="0"/></linearGradient>
</defs>
{boards}{knots}
<rect x="22" y="24" width="{w - 44}" height="{h - 48}" rx="26" fill="#5a3a1c" stroke="{INK}" stroke-width="5"/>
<rect x="40" y="40" width="{spine - 40}" height="{h - 80}" rx="14" fill="url(#left)" stroke="#8a6a2c" stroke-width="3"/>
<rect x="{spine}" y="40" width="{w - 40 - spine}" height="{h - 80}" rx="14" fill="url(#right)" stroke="#8a6a2c" stroke-width="3"/>
<rect x="{spine - 30}" y="40" width="60" height="{h - 80}" fill="url(#shade)"/>
<path d="M60 70 L{spine - 20} 70" stroke="#c9b48e" stroke-width="2"/>
<path d="M{spine + 20} 70 L{w - 60} 70" stroke="#c9b48e" stroke-width="2"/>
<g fill="#5fae3c" stroke="#2f5e1a" stroke-width="2" opacity="0.85">
  <path d="M34 {h - 40} C30 {h - 90} 70 {h - 110} 96 {h - 100} C80 {h - 70} 60 {h - 46} 34 {h - 40} Z"/>
  <path d="M{w - 34} 40 C{w - 30} 90 {w - 70} 110 {w - 96} 100 C{w - 80} 70 {w - 60} 46 {w - 34} 40 Z"/>
</g>
</svg>
"""


def tab(lit):
    top, bottom = ("#fff2b8", "#e8b858") if lit else ("#e9d29a", "#c49a52")
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="30" viewBox="0 0 64 30">
  <defs>
    <linearGradient id="tab" x1="0" y1="0" x2="0" y2="30" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <path d="M2 28 L6 6 Q7 2 12 2 L52 2 Q57 2 58 6 L62 28 Z" fill="url(#tab)" stroke="#6a4a1c" stroke-width="2.5" stroke-linejoin="round"/>
  <path d="M10 7 L54 7" stroke="#ffffff" stroke-width="2" opacity="0.45" stroke-linecap="round"/>
</svg>
"""


STAGE = """<svg xmlns="http://www.w3.org/2000/svg" width="190" height="60" viewBox="0 0 190 60">
  <defs>
    <radialGradient id="turf" cx="95" cy="26" r="95" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#7ccc4a"/><stop offset="1" stop-color="#3f8a2a"/>
    </radialGradient>
  </defs>
  <ellipse cx="95" cy="34" rx="92" ry="24" fill="#6a4a2c" stroke="#3b2812" stroke-width="2.5"/>
  <ellipse cx="95" cy="27" rx="90" ry="22" fill="url(#turf)" stroke="#2f5e1a" stroke-width="2.5"/>
  <g stroke="#2f6e1a" stroke-width="2" stroke-linecap="round" fill="none">
    <path d="M30 28 L27 20"/><path d="M36 30 L37 21"/><path d="M150 26 L147 18"/>
    <path d="M158 30 L160 21"/><path d="M70 40 L68 33"/><path d="M120 41 L123 33"/>
  </g>
</svg>
"""


def book(kind):
    if kind == "plants":
        cover1, cover2, edge = "#6fbf48", "#3f8a2a", "#1f4a12"
        emblem = ('<circle cx="130" cy="128" r="44" fill="#ffd23a" stroke="#b86a0a" stroke-width="5"/>'
                  '<g fill="#ffb020" stroke="#b86a0a" stroke-width="3">' +
                  "".join(f'<ellipse cx="130" cy="70" rx="13" ry="22" transform="rotate({a} 130 128)"/>'
                          for a in range(0, 360, 45)) + '</g>'
                  '<circle cx="130" cy="128" r="30" fill="#8a5a20" stroke="#5a3410" stroke-width="4"/>'
                  '<circle cx="120" cy="122" r="4" fill="#1a1008"/><circle cx="140" cy="122" r="4" fill="#1a1008"/>'
                  '<path d="M118 136 Q130 146 142 136" fill="none" stroke="#1a1008" stroke-width="3.5" stroke-linecap="round"/>')
    else:
        cover1, cover2, edge = "#8a7aa8", "#54487a", "#231c3a"
        emblem = ('<path d="M96 190 Q90 120 130 84 Q170 120 164 190 Z" fill="#a9b998" stroke="#2a2e27" stroke-width="5"/>'
                  '<circle cx="116" cy="128" r="11" fill="#fffbe9" stroke="#2a2e27" stroke-width="3"/>'
                  '<circle cx="146" cy="124" r="14" fill="#fffbe9" stroke="#2a2e27" stroke-width="3"/>'
                  '<circle cx="118" cy="130" r="4" fill="#1a1008"/><circle cx="148" cy="127" r="5" fill="#1a1008"/>'
                  '<path d="M112 160 L150 156 L146 170 L116 172 Z" fill="#5a2a20" stroke="#2a2e27" stroke-width="3"/>'
                  '<path d="M124 158 L126 166 M136 157 L137 165" stroke="#fffbe9" stroke-width="3"/>')
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="260" height="300" viewBox="0 0 260 300">
  <defs>
    <linearGradient id="cover" x1="30" y1="0" x2="240" y2="0" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{cover2}"/><stop offset="0.2" stop-color="{cover1}"/><stop offset="1" stop-color="{cover2}"/>
    </linearGradient>
  </defs>
  <path d="M40 24 L232 14 Q246 14 246 28 L246 262 Q246 276 232 276 L40 288 Z" fill="#f6ecd0" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M24 22 Q24 8 40 8 L226 8 Q240 8 240 22 L240 262 Q240 276 226 276 L40 280 Q24 280 24 266 Z" fill="url(#cover)" stroke="{edge}" stroke-width="6" stroke-linejoin="round"/>
  <path d="M50 10 L50 278" stroke="{edge}" stroke-width="5" opacity="0.6"/>
  <rect x="70" y="36" width="150" height="190" rx="18" fill="#ffffff" opacity="0.18" stroke="#ffffff" stroke-width="3" stroke-opacity="0.5"/>
  {emblem}
</svg>
"""


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "Cards").mkdir(exist_ok=True)
    for name, look in CARDS.items():
        (OUT / "Cards" / f"{name}.svg").write_text(card(*look))
    (OUT / "Cards" / "ZombieCard.svg").write_text(ZOMBIE_CARD)
    (OUT / "Backdrop.svg").write_text(backdrop())
    (OUT / "Tab.svg").write_text(tab(False))
    (OUT / "TabLit.svg").write_text(tab(True))
    (OUT / "Stage.svg").write_text(STAGE)
    (OUT / "PlantBook.svg").write_text(book("plants"))
    (OUT / "ZombieBook.svg").write_text(book("zombies"))


if __name__ == "__main__":
    main()
