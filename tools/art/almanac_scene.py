#!/usr/bin/env python3
"""Writes the almanac scene "Illustrated" and its two introduction-card templates. The world
half is laid out in lawn units (the camera's half-height is 3); the canvas of 1920 x 1080 fits
the same 16:9 view, 180 canvas units to a world unit. Run from the repository root."""
import copy
import json
from pathlib import Path

A = Path("assets")
CARD_ORIGIN = [-4.55, 1.62]  # the first card; the browser steps the others from it
SPOT = [1.35, 0.8]
INK = "#3b2812"
GROUPS = ["基础", "森林", "雪地", "钢铁", "其它", "稀有", "留声机", "联动"]
BACKGROUNDS = [f"Sprites/Almanac/Cards/Card{n}" for n in
               ("Day", "Night", "Forest", "Snow", "Steel", "Special", "Collaboration")]


def write(path, obj):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max,
            "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}


def fill(pad=(0, 0)):
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], list(pad))


def label(name, text, size, color, r, align=1, bold=False, **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align,
         "bold": bold}
    c.update(extra)
    return {"name": name, "components": [r, c]}


def world_text(name, pos, text, size, color, box, order=3, layer="Default", bold=False):
    return {"name": name, "position": pos, "components": [
        {"type": "TextRenderer", "text": text, "fontSize": size, "boxSize": box, "color": color,
         "bold": bold, "sortingLayer": layer, "sortingOrder": order}]}


def card_template(kind):
    plant = kind == "plant"
    handler = ({"type": "PlantButtonHandler", "BackgroundImage": ".", "PlantImage": "PlantImage",
                "SunText": "SunText", "BackgroundImages": BACKGROUNDS} if plant else
               {"type": "ZombieButtonHandler", "ZombieImage": "ZombieImage", "SunText": "SunText",
                "isZombie": True})
    picture = ({"name": "PlantImage", "position": [0, 0.1], "scale": [0.46, 0.46]} if plant else
               {"name": "ZombieImage", "position": [0, 0.1], "scale": [0.37, 0.37]})
    picture["components"] = [{"type": "SpriteRenderer", "sortingLayer": "Default",
                              "sortingOrder": 2}]
    return {
        "name": "PlantCard" if plant else "ZombieCard",
        "position": CARD_ORIGIN,
        "components": [
            {"type": "SpriteRenderer", "sprite": BACKGROUNDS[0] if plant else
             "Sprites/Almanac/Cards/ZombieCard", "sortingLayer": "Default", "sortingOrder": 1},
            {"type": "BoxCollider", "size": [0.6, 0.84]},
            {"type": "Collider2DButton"},
            handler,
        ],
        "children": [
            picture,
            world_text("SunText", [0.06, -0.305], "", 0.13, INK, [0.46, 0.16], order=3, bold=True),
        ],
    }


def group_tab(i, name):
    return {
        "name": f"Group{i}",
        "position": [-4.62 + 0.51 * i, -2.28],
        "scale": [0.78, 1.0],
        "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Almanac/Tab", "sortingLayer": "Default",
             "sortingOrder": 1},
            {"type": "BoxCollider", "size": [0.62, 0.3]},
            {"type": "Collider2DButton", "highlightedSprite": "Sprites/Almanac/TabLit"},
            {"type": "GroupBotton", "groupCount": i},
        ],
        "children": [{"name": "Label", "position": [0, -0.01], "scale": [1 / 0.78, 1],
                      "components": [{"type": "TextRenderer", "text": name, "fontSize": 0.15,
                                      "boxSize": [0.6, 0.24], "color": INK, "bold": True,
                                      "sortingLayer": "Default", "sortingOrder": 2}]}],
    }


def book_button(name, sprite, mode, x, caption):
    return {"name": name, "components": [
        rect([0, 0], [0, 0], [0.5, 0], [x, 676], [150, 173]),
        {"type": "AlphaHitTestImage", "sprite": sprite, "preserveAspect": True,
         "alphaThreshold": 0.1},
        {"type": "Button", "targetGraphic": f"Canvas/{name}"},
        {"type": "ButtonSound", "buttonType": 1},
        {"type": "ChooseIlustratedTypeButton", "图鉴导出种类": mode},
    ], "children": [label("Caption", caption, 30, INK,
                          rect([0, 0], [1, 0], [0.5, 1], [0, 4], [40, 44]), bold=True)]}


