#!/usr/bin/env python3
"""Writes every walker kind's rig, animation controller and template, and their accessory art,
from the three shared rigs (lawn, forest, steel) and the shared walker clips.

Run from the repository root after changing a kind here; the outputs under assets/ are
committed. Kinds that keep the shared body reuse its parts and clips; a kind with parts of its
own names gets renamed copies of the clips, so every part still moves."""
import colorsys
import copy
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import art  # noqa: E402

A = "assets"
RIGS = {"lawn": "Prefabs/Zombies/Rigs/NewRig", "forest": "Prefabs/Zombies/Rigs/NewRigForest",
        "steel": "Prefabs/Zombies/Rigs/NewRigSteel"}
SPRITE_DIR = {"lawn": "Sprites/Zombies/Rig", "forest": "Sprites/Zombies/Rig/Forest",
              "steel": "Sprites/Zombies/Rig/Steel"}
CLIPS = "Animations/Clips/Zombies/"
BODY = {"size": [0.42, 1.3], "offset": [-0.06, 0.3]}


def load(key):
    return json.load(open(f"{A}/{key}.json"))


def write_json(key, obj):
    path = f"{A}/{key}.json"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(obj, indent=2, ensure_ascii=False) + "\n")


def write_svg(key, text):
    path = f"{A}/{key}.svg"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


# ---------------------------------------------------------------- recoloured rig sprites

def recolour(text, fn):
    def one(m):
        h = m.group(1)
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
        r, g, b = fn(r, g, b)
        return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))
    return re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", one, text)


def hue_shift(target_h, sat_scale, light_add):
    def fn(r, g, b):
        h, l, s = colorsys.rgb_to_hls(r, g, b)
        if l < 0.22:  # outlines stay dark
            return r, g, b
        return colorsys.hls_to_rgb(target_h, min(1, l + light_add), s * sat_scale)
    return fn


VARIANTS = {
    # name: (base rig, colour function, wrap opacity)
    "Bone": ("lawn", hue_shift(0.12, 0.25, 0.22), None),
    "Ghost": ("lawn", hue_shift(0.55, 0.5, 0.2), 0.6),
    "Yeti": ("lawn", hue_shift(0.56, 0.15, 0.35), None),
    "Tree": ("forest", hue_shift(0.08, 0.9, -0.05), None),
    "Polluted": ("forest", hue_shift(0.8, 0.8, -0.02), None),
    "Snow": ("forest", hue_shift(0.57, 0.6, 0.12), None),
    "Hidden": ("forest", hue_shift(0.3, 1.1, -0.08), None),
    "Gargantuar": ("lawn", hue_shift(0.2, 0.6, -0.06), None),
    "Disco": ("lawn", hue_shift(0.75, 0.7, 0.05), None),
}


def make_variant_sprites(name):
    base, fn, opacity = VARIANTS[name]
    src = f"{A}/{SPRITE_DIR[base]}"
    for f in sorted(os.listdir(src)):
        if not f.endswith(".svg"):
            continue
        text = recolour(open(f"{src}/{f}").read(), fn)
        if opacity:
            text = re.sub(r"(<svg[^>]*>)", rf'\1<g opacity="{opacity}">', text, count=1)
            text = text.replace("</svg>", "</g></svg>")
        write_svg(f"Sprites/Zombies/Rig/{name}/{f[:-4]}", text)


# ---------------------------------------------------------------- rig editing

def nodes(n):
    yield n
    for c in n.get("children", []):
        yield from nodes(c)


def node(rig, name):
    for n in nodes(rig):
        if n.get("name") == name:
            return n
    raise KeyError(name)


def renderer(n):
    for c in n.get("components", []):
        if c["type"] == "SpriteRenderer":
            return c
    return None


def sprite_part(name, sprite, pos, order, pivot=(0.5, 0.5), rotation=0, active=True, size=None):
    sr = {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Zombie",
          "sortingOrder": order, "pivot": list(pivot)}
    if size:
        sr["size"] = size
    n = {"name": name, "position": list(pos), "components": [sr]}
    if rotation:
        n["rotation"] = rotation
    if not active:
        n["active"] = False
    return n


def marker(name, pos):
    return {"name": name, "position": list(pos)}


class Rig:
    def __init__(self, base, variant=None):
        self.tree = copy.deepcopy(load(RIGS[base]))
        self.tree.pop("comment", None)
        self.renames = {}
        self.base = base
        if variant:
            old = SPRITE_DIR[VARIANTS[variant][0]] + "/"
            for n in nodes(self.tree):
                r = renderer(n)
                if r and r["sprite"].startswith(old) and "/" not in r["sprite"][len(old):]:
                    r["sprite"] = f"Sprites/Zombies/Rig/{variant}/" + r["sprite"][len(old):]

    def rename(self, old, new):
        node(self.tree, old)["name"] = new
        self.renames[old] = new
        return self

    def part(self, name):
        return node(self.tree, self.renames.get(name, name))

    def sprite(self, name, sprite):
        renderer(self.part(name))["sprite"] = sprite
        return self

    def add(self, parent, child):
        self.part(parent).setdefault("children", []).append(child)
        return self

    def active(self, name, on):
        self.part(name)["active"] = on
        return self

    def scale(self, s):
        self.tree["scale"] = [s, s]
        return self


# ---------------------------------------------------------------- animation controllers

def clip(name, renames):
    c = load(CLIPS + name)
    if not renames:
        return CLIPS + name
    c = copy.deepcopy(c)
    for cv in c.get("curves", []):
        cv["path"] = renames.get(cv["path"], cv["path"])
    for key in ("sprites", "active"):
        for tr in c.get(key, []):
            tr["path"] = renames.get(tr["path"], tr["path"])
    c.pop("name", None)
    return c


def with_events(name, renames, events, drop=()):
    """A copy of a shared clip with other key-frame operations."""
    c = load(CLIPS + name)
    c = copy.deepcopy(c)
    for cv in c.get("curves", []):
        cv["path"] = renames.get(cv["path"], cv["path"])
    c["events"] = [e for e in c.get("events", []) if e["operation"] not in drop] + \
        [{"time": t, "operation": op} for t, op in events]
    c.pop("name", None)
    return c


