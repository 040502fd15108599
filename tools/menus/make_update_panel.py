"""Writes the main menu's update-check panel into assets/Scenes/Login.json (Canvas/UpdateCheck)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui_json import button, label, rect, stretch  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

P = "Canvas/UpdateCheck/Panel"
box = {
    "name": "Box",
    "components": [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (960, 560)),
                   {"type": "Panel", "modal": True, "sprite": "Sprites/UI/PanelWood"}],
    "children": [
        label("Header", "检查更新", 44, rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (800, 70)),
              bold=True),
        label("Text", "", 34, rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 30), (820, 240)),
              "#5a3418"),
        button("Cancel", "关闭", rect((0.5, 0), (0.5, 0), (0.5, 0), (-290, 44), (250, 86))),
        button("Reload", "重试", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 44), (250, 86))),
        button("Update", "前往更新", rect((0.5, 0), (0.5, 0), (0.5, 0), (290, 44), (250, 86))),
    ],
}
panel = {
    "name": "UpdateCheck",
    "components": [stretch(),
                   {"type": "SelfUpdata", "updatePanel": P, "updateText": P + "/Box/Text",
                    "cancelButton": P + "/Box/Cancel", "reloadButton": P + "/Box/Reload",
                    "更新": P + "/Box/Update"}],
    "children": [{"name": "Panel",
                  "components": [stretch(), {"type": "GaussianBlurEffect", "color": "#1a120873",
                                               "blurSize": 6}],
                  "children": [box]}],
}
path = os.path.join(ROOT, "assets/Scenes/Login.json")
with open(path) as f:
    scene = json.load(f)
canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
kids = [c for c in canvas["children"] if c.get("name") != "UpdateCheck"]
canvas["children"] = kids + [panel]
with open(path, "w") as f:
    f.write(json.dumps(scene, ensure_ascii=False, indent=1) + "\n")
