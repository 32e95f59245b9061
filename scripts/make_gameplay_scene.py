#!/usr/bin/env python3
"""Writes the gameplay scene (scenes/PV_GamePlay.json), its materials and the missions test fixtures.

The 21 levels are data in LEVELS below: for each level its objectives in play order. An objective is
a type and a list of entries; each entry is an enemy (spawned from the soldier template at a marker)
or a plain scene object (a checkpoint, a prisoner, crates). The per-level enemy tuning of the game
addresses enemies by their position in objective 0 (and, in level 4, in objective 1), so those
positions must hold enemies; check_tuned_entries() checks that before anything is written.

    scripts/make_gameplay_scene.py            the game's scene, build list and stand-in scenes
    scripts/make_gameplay_scene.py --fixtures the small scenes of tests/missions/fixtures
"""
import argparse
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Entries of objective 0 (and level 4's objective 1) that the enemy tuning table addresses.
TUNED_ENTRIES = {
    0: [0, 1, 2, 5], 1: [3, 5, 6, 7], 2: [0, 1, 2, 3, 4, 5], 3: list(range(14)),
    4: [0, 2, 3, 4, 5, 7, 8, 9, 10, 12], 5: [0, 2, 3, 4], 6: [0, 2, 3, 4], 7: [0, 2, 3, 4], 8: [0, 2, 3, 4],
    9: [0, 1, 2, 3, 4, 5], 10: list(range(12)), 11: [0, 4, 7, 8, 9], 12: [0, 2, 3, 4], 13: [0, 2, 3],
    14: [0, 1, 2], 15: [3, 5], 16: [0, 1, 2, 3, 4, 5], 17: list(range(10)), 18: [0, 4, 7, 9, 10],
    19: [0, 1], 20: [0, 2, 3, 4],
}
LEVEL4_OBJECTIVE1_TUNED = [0, 1, 2, 15, 16]

MISSION_STATEMENTS = [
    "Clear the outpost and free the prisoner.",
    "Reach the depot, bring the pilot back and destroy the tank.",
    "Free the prisoners held in the warehouse.",
    "Break through the checkpoint and rescue the officer.",
    "Hold the yard and escort the engineer through the compound.",
    "Secure the bridge and bring the scout back.",
    "Clear the barracks and rescue the medic.",
    "Take the radio tower and free the operator.",
    "Storm the fuel depot and rescue the driver.",
    "Free the villagers from the camp.",
    "Get to the station and save it.",
    "Find the informant and get him out.",
    "Break the siege of the supply post.",
    "Clear the harbour and free the crew.",
    "Secure the airstrip and rescue the pilot.",
    "Raid the armoury and bring the prisoner home.",
    "Sweep the docks and free the hostages.",
    "Take the command post and free the general.",
    "Hold the crossroads and escort the convoy driver.",
    "Clear the factory and free the workers.",
    "Storm the fortress and end the war.",
]


def enemy(keep=False):
    """An enemy spawned from the soldier template; `keep`: it stays when the objective ends."""
    return {"kind": "enemy", "keep": keep}


def thing(kind, keep=False):
    """A plain scene object of the objective: 'checkpoint', 'prisoner' or 'crate'."""
    return {"kind": kind, "keep": keep}


def objective(type_, entries):
    return {"type": type_, "entries": entries}


def secure(n_enemies, keep_enemies=False):
    """Reach a checkpoint past n enemies (the enemies leave with the objective unless kept)."""
    return objective("Secure", [enemy(keep_enemies) for _ in range(n_enemies)] + [thing("checkpoint")])


def rescue(extra=()):
    """Bring the prisoner, who waits at the checkpoint's end, to the checkpoint."""
    return objective("Rescue", [thing("prisoner"), *extra, thing("checkpoint")])


def kill(n_enemies):
    return objective("Kill", [enemy() for _ in range(n_enemies)])


def first_objective_size(level):
    return max(TUNED_ENTRIES[level]) + 1


def game_levels():
    """The 21 levels of the game."""
    levels = []
    for level in range(21):
        first = secure(first_objective_size(level), keep_enemies=(level == 4))
        if level == 0:
            objs = [first, rescue(), kill(2), secure(0)]
        elif level == 1:
            objs = [first, rescue(), kill(2), kill(1), secure(0)]
        elif level == 2:
            # objective 3 ends by itself 3 s after it begins
            objs = [first, rescue(), kill(2), secure(0)]
        elif level == 4:
            # objective 1 holds 17 entries: enemies at the tuned positions (0, 1, 2, 15, 16), crates between
            entries = [enemy(keep=True) for _ in range(3)] + [thing("crate") for _ in range(12)] + \
                      [enemy(keep=True) for _ in range(2)] + [thing("prisoner"), thing("checkpoint")]
            objs = [first, objective("Rescue", entries), kill(2), secure(0)]
        elif level == 10:
            objs = [first, rescue(), kill(2), secure(0)]
        elif level in (11, 12):
            # objective 2 ends by itself 3 s after it begins
            objs = [first, rescue(), secure(0), rescue()]
        else:
            objs = [first, rescue(), kill(2)]
        levels.append({"objectives": objs, "statement": MISSION_STATEMENTS[level], "camPoints": 3})
    return levels


def fixture_levels():
    """Five small levels for the missions tests (see tests/missions/)."""
    return [
        # 0: secure -> kill three -> rescue (the carry switch, the fade, kills across objectives)
        {"objectives": [secure(1), kill(3), rescue()], "camPoints": 2},
        # 1: secure -> rescue -> kill two that stay: completes through kills and keeps its objects
        {"objectives": [secure(0), rescue(), objective("Kill", [enemy(keep=True), enemy(keep=True)])],
         "camPoints": 2},
        # 2: objective 3 ends by itself 3 s after it begins; objective 4 follows
        {"objectives": [secure(0), rescue(), kill(1), kill(1), secure(0)], "camPoints": 3},
        # 3: the last objective ends on a checkpoint (one camera point)
        {"objectives": [secure(0), rescue()], "camPoints": 1},
        # 4: the next level (an intro without camera points)
        {"objectives": [secure(1), kill(1)], "camPoints": 0},
    ]


def check_tuned_entries(levels):
    for level, data in enumerate(levels):
        if level not in TUNED_ENTRIES:
            continue
        first = data["objectives"][0]["entries"]
        for k in TUNED_ENTRIES[level]:
            assert k < len(first) and first[k]["kind"] == "enemy", f"level {level}: objective 0 entry {k} is no enemy"
        if level == 4:
            second = data["objectives"][1]["entries"]
            for k in LEVEL4_OBJECTIVE1_TUNED:
                assert second[k]["kind"] == "enemy", f"level 4: objective 1 entry {k} is no enemy"


# Scene building ---------------------------------------------------------------------------------

class Scene:
    def __init__(self):
        self.objects = []
        self.templates = []
        self.enemy_ai = "EnemyPatrol"  # the game's enemy AI: the kit's AI plus the patrol
        self.enemy_distance = 30

    def add(self, id_, name=None, parent=None, tag=None, active=True, pos=None, rot=None, scale=None,
            components=(), layer=None, template=False):
        o = {"id": id_, "name": name or id_}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if parent:
            o["parent"] = parent
        t = {}
        if pos is not None:
            t["position"] = [round(v, 3) for v in pos]
        if rot is not None:
            t["rotation"] = rot
        if scale is not None:
            t["scale"] = scale
        if t:
            o["transform"] = t
        if components:
            o["components"] = list(components)
        (self.templates if template else self.objects).append(o)
        return id_

    def json(self):
        return {"objects": self.objects, "templates": self.templates}


def comp(type_, fields=None, id_=None, enabled=None):
    c = {"type": type_}
    if id_:
        c["id"] = id_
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


def button(scene, id_, label, parent, target, operation, pos, active=True, size=(200, 70)):
    scene.add(id_, label, parent, active=active, components=[
        rect(pos, size), comp("Image", {"color": [0.15, 0.35, 0.6, 0.9]}),
        comp("Button", {"onClick": [{"component": ref(target), "operation": operation}]})])
    scene.add(id_ + "Label", label + " Label", id_, components=[full_screen(), comp("Text", {"text": label, "fontSize": 24, "color": [1, 1, 1, 1]})])
    return id_


def mesh(primitive, material):
    return [comp("MeshFilter", {"sharedMesh": f"primitive:{primitive}"}), comp("MeshRenderer", {"sharedMaterial": material})]


class Materials:
    def __init__(self, folder):
        self.folder = folder  # relative to the data folder
        self.files = {}

    def add(self, name, color, texture=None, scale=None):
        """A material of a colour; with a texture (a picture of scripts/make_textures.py), tinted by
        the colour and repeated `scale` times across the mesh."""
        path = f"{self.folder}/{name}.json"
        self.files[path] = {"shader": "Standard", "color": color}
        if texture:
            self.files[path].update({"mainTexture": f"assets/textures/{texture}.png", "mainTextureScale": scale})
        return path


def build(levels, with_geometry, level_order=None, enemy_ai="EnemyPatrol", enemy_distance=30):
    """The scene and its material files. Fixtures pass the kit's own AI and keep enemies out of sight."""
    s = Scene()
    s.enemy_ai, s.enemy_distance = enemy_ai, enemy_distance
    mats = Materials("scenes/materials")
    # The boundary walls are 240 m long and 4 m high: a brick picture every 2 m; the ground 240 m
    # square: a speckle picture every 4 m. Each look tints the same picture. The test fixtures,
    # drawn by nobody, have no pictures (their data folder has none).
    bricks, earth, planks = ("bricks", [120, 2]), ("ground", [60, 60]), ("planks", [1, 1])
    # Sounds of scripts/make_sounds.py, likewise only in the game's own scene.
    dialog_sounds = {"buttonSound": "assets/sounds/button_click.ogg", "lvlComplete": "assets/sounds/level_complete.ogg",
                     "lvlFail": "assets/sounds/level_fail.ogg"}
    if not with_geometry:
        bricks = earth = planks = (None, None)
        dialog_sounds = {}
    wall = mats.add("Wall", [0.55, 0.52, 0.48, 1], *bricks)
    ground = mats.add("Ground", [0.35, 0.42, 0.3, 1], *earth)
    wall_looks = [mats.add(f"WallLook{i}", c, *bricks) for i, c in enumerate(
        [[0.6, 0.5, 0.4, 1], [0.45, 0.45, 0.5, 1], [0.7, 0.65, 0.55, 1], [0.4, 0.35, 0.3, 1],
         [0.5, 0.55, 0.45, 1], [0.3, 0.3, 0.35, 1]], 1)]
    ground_looks = [mats.add(f"GroundLook{i}", c, *earth) for i, c in enumerate(
        [[0.5, 0.45, 0.3, 1], [0.3, 0.35, 0.3, 1], [0.6, 0.55, 0.4, 1], [0.25, 0.3, 0.2, 1],
         [0.45, 0.5, 0.35, 1], [0.2, 0.22, 0.25, 1]], 1)]
    soldier_mat = mats.add("Soldier", [0.3, 0.35, 0.25, 1])
    enemy_mat = mats.add("Enemy", [0.55, 0.2, 0.15, 1])
    marker_mat = mats.add("Checkpoint", [0.95, 0.8, 0.1, 0.6])
    prisoner_mat = mats.add("Prisoner", [0.9, 0.6, 0.3, 1])
    crate_mat = mats.add("Crate", [0.5, 0.35, 0.2, 1], *planks)

    def geometry(primitive, material):
        return mesh(primitive, material) if with_geometry else []

    # World -------------------------------------------------------------------------------------
    s.add("sun", "Directional Light", rot=[50, -30, 0], components=[comp("Light", {"type": "Directional", "intensity": 1}, "sunLight")])
    s.add("ground", "Ground", pos=[0, -0.5, 0], scale=[240, 1, 240],
          components=geometry("Cube", ground) + [comp("BoxCollider", {"size": [1, 1, 1]})])
    for i, (x, z, sx, sz) in enumerate([(0, 120, 240, 2), (0, -120, 240, 2), (120, 0, 2, 240), (-120, 0, 2, 240)]):
        s.add(f"wall{i}", f"Wall {i}", pos=[x, 2, z], scale=[sx, 4, sz],
              components=geometry("Cube", wall) + [comp("BoxCollider", {"size": [1, 1, 1]})])

    # Player --------------------------------------------------------------------------------------
    s.add("player", "Player", tag="Player", pos=[0, 0, 0], components=[
        comp("CharacterController", {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}),
        comp("CharacterHealth", {"health": 500, "maxHealth": 500}),
        comp("CharacterMotor", {"weapons": [ref("rifle"), ref("pistol")], "currentWeapon": 1}),
        comp("PlayerController"),
        comp("Animator", {"parameters": [{"name": "Carry", "type": "Bool"}]}),
        comp("MiniMapMarker", {"color": [0.2, 0.6, 1, 1]}),
    ] + geometry("Capsule", soldier_mat))
    s.add("rifle", "Rifle", "player", pos=[0.3, 1.3, 0.4], components=[comp("Weapon", {"damage": 30, "fireInterval": 0.15, "range": 80})])
    s.add("pistol", "Pistol", "player", pos=[0.3, 1.3, 0.4], components=[comp("Weapon", {"damage": 20, "fireInterval": 0.4, "range": 50})])

    # Cameras ----------------------------------------------------------------------------------
    s.add("camera", "Main Camera", tag="MainCamera", pos=[0, 6, -10], rot=[20, 0, 0], components=[
        comp("Camera", {"cullingMask": -1}, "mainCam"), comp("AudioSource"),
        comp("GameDialogs_KX7", {
            "successPanel": ref("success"), "failedPanel": ref("failed"), "pausedPanel": ref("paused"),
            "RateUsPanel": ref("rate"), "GameControls": ref("controls"), "PauseBtn": ref("pause"),
            "mobileControls": ref("mobileCanvas"), "MH": ref("mh"), **dialog_sounds}),
        comp("SmoothFollow", {"target": ref("player"), "distance": 6, "height": 3, "offset": [0, 1.5, 0]})])
    s.add("introcam", "Opening Camera", pos=[0, 20, -30], components=[
        comp("Camera", {"depth": 1}), comp("SmoothFollow", {"distance": 12, "height": 8})])
    s.add("camcontrol", "CamControl", tag="camcontrol", components=[comp("camcontroller", {
        "Maincam": ref("camera"), "introcam": ref("introcam"), "campoint": ref("campoint2"),
        "camposition": [ref(f"campoint{i}") for i in range(3)]})])
    for i in range(3):
        s.add(f"campoint{i}", f"CamPoint {i}", pos=[-30 + 30 * i, 2, 30])
    s.add("dummycam", "DummyCamera", components=[comp("Camera", {"depth": -1})])

    # UI ---------------------------------------------------------------------------------------
    s.add("canvas", "Canvas", components=[comp("Canvas"), full_screen()])
    s.add("statement", "MissionStatement", "canvas", components=[rect((0, -60), (900, 60), (0.5, 1)), comp("Text", {"fontSize": 28, "color": [1, 1, 1, 1]}, "statementText")])
    s.add("controls", "GameControls", "canvas", components=[full_screen()])
    button(s, "pause", "Pause", "controls", "manager", "OnTapPause", (-80, -60), size=(120, 60))
    s.objects[-2]["components"][0]["fields"].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
    s.add("mobile", "MobileControls", "canvas", components=[comp("Canvas", id_="mobileCanvas"), full_screen()])
    s.add("highlight", "HighlightPanel", "canvas", active=False, components=[rect((0, 120), (900, 120)), comp("Image", {"color": [0, 0, 0, 0.6]})])
    s.add("highlightText", "HighlightText", "highlight", components=[full_screen(), comp("Text", {"fontSize": 30, "color": [1, 0.9, 0.3, 1]}, "highlightLabel")])
    button(s, "play", "Play", "canvas", "manager", "StartGame", (0, -200), size=(260, 90))
    s.add("fade", "Fade", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0, 0], "raycastTarget": False}, "fadeImage")])
    # result and pause panels
    s.add("success", "SuccessPanel", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0, 0.7]})])
    s.add("praise", "OnSuccesTxt", "success", components=[rect((0, 120), (800, 80)), comp("Text", {"fontSize": 40, "color": [1, 1, 1, 1]}, "praiseText")])
    button(s, "continue", "Next", "success", "manager", "OnTapNext", (220, -120))
    button(s, "replay", "Replay", "success", "manager", "OnTapRestartAfterSuccess", (0, -120))
    button(s, "successHome", "Home", "success", "manager", "OnTapMain", (-220, -120))
    s.add("failed", "FailedPanel", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0.3, 0, 0, 0.7]})])
    button(s, "failRestart", "Restart", "failed", "manager", "RestartOnFail", (110, -120))
    button(s, "failHome", "Home", "failed", "manager", "OnTapMain", (-110, -120))
    s.add("paused", "PausedPanel", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0, 0.7]})])
    button(s, "resume", "Resume", "paused", "manager", "OnTapResume", (0, 60))
    button(s, "pauseRestart", "Restart", "paused", "manager", "OnTapRestart", (0, -40))
    button(s, "pauseHome", "Home", "paused", "manager", "OnTapMain", (0, -140))
    s.add("rate", "RateUsPanel", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0.2, 0.8]})])
    button(s, "rateYes", "Rate", "rate", "manager", "OnRated", (110, -80))
    button(s, "rateLater", "Later", "rate", "manager", "OnLater", (-110, -80))
    s.add("loading", "LoadingGameplay", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0, 1]})])
    s.add("cadd", "CAdd", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0.1, 0.1, 0.1, 0.9]})])
    button(s, "caddClose", "Close", "cadd", "manager", "closeCAdds", (0, -200))
    s.add("tutorial", "Tutorial", "canvas", active=False, components=[full_screen(), comp("Image", {"color": [0, 0, 0, 0.5]})])
    for i in (1, 2):
        s.add(f"native{i}", f"NativePanel{i}", "canvas", active=False, components=[rect((0, 260 - 520 * (i - 1)), (600, 140)), comp("Image", {"color": [0.9, 0.9, 0.9, 1]})])

    s.add("ui", "GameManager", tag="UI", components=[comp("GameManager_KX7", {
        "PlayButton": ref("play"), "LoadingGameplay": ref("loading"), "CAdd": ref("cadd"), "Missionhandler": ref("mh"),
        "GameControls": ref("controls"), "player": ref("player"), "MobileControls": ref("mobileCanvas"),
        "OnSuccesTxt": ref("praiseText"), "native": [ref("native1"), ref("native2")], "Tutorial": ref("tutorial"),
        "ContinueBtn": ref("continue")}, "manager")])

    # Levels -------------------------------------------------------------------------------------
    level_data, intros, enemy_groups = [], [], []
    for level, data in enumerate(levels):
        root = s.add(f"level{level}", f"Level {level}")
        intros.append(add_intro(s, level, root, data["camPoints"]))
        enemy_groups.append(add_enemy_group(s, level, root, geometry("Capsule", enemy_mat)))
        objectives = []
        for index, obj in enumerate(data["objectives"]):
            objectives.append(add_objective(s, level, index, obj, root, geometry, marker_mat, prisoner_mat, crate_mat))
        level_data.append({"Name": f"Level {level + 1}", "All": objectives})

    add_enemy_template(s, geometry("Capsule", enemy_mat))

    order = level_order or list(range(len(levels)))
    s.add("mh", "Missionhandler", components=[
        comp("MissionController", {
            "MH": ref("handler"), "EnemyinLevels": [ref(g) for g in enemy_groups], "IntroLevels": [ref(i) for i in intros],
            "Player": ref("player"), "Levels": [d.get("statement", f"Level {n}: reach every checkpoint.") for n, d in enumerate(levels)],
            "missionstatement": ref("statementText"), "DummyCamera": ref("dummycam")}),
        comp("ObjectiveHandler", {
            "AllObjectives": level_data, "toFade": ref("fadeImage"), "lastcheckpointtext": ref("highlightLabel"),
            "LevelsOrder": order, "WallMAtOriganal": wall, "GroundMAtOriganal": ground,
            **{f"WallMatChnageLevel{i}": wall_looks[i - 1] for i in range(1, 7)},
            **{f"GroundMatChnageLevel{i}": ground_looks[i - 1] for i in range(1, 7)},
            "directionlight": ref("sunLight")}, "handler"),
    ])
    return s.json(), mats.files