def cond(param, value=True):
    return {"param": param, "is": value}


def controller(renames, params=(), states=(), transitions=(), walk=None, eat=None, death=None,
               walk_speed=1.0, eat_speed=1.0, default="anim_idle"):
    base = load("Animations/Zombies/NewRig")
    names = {p["name"] for p in base["parameters"]}
    ctrl = {"parameters": copy.deepcopy(base["parameters"]) +
            [{"name": p, "type": "bool", "default": False} for p in params if p not in names],
            "states": [], "default": default, "transitions": []}
    clips = {"anim_idle": "anim_idle", "anim_idle2": "anim_idle2", "anim_walk": "anim_walk",
             "anim_walk2": "anim_walk2", "anim_eat": "anim_eat", "anim_eat_walk2": "anim_eat",
             "anim_death": "anim_death"}
    for st in base["states"]:
        s = {"name": st["name"]}
        n = st["name"]
        if n.startswith("anim_walk") and walk is not None:
            s["clip"] = walk
        elif n.startswith("anim_eat") and eat is not None:
            s["clip"] = eat
        elif n == "anim_death" and death is not None:
            s["clip"] = death
        else:
            s["clip"] = clip(clips[n], renames)
        if n.startswith("anim_walk") and walk_speed != 1:
            s["speed"] = walk_speed
        if n.startswith("anim_eat") and eat_speed != 1:
            s["speed"] = eat_speed
        ctrl["states"].append(s)
    ctrl["states"] += list(states)
    ctrl["transitions"] = list(transitions) + copy.deepcopy(base["transitions"])
    return ctrl


# ---------------------------------------------------------------- templates

def walker_template(name, rig_key, kind, fields, colliders=None, children=()):
    comps = [{"type": "BoxCollider", **(colliders or BODY)}, {"type": "Rigidbody"},
             {"type": kind, "newZombie": True, **fields}]
    t = {"template": rig_key, "name": name, "tag": "Zombie", "layer": "Zombie", "components": comps}
    if children:
        t["children"] = list(children)
    write_json(f"Prefabs/Zombies/{name}", t)


def rig_with_controller(name, rig, ctrl):
    rig.tree["name"] = name
    for c in rig.tree["components"]:
        if c["type"] == "Animator":
            c["controller"] = f"Animations/Zombies/{name}"
    write_json(f"Prefabs/Zombies/Rigs/{name}", rig.tree)
    write_json(f"Animations/Zombies/{name}", ctrl)
    return f"Prefabs/Zombies/Rigs/{name}"


def path_of(tree, name):
    def go(n, acc):
        for c in n.get("children", []):
            p = acc + [c["name"]]
            if c["name"] == name:
                return p
            r = go(c, p)
            if r:
                return r
        return None
    p = go(tree, [])
    if not p:
        raise KeyError(name)
    return "/".join(p)


Rig.path = lambda self, name: path_of(self.tree, self.renames.get(name, name))


# ---------------------------------------------------------------- art

def write_art():
    S = "Sprites/Zombies/"
    write_svg(S + "Parts/Pole", art.pole())
    for i in range(3):
        write_svg(S + f"Parts/Paper{i + 1}", art.paper(i))
        write_svg(S + f"Parts/FootballHelmet{i + 1}", art.helmet(i))
        write_svg(S + f"IceBlock/Head/" + ["IceComplete", "IceIncomplete1", "IceIncomplete2"][i],
                  art.ice_block(i))
    write_svg(S + "IceBlock/Head/NoIce", art.svg(4, 4, ""))
    write_svg(S + "IceBlock/Arm/Incomplete", open(f"{A}/{S}Rig/OuterArmUpperBroken.svg").read())
    write_svg(S + "Parts/PaperGlasses", art.glasses())
    write_svg(S + "Parts/ShoulderPads", art.shoulder_pads())
    write_svg(S + "Parts/Afro", art.afro())
    write_svg(S + "Parts/Stash", art.stash())
    write_svg(S + "Parts/Chops", art.chops())
    write_svg(S + "Parts/DiscoShirt", art.disco_shirt())
    write_svg(S + "Parts/PeaShooterHead", art.pea_head("#7ccf4a", "#2f6b1a"))
    write_svg(S + "Parts/FirePeaHead", art.pea_head("#e8653a", "#7a2410"))
    write_svg(S + "Parts/RepeaterHead", art.pea_head("#4fae3a", "#1f5a14", leaf=True))
    write_svg(S + "Parts/GatlingHead", art.pea_head("#6cbf44", "#285f18", helmet=True))
    write_svg(S + "Parts/SunPetals", art.petals())
    write_svg("Sprites/Sun/BlackSun", art.black_sun())
    write_svg(S + "Parts/Chicken", art.chicken())
    write_svg(S + "Parts/ChickenBundle", art.chicken_bundle())
    write_svg(S + "Parts/BowlingBall", art.bowling_ball())
    head = open(f"{A}/{S}Rig/Gargantuar/Head.svg").read()
    write_svg(S + "Rig/Gargantuar/HeadBroken", art.head_cracked(head))
    arm = open(f"{A}/{S}Rig/Gargantuar/OuterArmLower.svg").read()
    write_svg(S + "Rig/Gargantuar/OuterArmLowerBroken", art.arm_cracked(arm))
    write_svg(S + "Parts/QingHat", art.qing_hat())
    write_svg(S + "Parts/CharmPaper", art.charm_paper())
    write_svg(S + "Parts/HeadMad", art.mad_head(open(f"{A}/{S}Rig/Head.svg").read()))
    write_svg(S + "Parts/HunterCap", art.hunter_cap())
    write_svg(S + "Parts/Rifle", art.rifle())
    write_svg(S + "Parts/Crosshair", art.crosshair())
    write_svg(S + "Parts/Blast", art.blast())
    write_svg(S + "Parts/FlameTank", art.flame_tank())
    write_svg(S + "Parts/FlameNozzle", art.flame_nozzle())
    write_svg(S + "Parts/Flame", art.flame())
    write_svg(S + "Parts/Tombstone", art.tombstone())
    write_svg(S + "Parts/LeafCloak", art.leaf_cloak())
    write_svg(S + "Parts/SnowCap", art.snow_cap())
    write_svg(S + "Parts/IceShield", art.ice_shield())
    write_svg(S + "Parts/PineCone", art.pine_cone())
    disco_arm = open(f"{A}/{S}Rig/Disco/OuterArmLower.svg").read()
    write_svg(S + "ZombieArms/BackupDancerArm", disco_arm)


