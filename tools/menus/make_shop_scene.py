"""Writes assets/Scenes/Shop.json: the truck with its pages of goods, the shopkeeper with his
speech bubble, the coin counter and the way back to the main menu."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui_json import button, rect  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

START_COINS = 1000  # what a new player finds in the purse
GREETING = "欢迎光临萤川小店！\n看中什么点一下，我给你介绍介绍"

# name, sprite, price, the shopkeeper's description; four to a page
GOODS = [
    [("SeedBag", 100, "向日葵种子袋：一袋能种满一整个夏天。\n100 金币，再点一下就是你的"),
     ("WateringCan", 150, "洒水壶：浇花刚刚好，浇僵尸没用，我试过。\n150 金币"),
     ("Fertilizer", 200, "有机肥料：闻着不香，花长得香。\n200 金币"),
     ("FreeFlower", 0, "免费小花：不要钱！再点一下就送你")],
    [("NutCookies", 80, "坚果饼干：坚果墙同款口感，小心门牙。\n80 金币"),
     ("Lantern", 300, "萤火灯笼：夜里种蘑菇不摸黑。\n300 金币"),
     ("Scarecrow", 500, "稻草人：吓不跑僵尸，但能吓跑乌鸦。\n500 金币"),
     ("MowerOil", 250, "割草机机油：让割草机跑得比僵尸还快。\n250 金币")],
    [("Snowman", 400, "雪人摆件：雪地带回来的纪念品，放家里不会化。\n400 金币"),
     ("SunJar", 600, "阳光罐头：晴天装的，阴天打开闻一闻。\n600 金币"),
     ("MysteryBox", 888, "神秘妙妙工具：干什么用的？买了再告诉你。\n888 金币"),
     ("Trophy", 9999, "金奖杯：留给把每一关都打通的你。\n9999 金币，童叟无欺")],
]
SLOTS = [(-1.15, 0.2), (1.1, 0.2), (-1.15, -1.0), (1.1, -1.0)]  # on the truck's two shelves
TRUCK = (1.3, -0.55)


def sprite(key, size, layer="Default", order=0, **extra):
    c = {"type": "SpriteRenderer", "sprite": key, "size": list(size), "sortingLayer": layer,
         "sortingOrder": order}
    c.update(extra)
    return c


def text(t, size, box, color, layer="Default", order=0, bold=True):
    return {"type": "TextRenderer", "text": t, "fontSize": size, "boxSize": list(box),
            "color": color, "sortingLayer": layer, "sortingOrder": order, "bold": bold}


def item(page, i, name, cost, words):
    x, y = SLOTS[i]
    path = f"Truck/Pages/Page{page}/{name}"
    return {
        "name": name, "position": [x - TRUCK[0] - 0.2, y - TRUCK[1]],
        "components": [sprite(f"Sprites/Shop/Goods/{name}", (1.05, 1.05), order=4),
                       {"type": "BoxCollider", "size": [1.0, 1.0]},
                       {"type": "Commodity", "Cost": cost, "CostText": path + "/Tag/Cost",
                        "myString": words, "commodityManager": "Shop"}],
        "children": [{"name": "Tag", "position": [0.95, -0.3],
                      "components": [sprite("Sprites/Shop/PriceTag", (0.9, 0.36), order=5)],
                      "children": [{"name": "Cost", "position": [0.06, 0],
                                    "components": [text("", 0.22, (0.8, 0.34), "#6b3a08",
                                                        order=6)]}]}],
    }


def arrow(name, x, forward, caption):
    return {
        "name": name, "position": [x, -2.5],
        "components": [sprite("Sprites/Shop/Arrow", (1.3, 0.8), order=3, flipX=not forward),
                       {"type": "BoxCollider", "size": [1.3, 0.8]},
                       {"type": "CarButton", "Type": forward, "commodityManager": "Shop"}],
        "children": [{"name": "Caption", "position": [0.08 if not forward else -0.08, 0.0],
                      "components": [text(caption, 0.2, (1.0, 0.3), "#fff4d6", order=4)]}],
    }


pages = [{"name": f"Page{p}", "children": [item(p, i, *g) for i, g in enumerate(goods)]}
         for p, goods in enumerate(GOODS)]

objects = [
    {"name": "Main Camera", "components": [{"type": "Camera", "orthographicSize": 3,
                                            "background": "#ffc98a"}]},
    {"name": "Background",
     "components": [sprite("Sprites/Shop/Background", (10.67, 6), "Background")],
     "children": [{"name": "Backdrop", "scale": [1.8, 1.8],
                   "components": [sprite("Sprites/Shop/Background", (10.67, 6), "Background",
                                         -10, materialColor="#b8b8b8")]}]},
    {"name": "Truck", "position": list(TRUCK),
     "components": [sprite("Sprites/Shop/Truck", (7.2, 4.2), order=1),
                    {"type": "Animator", "controller": "Animations/Shop/Truck"}],
     "children": [
         {"name": "Sign", "position": [0.7, 2.4],
          "components": [sprite("Sprites/UI/ButtonPlank", (2.2, 0.62), order=2)],
          "children": [{"name": "Text", "components": [text("萤川小店", 0.36, (2.0, 0.5),
                                                              "#fff4d6", order=3)]}]},
         {"name": "Pages", "children": pages},
         {"name": "Shutter", "position": [-1.0, 1.48], "scale": [1, 0],
          "components": [sprite("Sprites/Shop/TruckShutter", (4.4, 2.56), order=8,
                                pivot=[0.5, 1])]},
     ]},
    arrow("Previous", 0.35, False, "上一页"),
    arrow("Next", 2.25, True, "下一页"),
    {"name": "Shopkeeper", "position": [-3.75, -0.75],
     "components": [sprite("Sprites/Shop/Shopkeeper", (2.4, 3.6), order=2),
                    {"type": "BoxCollider", "size": [2.0, 3.3]},
                    {"type": "Animator", "controller": "Animations/Shop/Shopkeeper"},
                    {"type": "DialogButton", "dialogManager": "Dialog"},
                    {"type": "ShopAgent", "animator": "Shopkeeper"}],
     "children": [{"name": "Arm", "position": [0.62, 0.02], "rotation": -160,
                   "components": [sprite("Sprites/Shop/ShopkeeperArm", (0.8, 1.4), order=3,
                                         pivot=[0.5, 0.07])]}]},
    {"name": "Bubble", "position": [-1.55, 1.95],
     "components": [sprite("Sprites/Shop/SpeechBubble", (4.6, 2.0), "UI", 1)],
     "children": [{"name": "Text", "position": [0, 0.17],
                   "components": [text("", 0.2, (4.1, 1.4), "#4a2e14", "UI", 2)]}]},
    {"name": "Dialog", "components": [{"type": "DialogManager", "DialogSpeech": "Bubble",
                                       "DialongText": "Bubble/Text", "greeting": GREETING}]},
    {"name": "Coins", "position": [4.2, 2.55],
     "components": [sprite("Sprites/Shop/CoinBoard", (1.9, 0.64), "UI", 1),
                    {"type": "MoneyManager", "Money": START_COINS, "MoneyText": "Coins/Count",
                     "persistent": True}],
     "children": [{"name": "Coin", "position": [-0.62, 0],
                   "components": [sprite("Sprites/Sun/GoldCoin", (0.5, 0.5), "UI", 2)]},
                  {"name": "Count", "position": [0.22, -0.01],
                   "components": [text("", 0.32, (1.3, 0.5), "#ffe9a8", "UI", 2)]}]},
    {"name": "Shop", "components": [{"type": "CommodityManager",
                                     "Pages": [f"Truck/Pages/Page{p}" for p in range(len(GOODS))],
                                     "CarButtons": ["Previous", "Next"],
                                     "dialogManager": "Dialog", "moneyManager": "Coins",
                                     "卡车动画": "Truck"}]},
    {"name": "Canvas",
     "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "screenMatch": 1,
                     "sortingLayer": "UI", "sortingOrder": 10}],
     "children": [button("Back", "返回", rect((0, 1), (0, 1), (0, 1), (30, -30), (200, 86)),
                         [{"type": "SceneSwitcher", "sceneName": "Login"}])]},
    {"template": "Prefabs/Services/AudioManager", "name": "AudioManager"},
    {"name": "MenuMusic",
     "components": [{"type": "BGMusicControl"},
                    {"type": "ManagedAudioSource", "clip": "Sounds/Background/Music_ChooseGame",
                     "playOnAwake": True, "loop": True, "isSceneMusic": True}]},
]

with open(os.path.join(ROOT, "assets/Scenes/Shop.json"), "w") as f:
    f.write(json.dumps({"objects": objects}, ensure_ascii=False, indent=1) + "\n")