def spot(s, objective, entry, count):
    """Where entry k of an objective stands: objectives lie further out, entries spread on an arc."""
    radius = s.enemy_distance + 12 * objective
    angle = math.radians(-60 + 120 * (entry + 0.5) / max(count, 1))
    return [radius * math.sin(angle), 0, radius * math.cos(angle)]


def add_intro(s, level, parent, points):
    intro = s.add(f"intro{level}", f"Intro {level}", parent, active=False, components=[comp("LevelIntro", {
        "MainCam": ref("mainCam"), "Before": -1, "After": -1, "Cam": ref(f"intro{level}Cam"),
        "CamDummies": [{"CamDummy": ref(f"intro{level}Point{i}"), "delay": 1.5} for i in range(points)],
        "DontRotate": False})])
    s.add(f"intro{level}Cam", f"Intro Camera {level}", intro, active=False, pos=[0, 15, -25],
          components=[comp("Camera", {"depth": 2}), comp("SmoothFollow", {"distance": 15, "height": 10})])
    for i in range(points):
        s.add(f"intro{level}Point{i}", f"Intro Point {level}.{i}", intro, active=False, pos=[-20 + 20 * i, 1, 35])
    return intro


def add_enemy_group(s, level, parent, body):
    """The level's pre-placed guards: switched on when play begins."""
    group = s.add(f"enemies{level}", f"Enemies {level}", parent, active=False)
    add_soldier(s, f"guard{level}", f"Guard {level}", group, body, pos=[0, 0, 90])
    return group