# ---------------------------------------------------------------- kinds

def simple(name, base, kind, zid, fields=None, variant=None, walk_speed=1.0, eat_speed=1.0,
           extra=None, collider=None, scale=None, death=None, params=(), states=(),
           transitions=(), refs=None, children=()):
    rig = Rig(base, variant)
    if scale:
        rig.scale(scale)
    if extra:
        extra(rig)
    ctrl = controller(rig.renames, params=params, states=states, transitions=transitions,
                      walk_speed=walk_speed, eat_speed=eat_speed, death=death)
    key = rig_with_controller(name, rig, ctrl)
    f = {"zombieID": zid, **(fields or {})}
    for field, part in (refs or {}).items():
        f[field] = rig.path(part)
    walker_template(name, key, kind, f, collider, children)
    return rig


def drops(base):
    prefix = {"lawn": "", "forest": "Forest", "steel": "Steel"}[base]
    return {"fullHead": f"Sprites/Zombies/Drops/{prefix}Head",
            "brokenArm": f"{SPRITE_DIR[base]}/OuterArmUpperBroken",
            "zombieHeadDrops": "Prefabs/Effects/Pool/ZombieHeadDrop",
            "zombieArmDrops": "Prefabs/Effects/Pool/ZombieArmDrop"}


def state(name, clip_obj, speed=None, loop=None):
    s = {"name": name, "clip": clip_obj}
    if speed:
        s["speed"] = speed
    if loop is not None:
        s["loop"] = loop
    return s


def tr(src, dst, *conds, exit_time=None):
    t = {"from": src, "to": dst, "conditions": list(conds)}
    if exit_time is not None:
        t["exitTime"] = exit_time
        t["hasExitTime"] = True
    return t


def pose_clip(length, curves, events=(), loop=False):
    return {"length": length, "loop": loop,
            "curves": [{"path": p, "property": prop, "relative": True, "keys": keys}
                       for p, prop, keys in curves],
            "events": [{"time": t, "operation": op} for t, op in events]}


WALKS = ("anim_walk", "anim_walk2")


def from_walks(dst, *conds):
    return [tr(w, dst, *conds) for w in WALKS]


def vaulters():
    for name, base, kind, zid in [("PolevaulterZombie", "lawn", "PolevaulterZombie", 4),
                                  ("ForestPolevaulterZombie", "forest", "ForestPolevaulterZombie", 107)]:
        def extra(rig):
            rig.add("ZOMBIE_OUTERARM_HAND", sprite_part("Pole", "Sprites/Zombies/Parts/Pole",
                                                        (-0.02, -0.02), 34, rotation=-62))
        vault = pose_clip(1.2, [
            ("ZOMBIE_POSE", "position.y", [[0, 0], [0.3, 0.25], [0.6, 0.9], [0.9, 0.35], [1.2, 0]]),
            ("ZOMBIE_POSE", "rotation", [[0, 0], [0.3, -15], [0.6, -40], [0.9, -10], [1.2, 0]]),
            ("ZOMBIE_OUTERARM_UPPER", "rotation", [[0, 0], [0.4, 60], [0.8, 20], [1.2, 0]])],
            [(0.05, "关闭碰撞箱"), (0.45, "DetectIfInterrupt"), (1.1, "开启碰撞箱"), (1.15, "删除杆子")])
        stopped = pose_clip(0.4, [("ZOMBIE_POSE", "rotation", [[0, 0], [0.2, 8], [0.4, 0]])],
                            [(0.1, "删除杆子")])
        states = [state("anim_vault", vault), state("anim_vault_stopped", stopped),
                  state("anim_walk_nopole", clip("anim_walk", {})),
                  state("anim_eat_nopole", clip("anim_eat", {}))]
        transitions = from_walks("anim_vault", cond("Fly")) + [
            tr("anim_vault", "anim_vault_stopped", cond("Interrupt")),
            tr("anim_vault", "anim_walk_nopole", exit_time=1.0),
            tr("anim_vault_stopped", "anim_walk_nopole", exit_time=1.0),
            tr("anim_walk_nopole", "anim_eat_nopole", cond("Attack")),
            tr("anim_eat_nopole", "anim_walk_nopole", cond("Attack", False)),
            tr("anim_death", "anim_walk_nopole", cond("Die", False), cond("Fly"))]
        sensor = {"name": "VaultSensor", "position": [-0.42, 0.1], "components": [
            {"type": "BoxCollider", "size": [0.25, 0.6]}, {"type": "Rigidbody"},
            {"type": "撑杆跳子物体翻越判定"}]}
        rig = Rig(base)
        extra(rig)
        ctrl = controller(rig.renames, params=("Fly", "Interrupt"), states=states,
                          transitions=transitions, walk_speed=2.2)
        key = rig_with_controller(name, rig, ctrl)
        f = {"zombieID": zid, **drops(base), "子物体": "VaultSensor", "杆子": rig.path("Pole")}
        if base == "forest":
            f["ZombieLeaf"] = "Prefabs/Zombies/LeafZombie"
        walker_template(name, key, kind, f, children=[sensor])


