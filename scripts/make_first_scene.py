#!/usr/bin/env python3
"""Writes the first scene (build index 0, scenes/PV_Splash.json): the scene's ad facade, the consent canvas with its two
consent pictures, the splash picture with the loading texts, the privacy text, the configuration
client's driver (GameId before Quillanlocal), the icon prefetcher named "LoadAdIcon" and the push
listener on an object that survives scene loads.

    scripts/make_first_scene.py

The screen is 1280 x 720 UI points. The consent pictures are 512 x 512 pixels (scripts/make_ad_assets.py)
shown at 560 x 560; the confirm button lies over the picture's "CONTINUE" box.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_ID = "pvgame/"
PANEL = 560
SCALE = PANEL / 512
# The "CONTINUE" box of the pictures: x 136..376, y 420..480 from the top.
CONTINUE_POS = (0, round((256 - 450) * SCALE))
CONTINUE_SIZE = (round(240 * SCALE), round(60 * SCALE))


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(id_):
    return {"ref": id_}


def rect(pos=(0, 0), size=(160, 60), anchor=(0.5, 0.5)):
    return comp("RectTransform", {"anchoredPosition": list(pos), "sizeDelta": list(size),
                                  "anchorMin": list(anchor), "anchorMax": list(anchor)})


def full_screen():
    return comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})


def obj(id_, name, parent=None, active=True, components=()):
    o = {"id": id_, "name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    o["components"] = list(components)
    return o


def click(operation):
    return comp("Button", {"onClick": [{"component": ref("consent"), "operation": operation}]})


def consent_panel(id_, name, toggle):
    """A consent picture; a tap on it toggles the box, the confirm button sits over its CONTINUE box.
    Hidden until the controller shows it; the picture's image stays off until its file is loaded."""
    return [
        obj(id_, name, "canvas", active=False, components=[
            rect((-300, 0), (PANEL, PANEL)), comp("Image", enabled=False), click(toggle)]),
        obj(id_ + "Ok", name + " Confirm", id_, components=[rect(CONTINUE_POS, CONTINUE_SIZE), click("On_consentokbutton")]),
        obj(id_ + "Privacy", name + " Privacy Text", id_, components=[
            rect((610, 0), (560, PANEL)), comp("Text", {"fontSize": 16, "color": [1, 1, 1, 1]})]),
    ]


def scene():
    # The facade comes first: its start initialises the ad service and hides any banner, which
    # must happen before the consent screen asks for the splash banner.
    objects = [
        obj("ads", "HalvardAds", components=[comp("HalvardAds", {"userConsent": False})]),
        obj("adconfig", "AdConfig", components=[
            comp("GameId", {"gameid": GAME_ID}),
            comp("Quillanlocal", {"scenetime": 10.0, "loadingText": ref("loadingWords")})]),
        obj("loadAdIcon", "LoadAdIcon", components=[comp("LoadAdIcon")]),
        obj("push", "PushService", components=[comp("SurviveSceneLoads"), comp("PushServiceInitial")]),
        obj("canvas", "Canvas", components=[
            comp("Canvas"), full_screen(),
            {"type": "AdsConsentFirstController", "id": "consent", "fields": {
                "consentad_untickpanel": ref("untick"), "consenttad_tickpanel": ref("tick"), "UserSplash": ref("splash")}},
            comp("Privacy_PolicyUIText", {"privacyUI": [ref("untickPrivacy"), ref("tickPrivacy")]})]),
        obj("splash", "UserSplash", "canvas", components=[full_screen(), comp("Image", enabled=False)]),
        obj("loadingWords", "Loading Words", "splash", components=[
            rect((0, 40), (900, 40), anchor=(0.5, 0)), comp("Text", {"fontSize": 24, "color": [1, 1, 1, 1]})]),
    ]
    objects += consent_panel("untick", "Consent Unticked", "On_tickbutton")
    objects += consent_panel("tick", "Consent Ticked", "On_Untickbutton")
    return {"objects": objects}


def main():
    path = os.path.join(ROOT, "scenes", "PV_Splash.json")
    with open(path, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