def add_soldier(s, id_, name, parent, body, pos=None, template=False):
    """An enemy soldier with the kit's enemy AI (and the game's patrol) and a gun in hand."""
    s.add(id_, name, parent, tag="enemy", pos=pos, rot=[0, 180, 0] if pos else None, template=template, components=[
        comp("CapsuleCollider", {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}),
        comp("CharacterHealth", {"health": 100, "maxHealth": 100}),
        comp("CharacterMotor", {"weapons": [ref(id_ + "Gun")], "currentWeapon": 1, "moveSpeed": 3}),
        comp(s.enemy_ai), comp("MiniMapMarker", {"color": [1, 0.2, 0.2, 1]})] + body)
    s.add(id_ + "Gun", "Gun", id_, template=template, pos=[0.3, 1.3, 0.4],
          components=[comp("Weapon", {"damage": 8, "fireInterval": 0.8, "range": 40, "spread": 4})])


def add_enemy_template(s, body):
    add_soldier(s, "soldier", "Enemy Soldier", None, body, template=True)


def add_objective(s, level, index, obj, parent, geometry, marker_mat, prisoner_mat, crate_mat):
    entries = []
    count = len(obj["entries"])
    for k, e in enumerate(obj["entries"]):
        where = spot(s, index, k, count)
        oid = f"l{level}o{index}e{k}"
        if e["kind"] == "enemy":
            s.add(oid, f"Spawn {level}.{index}.{k}", parent, pos=where, rot=[0, 180, 0])
            entries.append({"DisableOnNext": not e["keep"], "Prefab": ref("soldier"), "AObject": ref(oid)})
            continue
        if e["kind"] == "checkpoint":
            where = [0, 0, 18 + 12 * index]
            s.add(oid, f"CheckPoint {level}.{index}", parent, active=False, pos=where, scale=[3, 0.2, 3], components=[
                comp("BoxCollider", {"size": [1, 1, 1]}), comp("CheckPoint")] + geometry("Cube", marker_mat))
        elif e["kind"] == "prisoner":
            s.add(oid, f"Prisoner {level}.{index}", parent, active=False, pos=[2, 0, 18 + 12 * index],
                  components=geometry("Capsule", prisoner_mat))
        else:
            s.add(oid, f"Crate {level}.{index}.{k}", parent, active=False, pos=where, scale=[1.5, 1.5, 1.5],
                  components=[comp("BoxCollider", {"size": [1, 1, 1]})] + geometry("Cube", crate_mat))
        entries.append({"DisableOnNext": not e["keep"], "Prefab": None, "AObject": ref(oid)})
    return {"type": obj["type"], "AsociatedObjects": entries}