def paper_kinds():
    for name, kind, zid, shooter in [("PaperZombie", "PaperZombie", 11, False),
                                     ("RepeaterPaperZombie", "ShooterPaperZombie", 15, True)]:
        rig = Rig("lawn")
        rig.rename("ZOMBIE_OUTERARM_HAND", "Zombie_outerarm_hand").active("ZOMBIE_OUTERARM_HAND", False)
        paper = sprite_part("Paper", "Sprites/Zombies/Parts/Paper1", (-0.32, 0.16), 34, active=False)
        paper["children"] = [sprite_part("Zombie_paper_hands", f"{SPRITE_DIR['lawn']}/OuterArmHand",
                                         (0.2, -0.12), 35)]
        rig.add("ZOMBIE_BODY", paper)
        rig.add("ZOMBIE_OUTERARM_LOWER", sprite_part("Zombie_paper_hands2",
                                                     f"{SPRITE_DIR['lawn']}/OuterArmHand2",
                                                     (-0.03, -0.22), 33, active=False))
        rig.add("ZOMBIE_HEAD", sprite_part("Zombie_paper_glasses", "Sprites/Zombies/Parts/PaperGlasses",
                                           (-0.2, 0.24), 24))
        if shooter:
            head = sprite_part("RepeaterHead", "Sprites/Zombies/Parts/RepeaterHead", (-0.06, 0.24), 23)
            rig.add("ZOMBIE_HEAD", head)
            rig.tree["children"].append(marker("ShootPoint", (-0.45, 0.12)))
        r = rig.renames
        angry = with_events("anim_walk2", r, [(0.3, "PlayAngerSound")])
        angry["loop"] = False
        walk_angry = with_events("anim_walk2", r, [(0.8, "fireEvent")] if shooter else [])
        states = [state("anim_angry", angry), state("anim_walk_angry", walk_angry, speed=2.0),
                  state("anim_eat_angry", clip("anim_eat", r), speed=2.0)]
        transitions = [tr(s, "anim_angry", cond("Lost"))
                       for s in ("anim_walk", "anim_walk2", "anim_eat", "anim_eat_walk2")] + [
            tr("anim_angry", "anim_walk_angry", exit_time=1.0),
            tr("anim_walk_angry", "anim_eat_angry", cond("Attack")),
            tr("anim_eat_angry", "anim_walk_angry", cond("Attack", False)),
            tr("anim_death", "anim_walk_angry", cond("Die", False), cond("Lost"))]
        ctrl = controller(r, params=("Lost",), states=states, transitions=transitions)
        key = rig_with_controller(name, rig, ctrl)
        f = {"zombieID": zid, **drops("lawn"), "Paper": rig.path("Paper"),
             "PaperSprites": [f"Sprites/Zombies/Parts/Paper{i}" for i in (1, 2, 3)]}
        if shooter:
            f.update({"SuperFirePea": "Prefabs/Bullets/FirePea",
                      "JalapenoBullet": "Prefabs/Bullets/JalapenoPeaZ",
                      "ShootPoint": rig.path("ShootPoint"), "EnengyMax": 10})
        walker_template(name, key, kind, f)


def football_and_dancer():
    rig = Rig("lawn")
    for old, new in [("ZOMBIE_HEAD", "ZOMBIE_FOOTBALL_HEAD"), ("ZOMBIE_BUCKET1", "ZOMBIE_FOOTBALL_HELMET"),
                     ("ZOMBIE_OUTERARM_UPPER", "ZOMBIE_FOOTBALL_LEFTARM_UPPER"),
                     ("ZOMBIE_OUTERARM_LOWER", "ZOMBIE_FOOTBALL_LEFTARM_LOWER"),
                     ("ZOMBIE_OUTERARM_HAND", "ZOMBIE_FOOTBALL_LEFTARM_HAND")]:
        rig.rename(old, new)
    rig.sprite("ZOMBIE_BUCKET1", "Sprites/Zombies/Parts/FootballHelmet1")
    rig.part("ZOMBIE_BUCKET1")["position"] = [-0.02, 0.2]
    rig.add("ZOMBIE_BODY", sprite_part("ShoulderPads", "Sprites/Zombies/Parts/ShoulderPads",
                                       (0.0, 0.36), 29))
    rig.add("ZOMBIE_BODY", marker("createDropHead", (-0.04, 0.7)))
    ctrl = controller(rig.renames, walk_speed=1.8, eat_speed=1.2)
    key = rig_with_controller("FootballZombie", rig, ctrl)
    walker_template("FootballZombie", key, "FootballZombie", {
        "zombieID": 18, "基础僵尸类型": 2, **drops("lawn"),
        "bucketBroken1": "Sprites/Zombies/Parts/FootballHelmet1",
        "bucketBroken2": "Sprites/Zombies/Parts/FootballHelmet2",
        "bucketBroken3": "Sprites/Zombies/Parts/FootballHelmet3",
        "bucketDrop": "Prefabs/Effects/Pool/ZombiePendantDrop"})

    rig = Rig("lawn", "Disco")
    for old, new in [("ZOMBIE_HEAD", "ZOMBIE_DANCER__HEAD"),
                     ("ZOMBIE_OUTERARM_UPPER", "ZOMBIE_BACKUP_OUTERARM_UPPER"),
                     ("ZOMBIE_OUTERARM_LOWER", "ZOMBIE_BACKUP_OUTERARM_LOWER"),
                     ("ZOMBIE_OUTERARM_HAND", "ZOMBIE_BACKUP_OUTERHAND")]:
        rig.rename(old, new)
    rig.sprite("ZOMBIE_HAIR", "Sprites/Zombies/Parts/Afro")
    rig.part("ZOMBIE_HAIR")["position"] = [-0.02, 0.34]
    rig.sprite("ZOMBIE_BODY", "Sprites/Zombies/Parts/DiscoShirt")
    rig.add("ZOMBIE_HEAD", sprite_part("ZOMBIE_BACKUP_STASH", "Sprites/Zombies/Parts/Stash", (-0.24, 0.13), 24))
    rig.add("ZOMBIE_HEAD", sprite_part("ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part1)",
                                       "Sprites/Zombies/Parts/Chops", (0.02, 0.2), 24))
    rig.add("ZOMBIE_HEAD", sprite_part("ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part2)",
                                       "Sprites/Zombies/Parts/Chops", (0.14, 0.22), 18))
    ctrl = controller(rig.renames, walk_speed=1.2)
    key = rig_with_controller("BackupDancer", rig, ctrl)
    walker_template("BackupDancer", key, "BackupDancer", {
        "zombieID": 19, **drops("lawn"), "fullHead": "Sprites/Zombies/Rig/Disco/Head",
        "brokenArm": "Sprites/Zombies/Rig/Disco/OuterArmUpperBroken"})


