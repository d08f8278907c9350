#!/usr/bin/env python3
"""The layer check on small made-up trees: a tree that keeps to the stack passes, and each way of
leaving it (a room above, a room beside, a layer above, a circle, a room with no place) fails with
a line that names the include."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

# A small house that keeps to the stack: each file includes only its own room or one below.
CLEAN = {
    "platform/graphics.h": "",
    "framework/engine.h": '#include "platform/graphics.h"\n',
    "interface/widgets/slider.h": '#include "framework/engine.h"\n',
    "interface/menu/menu_playfield.h": '#include "interface/widgets/slider.h"\n',
    "interface/video/video_settings.h": '#include "interface/widgets/slider.h"\n',
    "game/world/actor.h": '#include "framework/engine.h"\n',
    "game/world/actor.cpp": '#include "game/world/actor.h"\n',
    "game/enemies/tank.h": '#include "game/world/actor.h"\n',
    "game/bosses/bigboss.h": '#include "game/enemies/tank.h"\n',
    "game/play/playership.h": '#include "game/world/actor.h"\n',
    "game/startup/gamemain.cpp": '#include "game/play/playership.h"\n#include "game/bosses/bigboss.h"\n',
    "apps/quellar.cpp": '#include "game/startup/gamemain.cpp"\n',
}

# Each spoils the clean house in one way: (what, file, its text, words the complaint must hold).
SPOILED = [
    ("a room above", "game/enemies/tank.h", '#include "game/play/playership.h"\n',
     ["game/enemies/tank.h:1", "game/play/ stands above game/enemies/"]),
    ("a room beside", "interface/menu/menu_playfield.h", '#include "interface/video/video_settings.h"\n',
     ["interface/menu/menu_playfield.h:1", "beside"]),
    ("a layer above", "framework/engine.h", '#include "game/world/actor.h"\n',
     ["framework/engine.h:1", "game/ is not below framework/"]),
    ("a circle", "game/world/actor.h", '#include "game/world/other.h"\n', ["a circle of includes"]),
    ("a room with no place", "game/extras/thing.h", '#include "game/world/actor.h"\n',
     ["game/extras/ has no place"]),
]
EXTRA = {"a circle": {"game/world/other.h": '#include "game/world/actor.h"\n'}}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = []
    code, out = run(CLEAN)
    if code != 0:
        failures.append(f"the clean house failed:\n{out}")
    for what, path, text, words in SPOILED:
        files = dict(CLEAN, **{path: text}, **EXTRA.get(what, {}))
        code, out = run(files)
        if code == 0:
            failures.append(f"{what}: passed")
        for word in words:
            if word not in out:
                failures.append(f"{what}: no '{word}' in:\n{out}")
    for failure in failures:
        print(failure)
    print(f"layer check test: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