def stand_in(name, text, next_scene):
    """A stand-in scene for the consent/splash and main-menu slots of the build list."""
    s = Scene()
    s.add("canvas", "Canvas", components=[comp("Canvas"), full_screen()])
    s.add("title", name, "canvas", components=[rect((0, 100), (900, 80)), comp("Text", {"text": text, "fontSize": 36, "color": [1, 1, 1, 1]})])
    return s.json()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fixtures", action="store_true", help="write the missions test fixtures instead")
    args = parser.parse_args()
    if args.fixtures:
        folder = os.path.join(ROOT, "tests/missions/fixtures")
        small = {"with_geometry": False, "enemy_ai": "EnemyAI", "enemy_distance": 80}
        scene, materials = build(fixture_levels(), **small)
        write(os.path.join(folder, "scenes/PV_GamePlay.json"), scene)
        reordered, _ = build(fixture_levels(), level_order=[2, 0, 1, 3, 4], **small)
        write(os.path.join(folder, "scenes/PV_GamePlay_Reordered.json"), reordered)
        write(os.path.join(folder, "scenes/build.json"), {"scenes": ["Splash", "Menu", "PV_GamePlay"]})
        write(os.path.join(folder, "scenes/Splash.json"), {"objects": [{"id": "splash", "name": "Splash"}]})
        write(os.path.join(folder, "scenes/Menu.json"), {"objects": [{"id": "menu", "name": "Menu"}]})
    else:
        folder = ROOT
        check_tuned_entries(game_levels())
        scene, materials = build(game_levels(), with_geometry=True)
        write(os.path.join(folder, "scenes/PV_GamePlay.json"), scene)
        write(os.path.join(folder, "scenes/build.json"), {"scenes": ["PV_Splash", "PV_MainMenu", "PV_GamePlay"]})
        write(os.path.join(folder, "scenes/PV_Splash.json"), stand_in("Splash", "Loading...", 1))
        write(os.path.join(folder, "scenes/PV_MainMenu.json"), stand_in("MainMenu", "Main menu", 2))
    for path, material in materials.items():
        write(os.path.join(folder, path), material)


if __name__ == "__main__":
    main()