def pea_walkers():
    for name, kind, zid, sprite, bullet, count in [
            ("PeaShooterZ", "CommonShooterZ", 6, "PeaShooterHead", "PeaZ", 1),
            ("FirePeaShooterZ", "CommonShooterZ", 7, "FirePeaHead", "FirePea", 1),
            ("RepeaterZ", "CommonShooterZ", 8, "RepeaterHead", "PeaZ", 2),
            ("GatlingPeaZ", "CommonShooterZ", 9, "GatlingHead", "PeaZ", 4),
            ("BackRepeaterZ", "BackRepeaterZ", 8, "RepeaterHead", "PeaZ", 2)]:
        rig = Rig("lawn")
        back = kind == "BackRepeaterZ"
        head = sprite_part("PeaHead", f"Sprites/Zombies/Parts/{sprite}", (0.06 if back else -0.06, 0.24), 23)
        if back:
            head["scale"] = [-1, 1]
        rig.add("ZOMBIE_HEAD", head)
        rig.active("ZOMBIE_HAIR", False)
        # Shots fly at the height of the plants' shots, so they meet the plants' boxes.
        rig.tree["children"].append(marker("ShootPoint", (0.45 if back else -0.45, 0.12)))
        walk = with_events("anim_walk", {}, [(0.8, "fireEvent")])
        walk2 = with_events("anim_walk2", {}, [(0.8, "fireEvent")])
        ctrl = controller({}, states=[], walk=None)
        for s in ctrl["states"]:
            if s["name"] == "anim_walk":
                s["clip"] = walk
            elif s["name"] == "anim_walk2":
                s["clip"] = walk2
        key = rig_with_controller(name, rig, ctrl)
        walker_template(name, key, kind, {"zombieID": zid, **drops("lawn"), "BulletCount": count,
                                          "Bullet": f"Prefabs/Bullets/{bullet}",
                                          "ShootPoint": rig.path("ShootPoint")})


def sunflower_walker():
    rig = Rig("lawn")
    rig.add("ZOMBIE_HEAD", sprite_part("Petals", "Sprites/Zombies/Parts/SunPetals", (0.0, 0.25), 18))
    rig.tree.setdefault("children", []).append(marker("CreatePoint", (0.0, 1.3)))
    create = pose_clip(1.0, [("ZOMBIE_HEAD", "rotation", [[0, 0], [0.4, -12], [0.7, 8], [1.0, 0]])],
                       [(0.6, "CreateSun")])
    states = [state("anim_create", create)]
    transitions = from_walks("anim_create", cond("create")) + [
        tr("anim_create", "anim_walk", cond("create", False))]
    ctrl = controller({}, params=("create",), states=states, transitions=transitions)
    key = rig_with_controller("SunFlowerZ", rig, ctrl)
    walker_template("SunFlowerZ", key, "SunFlowerZ", {
        "zombieID": 12, **drops("lawn"), "SunTemplateZ": "Prefabs/Sun/FlowerZSun",
        "SunTemplate": "Prefabs/Sun/FlowerSun", "CreatePoint": "CreatePoint"})
    sun = load("Prefabs/Sun/FlowerSun")
    sun["name"] = "FlowerZSun"
    for c in sun["components"]:
        if c["type"] == "FlowerSun":
            c["type"] = "FlowerZSun"
            c["sunType"] = 0
        if c["type"] == "SpriteRenderer":
            c["sprite"] = "Sprites/Sun/BlackSun"
    for ch in sun.get("children", []):  # dark rays round a black sun
        for c in ch.get("components", []):
            if c["type"] == "SpriteRenderer":
                c["color"] = "#4a3560"
    write_json("Prefabs/Sun/FlowerZSun", sun)


def chickens():
    rig = Rig("lawn")
    rig.rename("ZOMBIE_HAIR", "Hair")
    rig.add("ZOMBIE_INNERARM_HAND", sprite_part("Chicken_Rope", "Sprites/Zombies/Parts/ChickenBundle",
                                                (0.0, -0.22), 8))
    ctrl = controller(rig.renames)
    key = rig_with_controller("ChickenZombie", rig, ctrl)
    walker_template("ChickenZombie", key, "ChickenZombie", {
        "zombieID": 14, **drops("lawn"), "Chicken": "Prefabs/Zombies/Chicken",
        "Chicken_Rope": rig.path("Chicken_Rope")})
    bob = pose_clip(0.4, [("Body", "position.y", [[0, 0], [0.1, 0.05], [0.2, 0], [0.3, 0.05], [0.4, 0]]),
                          ("Body", "rotation", [[0, 0], [0.2, 6], [0.4, 0]])], loop=True)
    peck = pose_clip(0.5, [("Body", "rotation", [[0, 0], [0.25, 25], [0.5, 0]])],
                     [(0.25, "attack"), (0.3, "PlayEatAudio")], loop=True)
    idle = pose_clip(1.0, [("Body", "rotation", [[0, 0], [0.5, 4], [1.0, 0]])], loop=True)
    fall = {"length": 1.0, "loop": False,
            "curves": [{"path": "Body", "property": "rotation", "relative": True, "keys": [[0, 0], [0.5, 90]]}],
            "events": [{"time": 0.5, "operation": "fadeDisappear"}]}
    base = load("Animations/Zombies/NewRig")
    ctrl = {"parameters": base["parameters"],
            "clips": {"bob": bob, "peck": peck, "idle": idle, "fall": fall},
            "states": [state("anim_idle", "idle"), state("anim_idle2", "idle"),
                       state("anim_walk", "bob", speed=3.0), state("anim_walk2", "bob", speed=3.0),
                       state("anim_eat", "peck"), state("anim_eat_walk2", "peck"), state("anim_death", "fall")],
            "default": "anim_idle", "transitions": base["transitions"]}
    write_json("Animations/Zombies/Chicken", ctrl)
    write_json("Prefabs/Zombies/Chicken", {
        "name": "Chicken", "tag": "Zombie", "layer": "Zombie",
        "components": [{"type": "SortingGroup", "sortingLayer": "Zombie"},
                       {"type": "Animator", "controller": "Animations/Zombies/Chicken"},
                       {"type": "BoxCollider", "size": [0.4, 0.4], "offset": [0, -0.15]},
                       {"type": "Rigidbody"},
                       {"type": "Zombie", "zombieID": 13, "newZombie": True, "dontHaveDropHead": True}],
        "children": [{"name": "Shadow", "position": [0, -0.38], "scale": [0.5, 0.5],
                      "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Plants/Common/Shadow",
                                      "sortingLayer": "Zombie", "sortingOrder": -10}]},
                     sprite_part("Body", "Sprites/Zombies/Parts/Chicken", (0, -0.2), 5)]})


