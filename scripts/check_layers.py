#!/usr/bin/env python3
"""Fails when a file includes a header of a layer above its own (docs/architecture.md).

Each folder may include its own headers and those of the layers listed for it. The most specific
folder wins (core/state before core). Prints one line per offending include and exits 1.
Usage: check_layers.py REPO_ROOT
"""
import os
import re
import sys

ENGINE = ["platform/engine"]
PLATFORM = ["platform/engine", "platform/ui", "platform/tween", "platform/kit",
            "platform/scripting", "platform/services", "platform/crypto"]

# folder -> the folders it may include besides itself. Keep in step with docs/architecture.md.
ALLOWED = {
    "platform/engine": [],
    "platform/crypto": [],
    "platform/ui": ENGINE,
    "platform/tween": ["platform/ui"] + ENGINE,
    "platform/kit": ["platform/ui"] + ENGINE,
    "platform/scripting": ENGINE,
    "platform/services": ENGINE,
    "core/state": ENGINE,
    "core/camera": ["core/state"] + ENGINE,
    "missions": ["core/camera", "core/state", "platform/kit", "platform/ui"] + ENGINE,
    "ads": ["core/state", "platform/services", "platform/ui", "platform/tween", "platform/crypto"] + ENGINE,
    "core": ["missions", "ads", "core/camera", "core/state", "platform/kit", "platform/ui"] + ENGINE,
    "combat": ["core", "missions", "ads", "core/camera", "core/state", "platform/kit", "platform/ui"] + ENGINE,
    "graphs": ["platform/scripting"] + ENGINE,
    "frontend": ["ads", "core/state", "platform/ui", "platform/tween", "platform/services"] + ENGINE,
    "app/scenario": PLATFORM,
    "app": None,    # the program wires everything together
    "tests": None,
    "bench": None,
}

# Private headers: only files of the folder that holds the detail/ folder may include them.
PRIVATE = re.compile(r"^(platform/engine(?:/[a-z]+)?)/detail/")

# Public headers that may include a private one: none. A header outside detail/ that needs a type
# from detail/ takes it as a forward declaration or the type moves out of detail/.
PUBLIC_HEADERS_WITH_DETAIL = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    best = None
    for folder in ALLOWED:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check_file(root, rel):
    layer = layer_of(rel)
    if layer is None:
        return []
    allowed = ALLOWED[layer]
    problems = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            private = PRIVATE.match(header)
            if private and layer != "tests":
                owner = private.group(1)
                if not rel.startswith(owner + "/"):
                    problems.append(f"{rel}:{number}: includes {header}, private to {owner}")
                elif rel.endswith(".h") and "/detail/" not in rel and rel not in PUBLIC_HEADERS_WITH_DETAIL:
                    problems.append(f"{rel}:{number}: a public header includes the private {header}")
                continue
            if allowed is None:
                continue
            target = layer_of(header)
            if target is None or target == layer or target in allowed:
                continue
            problems.append(f"{rel}:{number}: {layer} may not include {header} ({target} is not beneath it)")
    return problems


def self_test():
    """Builds a small tree with two back-edges and one allowed include; both back-edges must be found."""
    import tempfile
    files = {
        "platform/ui/Button.cpp": '#include "missions/Level.h"\n',
        "missions/ObjectiveHandler.cpp": '#include "core/GameManager_KX7.h"\n#include "core/state/PlayHooks.h"\n',
        "core/state/GlobalScripts.h": '#include "platform/engine/detail/CopyMap.h"\n',
        "core/GameManager_KX7.cpp": '#include "missions/ObjectiveHandler.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        problems = check_tree(root)
    expected = ["platform/ui/Button.cpp:1", "missions/ObjectiveHandler.cpp:1", "core/state/GlobalScripts.h:1"]
    found = [p.split(": ")[0] for p in problems]
    if sorted(found) != sorted(expected):
        print("self-test failed: expected", expected, "found", problems)
        return 1
    print("self-test: the back-edges were refused")
    return 0


def check_tree(root):
    problems = []
    for folder in ALLOWED:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(dirpath, name), root)
                    if layer_of(rel) == folder:
                        problems.extend(check_file(root, rel))
    return sorted(set(problems))


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers of docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
