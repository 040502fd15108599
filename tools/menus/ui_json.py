"""Small builders for canvas objects in scene and template JSON, in the menus' wooden look."""


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def label(name, text, size, r, color="#4a2e14", bold=False, align=1, wrap=True):
    comp = {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align,
            "bold": bold}
    if not wrap:
        comp["wrap"] = False
    return {"name": name, "components": [r, comp]}


def button(name, text, r, extra=None, font=32):
    comps = [r, {"type": "Image", "sprite": "Sprites/UI/ButtonWood"},
             {"type": "Button", "interactable": True}, {"type": "ButtonSound", "buttonType": 1}]
    comps += extra or []
    return {"name": name, "components": comps,
            "children": [label("Text", text, font, stretch(), "#fff4d6", bold=True)]}