def bowling():
    rig = Rig("lawn")
    rig.scale(1.15)
    rig.add("ZOMBIE_INNERARM_HAND", sprite_part("Ball", "Sprites/Zombies/Parts/BowlingBall", (0.0, -0.16), 9))
    rig.tree.setdefault("children", []).append(marker("ShootPoint", (-0.45, -0.25)))
    walk = with_events("anim_walk", {}, [(1.5, "fireEvent")])
    walk2 = with_events("anim_walk2", {}, [(1.5, "fireEvent")])
    ctrl = controller({})
    for s in ctrl["states"]:
        if s["name"] == "anim_walk":
            s["clip"] = walk
        elif s["name"] == "anim_walk2":
            s["clip"] = walk2
    key = rig_with_controller("BowlingBallZombie", rig, ctrl)
    walker_template("BowlingBallZombie", key, "BowlingZombie", {
        "zombieID": 17, **drops("lawn"), "BowlingBall": "Prefabs/Bullets/BowlingBall_Zombie",
        "ShootPoint": "ShootPoint"})
    write_json("Prefabs/Bullets/BowlingBall_Zombie", {
        "name": "BowlingBall_Zombie", "layer": "Bullet",
        "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Zombies/Parts/BowlingBall",
                        "sortingLayer": "Bullet", "sortingOrder": 5},
                       {"type": "CircleCollider", "radius": 0.22}, {"type": "Rigidbody"},
                       {"type": "BowlingBall_Zombie", "hurt": 100, "speed": 5},
                       {"type": "Animator", "controller": "Animations/Zombies/BowlingBall"}]})
    write_json("Animations/Zombies/BowlingBall", {
        "clips": {"roll": {"length": 0.5, "loop": True, "curves": [
            {"path": "", "property": "rotation", "keys": [[0, 0], [0.5, 360]]}]}},
        "states": [state("roll", "roll")], "default": "roll"})


def gargantuar_and_bone():
    rig = Rig("lawn", "Gargantuar")
    rig.scale(1.6)
    rig.rename("ZOMBIE_HEAD", "gargantuar_head").rename("ZOMBIE_OUTERARM_LOWER", "gargantuar_outerarm_lower")
    rig.rename("ZOMBIE_BUCKET1", "bucket").active("ZOMBIE_BUCKET1", True)
    smash = with_events("anim_eat", rig.renames, [])
    ctrl = controller(rig.renames, eat=smash, walk_speed=0.8, eat_speed=0.6)
    key = rig_with_controller("GargantuarZombie", rig, ctrl)
    R = "Sprites/Zombies/Rig/"
    walker_template("GargantuarZombie", key, "GargantuarZombie", {
        "zombieID": 203, **drops("lawn"), "fullHead": R + "Gargantuar/Head",
        "gargantuar_head": rig.path("gargantuar_head"),
        "gargantuar_outerarm_lower": rig.path("gargantuar_outerarm_lower"),
        "bucket": rig.path("bucket"), "hasBucket": True,
        "lower_Broken": R + "Gargantuar/OuterArmLowerBroken", "head_Broken": R + "Gargantuar/HeadBroken",
        "bucket_Broken1": R + "Bucket2", "bucket_Broken2": R + "Bucket3",
        "gargantuarBucketDrop": "Prefabs/Effects/Pool/ZombiePendantDrop", "dontHaveDropHead": True},
        colliders={"size": [0.44, 1.25], "offset": [-0.06, 0.3]})  # scaled with the rig

    # Bones fall apart without fading: they stand up again.
    collapse = with_events("anim_death", {}, [], drop=("fadeDisappear",))
    simple("BoneZombie", "lawn", "BoneZombie", 1, {**drops("lawn"), "dontHaveDropHead": True},
           variant="Bone", death=collapse)


def chinese():
    rig = Rig("lawn")
    rig.rename("ZOMBIE_HEAD", "head")
    rig.add("ZOMBIE_HEAD", sprite_part("Hat", "Sprites/Zombies/Parts/QingHat", (-0.02, 0.44), 23))
    rig.add("ZOMBIE_HEAD", sprite_part("paper", "Sprites/Zombies/Parts/CharmPaper", (-0.22, 0.24), 25))
    r = rig.renames
    arms = [("ZOMBIE_OUTERARM_UPPER", "rotation", [[0, -75], [0.8, -75]]),
            ("ZOMBIE_INNERARM_UPPER", "rotation", [[0, -70], [0.8, -70]])]
    hop = pose_clip(0.8, [("ZOMBIE_POSE", "position.y", [[0, 0], [0.2, 0.2], [0.4, 0], [0.8, 0]])] + arms,
                    [(0.4, "playSkipAudio")], loop=True)
    madclip = pose_clip(1.0, [("head", "rotation", [[0, 0], [0.3, 15], [0.6, -15], [1.0, 0]])] + arms,
                        [(0.3, "SummoningCharmPaper"), (0.8, "mad")])
    states = [state("anim_mad", madclip)]
    transitions = [tr(s, "anim_mad", cond("Mad")) for s in ("anim_walk", "anim_walk2", "anim_eat", "anim_idle")] + [
        tr("anim_mad", "anim_walk", cond("Mad", False), cond("Walk")),
        tr("anim_mad", "anim_eat", cond("Mad", False), cond("Attack"))]
    ctrl = controller(r, params=("Mad",), states=states, transitions=transitions, walk=hop)
    key = rig_with_controller("ChineseZombie", rig, ctrl)
    walker_template("ChineseZombie", key, "ChineseZombie", {
        "zombieID": 1, **drops("lawn"), "hitPoints": 500, "bite": 50, "isCaptain": True,
        "charmPaper": "Prefabs/Zombies/Zombie_Other/CharmPaper",
        "madHead": "Sprites/Zombies/Parts/HeadMad"})
    write_json("Prefabs/Zombies/Zombie_Other/CharmPaper", {
        "name": "CharmPaper", "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Zombies/Parts/CharmPaper", "sortingLayer": "Effect"},
            {"type": "Animator", "controller": "Animations/Zombies/DropTumbleHigh"}]})