def canvas():
    info = {"name": "Info", "components": [
        rect([0, 0], [0, 0], [0, 0], [880, 36], [990, 520]),
        {"type": "Image", "sprite": "Sprites/UI/PanelWood", "imageType": 1, "border": 40},
        {"type": "InfoDisplay", "nameText": "Canvas/Info/Name",
         "content": "Canvas/Info/Scroll/Content",
         "descriptionText": "Canvas/Info/Scroll/Content/Text", "scrollRect": "Canvas/Info/Scroll"},
    ], "children": [
        label("Name", "图鉴", 46, "#fff4d6", rect([0, 1], [1, 1], [0.5, 1], [0, -22], [-60, 64]),
              bold=True),
        {"name": "Scroll", "components": [
            rect([0, 0], [1, 1], [0.5, 0.5], [0, -34], [-60, -128]),
            {"type": "Image", "sprite": "Sprites/UI/InputField", "imageType": 1, "border": 30,
             "color": "#f6ecd0"},
            {"type": "ScrollView", "content": "Canvas/Info/Scroll/Content", "transition": 0},
        ], "children": [{"name": "Content", "components": [
            rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 392])], "children": [
            label("Text", "点击左边的卡片，查看它的介绍。", 30, INK,
                  rect([0, 0], [1, 1], [0.5, 0.5], [0, -6], [-44, -12]), align=0,
                  valign=0, lineSpacing=1.12, measureHeight=True)]}]},
    ]}
    back = {"name": "Back", "components": [
        rect([1, 1], [1, 1], [1, 1], [-40, -30], [176, 76]),
        {"type": "Image", "sprite": "Sprites/UI/ButtonWood"},
        {"type": "Button", "interactable": True},
        {"type": "ButtonSound", "buttonType": 1},
        {"type": "SceneSwitcher", "sceneName": "Login"},
    ], "children": [label("Text", "返回", 30, "#fff4d6", fill(), bold=True)]}
    return {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "fitView": True,
         "sortingLayer": "UI"}],
        "children": [info, book_button("PlantAlmanac", "Sprites/Almanac/PlantBook", 0, 1560, "植物"),
                     book_button("ZombieAlmanac", "Sprites/Almanac/ZombieBook", 1, 1760, "僵尸"),
                     back]}


def scene():
    choose = json.loads((A / "Scenes/ChooseGame.json").read_text())
    kept = {o["name"]: o for o in choose["objects"]}
    objects = [
        {"name": "Main Camera", "components": [
            {"type": "Camera", "orthographicSize": 3, "background": "#5a3a1c"}]},
        {"name": "Background", "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Almanac/Backdrop",
             "sortingLayer": "Background"}],
         "children": [{"name": "Backdrop", "scale": [1.8, 1.8], "components": [
             {"type": "SpriteRenderer", "sprite": "Sprites/Almanac/Backdrop",
              "sortingLayer": "Background", "sortingOrder": -10, "materialColor": "#8a8a8a"}]}]},
        world_text("GroupTitle", [-2.92, 2.4], "", 0.3, INK, [4.0, 0.45], order=2, bold=True),
        {"name": "CardFatherObject", "components": [{
            "type": "CardFatherObject", "GroupText": "GroupTitle",
            "GroupButtons": [f"Groups/Group{i}" for i in range(len(GROUPS))],
            "CreateShowPlantPositon": "ShowSpot",
            "PlantInroduceCard": "Prefabs/UI/Almanac/PlantCard",
            "ZombieInroduceCard": "Prefabs/UI/Almanac/ZombieCard",
            "CardGroup": "CardFatherObject/Cards"}],
         "children": [{"name": "Cards"}]},
        {"name": "Groups", "children": [group_tab(i, n) for i, n in enumerate(GROUPS)]},
        {"name": "Stage", "position": [SPOT[0], SPOT[1] - 0.42], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Almanac/Stage",
             "sortingLayer": "Background", "sortingOrder": 5}]},
        {"name": "ShowSpot", "position": SPOT},
        canvas(),
        copy.deepcopy(kept["Persistent"]),
        {"template": "Prefabs/Services/AudioManager", "name": "AudioManager"},
        {"template": "Prefabs/Services/EffectPool", "name": "EffectPool"},
        copy.deepcopy(kept["MenuMusic"]),
    ]
    return {"name": "Illustrated", "objects": objects}


def main():
    write(A / "Prefabs/UI/Almanac/PlantCard.json", card_template("plant"))
    write(A / "Prefabs/UI/Almanac/ZombieCard.json", card_template("zombie"))
    write(A / "Scenes/Illustrated.json", scene())


if __name__ == "__main__":
    main()