def hunter_and_flame():
    rig = Rig("forest")
    rig.add("ZOMBIE_HEAD", sprite_part("Cap", "Sprites/Zombies/Parts/HunterCap", (-0.04, 0.42), 23))
    rifle = sprite_part("Rifle", "Sprites/Zombies/Parts/Rifle", (-0.3, -0.04), 9)
    rifle["children"] = [marker("shootPoint", (-0.55, 0.03))]
    rig.add("ZOMBIE_INNERARM_HAND", rifle)
    aim = pose_clip(2.0, [("ZOMBIE_INNERARM_UPPER", "rotation", [[0, 0], [0.3, -60], [1.7, -60], [2.0, 0]]),
                          ("ZOMBIE_BODY", "rotation", [[0, 0], [0.3, -5], [1.7, -5], [2.0, 0]])],
                    [(0.4, "GetTarget"), (1.6, "Shoot")])
    states = [state("anim_shoot", aim)]
    transitions = from_walks("anim_shoot", cond("Shoot")) + [
        tr("anim_shoot", "anim_walk", cond("Shoot", False))]
    ctrl = controller({}, params=("Shoot",), states=states, transitions=transitions)
    key = rig_with_controller("HunterZombie", rig, ctrl)
    walker_template("HunterZombie", key, "HunterZombie", {
        "zombieID": 109, **drops("forest"), "ShootImage": "Prefabs/Zombies/Zombie_Other/ShootImage",
        "shootPoint": rig.path("shootPoint"), "Blast": "Prefabs/Zombies/Zombie_Other/Blast"})
    for n, sprite, order in [("ShootImage", "Crosshair", 60), ("Blast", "Blast", 61)]:
        write_json(f"Prefabs/Zombies/Zombie_Other/{n}", {"name": n, "components": [
            {"type": "SpriteRenderer", "sprite": f"Sprites/Zombies/Parts/{sprite}",
             "sortingLayer": "Effect", "sortingOrder": order}]})

    rig = Rig("forest")
    rig.add("ZOMBIE_BODY", sprite_part("Tank", "Sprites/Zombies/Parts/FlameTank", (0.22, 0.3), 4))
    rig.add("ZOMBIE_INNERARM_HAND", sprite_part("Nozzle", "Sprites/Zombies/Parts/FlameNozzle", (-0.26, 0.0), 9))
    burn = pose_clip(0.8, [("ZOMBIE_BODY", "rotation", [[0, 0], [0.4, -4], [0.8, 0]])], loop=True)
    states = [state("anim_burn", burn)]
    transitions = from_walks("anim_burn", cond("Attack")) + [tr("anim_burn", "anim_walk", cond("Attack", False))]
    ctrl = controller({}, states=states, transitions=transitions)
    key = rig_with_controller("FireGunZombie", rig, ctrl)
    flame = {"name": "Flame", "position": [-1.75, 0.05], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Zombies/Parts/Flame", "sortingLayer": "Effect",
         "sortingOrder": 10},
        {"type": "BoxCollider", "size": [2.3, 0.5]}, {"type": "Rigidbody"},
        {"type": "FireGun_Fire", "attack": 40, "FatherZombie": ""},
        {"type": "Animator", "controller": "Animations/Zombies/FireGunFlame"}]}
    flame["components"][3].pop("FatherZombie")
    sensor = {"name": "FireGun", "position": [-2.0, 0.05], "components": [
        {"type": "BoxCollider", "size": [3.0, 0.5]}, {"type": "Rigidbody"},
        {"type": "FireGun", "myFire": "Flame"}]}
    walker_template("FireGunZombie", key, "FireGunZ", {
        "zombieID": 110, **drops("forest"), "myFireGun1": "FireGun"}, children=[sensor, flame])
    write_json("Animations/Zombies/FireGunFlame", {
        "parameters": [{"name": "Attack", "type": "bool", "default": False}],
        "clips": {
            "flicker": {"length": 0.3, "loop": True, "curves": [
                {"path": "", "property": "scale.y", "keys": [[0, 1], [0.15, 1.15], [0.3, 1]]}]},
            "burn": {"length": 1.0, "loop": True, "curves": [
                {"path": "", "property": "scale.y", "keys": [[0, 1], [0.25, 1.2], [0.5, 1], [0.75, 1.2], [1.0, 1]]}],
                "events": [{"time": 0.5, "operation": "Attack"}]}},
        "states": [state("flicker", "flicker"), state("burn", "burn")], "default": "flicker",
        "transitions": [tr("flicker", "burn", cond("Attack")), tr("burn", "flicker", cond("Attack", False))]})


def forest_and_snow():
    simple("ForestZombie_P", "forest", "ForestZombie_P", 111,
           {**drops("forest"), "ZombieLeaf": "Prefabs/Zombies/LeafZombie"}, variant="Polluted")

    def cloak(rig):
        rig.add("ZOMBIE_BODY", sprite_part("LeafCloak", "Sprites/Zombies/Parts/LeafCloak", (-0.02, 0.3), 36))
    crouch = pose_clip(1.6, [("ZOMBIE_POSE", "position.y", [[0, -0.12], [1.6, -0.12]]),
                             ("ZOMBIE_BODY", "rotation", [[0, 18], [0.8, 22], [1.6, 18]])], loop=True)
    simple("ForestHiddenZombie", "forest", "HiddenZombie", 108,
           {**drops("forest"), "ZombieLeaf": "Prefabs/Zombies/LeafZombie"}, variant="Hidden", extra=cloak,
           params=("Hidding",),
           states=[state("anim_walk_hide", crouch)],
           transitions=from_walks("anim_walk_hide", cond("Hidding")) +
           [tr("anim_walk_hide", "anim_walk", cond("Hidding", False))])
    ctrl = load("Animations/Zombies/ForestHiddenZombie")
    for p in ctrl["parameters"]:
        if p["name"] == "Hidding":
            p["default"] = True
    write_json("Animations/Zombies/ForestHiddenZombie", ctrl)

    rig = Rig("forest", "Snow")
    for old, new in [("ZOMBIE_OUTERARM_UPPER", "outerarm_upper"), ("ZOMBIE_OUTERARM_LOWER", "outerarm_lower"),
                     ("ZOMBIE_OUTERARM_HAND", "outerarm_hand"), ("ZOMBIE_HEAD", "head"), ("ZOMBIE_JAW", "jaw"),
                     ("CreateDropArmPosition", "DropArmPosition")]:
        rig.rename(old, new)
    rig.add("ZOMBIE_HEAD", sprite_part("SnowCap", "Sprites/Zombies/Parts/SnowCap", (-0.04, 0.38), 23))
    r = rig.renames
    raise_ice = pose_clip(1.0, [("outerarm_upper", "rotation", [[0, 0], [0.5, -100], [1.0, -30]]),
                                ("ZOMBIE_INNERARM_UPPER", "rotation", [[0, 0], [0.5, -90], [1.0, -20]])],
                          [(0.6, "createIce")])
    heal = pose_clip(0.6, [("ZOMBIE_BODY", "rotation", [[0, 0], [0.3, -6], [0.6, 0]])], [(0.3, "recover")], loop=True)
    eat = with_events("anim_eat", r, [(0.32, "frozePlant")])
    states = [state("anim_createice", raise_ice), state("anim_recover", heal)]
    transitions = [tr(s, "anim_createice", cond("CreateIce")) for s in ("anim_walk", "anim_walk2", "anim_eat", "anim_eat_walk2")] + [
        tr("anim_createice", "anim_recover", exit_time=1.0),
        tr("anim_recover", "anim_walk", cond("Walk"))]
    ctrl = controller(r, params=("CreateIce", "FrozePlant"), states=states, transitions=transitions, eat=eat)
    key = rig_with_controller("GrassMaker", rig, ctrl)
    walker_template("GrassMaker", key, "SnowZombie", {
        "zombieID": 106, **drops("forest"), "brokenArm": "Sprites/Zombies/Rig/Snow/OuterArmUpperBroken",
        "zombieHeadDrops": "Prefabs/Effects/Pool/ZombieHeadDrop", "ZombieLeaf": "Prefabs/Zombies/LeafZombie",
        "iceShield": "Prefabs/Zombies/IceShield"})
    write_json("Prefabs/Zombies/IceShield", {
        "name": "IceShield", "tag": "Zombie", "layer": "Zombie",
        "components": [{"type": "SortingGroup", "sortingLayer": "Zombie"},
                       {"type": "BoxCollider", "size": [0.5, 1.0], "offset": [0, 0.1]}, {"type": "Rigidbody"},
                       {"type": "IceShield", "zombieID": 202, "newZombie": False}],
        "children": [sprite_part("Ice", "Sprites/Zombies/Parts/IceShield", (0, 0.1), 60)]})


def snow_steel_special():
    rig = Rig("lawn")
    rig.add("ZOMBIE_HEAD", sprite_part("hat", "Sprites/Zombies/IceBlock/Head/IceComplete", (-0.02, 0.12), 26))
    rig.active("ZOMBIE_OUTERARM_UPPER", False).active("ZOMBIE_JAW", False)
    ctrl = controller({}, walk_speed=0.8)
    key = rig_with_controller("IceBlockZombie", rig, ctrl)
    walker_template("IceBlockZombie", key, "IceBlockZombie", {
        "zombieID": 201, **drops("lawn"), "outerarm_upper": rig.path("ZOMBIE_OUTERARM_UPPER"),
        "outerarm_lower": rig.path("ZOMBIE_OUTERARM_LOWER"), "outerarm_hand": rig.path("ZOMBIE_OUTERARM_HAND"),
        "hat": rig.path("hat"), "jaw": rig.path("ZOMBIE_JAW")})
    simple("YetiZombie", "lawn", "YetiZombie", 203, {**drops("lawn"), "fullHead": "Sprites/Zombies/Rig/Yeti/Head"},
           variant="Yeti", scale=1.3, walk_speed=0.8)
    simple("Ghost", "lawn", "Ghost", 16, {**drops("lawn"), "fullHead": "Sprites/Zombies/Rig/Ghost/Head"},
           variant="Ghost", walk_speed=1.3)

    def cone(rig):
        rig.add("ZOMBIE_HEAD", sprite_part("PineCone", "Sprites/Zombies/Parts/PineCone", (-0.04, 0.42), 23))
    simple("TreePeopleZombie", "forest", "TreePeopleZombie", 3001, drops("forest"), variant="Tree",
           extra=cone, walk_speed=1.4, eat_speed=1.4)
    write_json("Prefabs/Zombies/Zombie_Other/Tombstone", {
        "name": "Tombstone", "tag": "Tombstone", "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Zombies/Parts/Tombstone", "sortingLayer": "Zombie",
             "pivot": [0.5, 0.05]},
            {"type": "Tombstone"}]})


def main():
    for v in VARIANTS:
        make_variant_sprites(v)
    write_art()
    vaulters()
    paper_kinds()
    football_and_dancer()
    pea_walkers()
    sunflower_walker()
    chickens()
    bowling()
    gargantuar_and_bone()
    chinese()
    hunter_and_flame()
    forest_and_snow()
    snow_steel_special()


if __name__ == "__main__":
    main()
