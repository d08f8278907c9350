#!/usr/bin/env python3
"""The layer check on small made-up trees: a tree that keeps to the stack passes, and each way of
leaving it (a room above, a room beside, a layer above, a platform room that reaches a back-end,
a layer above that reaches the platform's inside, a circle, a room with no place) fails with a
line that names the include."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

# A small house that keeps to the stack: each file includes only its own room or one below.
CLEAN = {
    "platform/graphics.h": "",
    "platform/graphics.cpp": '#include "platform/graphics.h"\n#include "platform/detail/render.h"\n'
                             '#include "platform/codecs/png.h"\n#include "platform/os/os.h"\n',
    "platform/detail/render.h": '#include "platform/graphics.h"\n',
    "platform/codecs/png.h": '#include "platform/graphics.h"\n',
    "platform/codecs/png.cpp": '#include "platform/codecs/png.h"\n',
    "platform/os/os.h": '#include "platform/detail/render.h"\n',
    "platform/sdl/sdl.h": "",
    "platform/headless/state.h": "",
    "platform/sdl/display.cpp": '#include "platform/detail/render.h"\n#include "platform/os/os.h"\n',
    "platform/headless/display.cpp": '#include "platform/detail/render.h"\n#include "platform/os/os.h"\n',
    "framework/engine.h": '#include "platform/graphics.h"\n#include "platform/codecs/png.h"\n',
    "framework/list.h": "",
    "framework/scene/engine.h": '#include "framework/list.h"\n#include "framework/media/sound.h"\n',
    "framework/media/sound.h": '#include "framework/list.h"\n',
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
    ("a codec that includes a back-end", "platform/codecs/png.cpp", '#include "platform/sdl/sdl.h"\n',
     ["platform/codecs/png.cpp:1", "platform/codecs/ may not include platform/sdl/"]),
    ("an OS room that includes a back-end", "platform/os/os.h", '#include "platform/headless/state.h"\n',
     ["platform/os/os.h:1", "platform/os/ may not include platform/headless/"]),
    ("one back-end that includes the other", "platform/sdl/display.cpp", '#include "platform/headless/state.h"\n',
     ["platform/sdl/display.cpp:1", "platform/sdl/ may not include platform/headless/"]),
    ("the framework in a back-end", "framework/engine.h", '#include "platform/sdl/sdl.h"\n',
     ["framework/engine.h:1", "platform/sdl/ is inside platform/"]),
    ("the framework in the platform's inside", "framework/scene/engine.h", '#include "platform/detail/render.h"\n',
     ["framework/scene/engine.h:1", "platform/detail/ is inside platform/"]),
    ("a game room in a back-end", "game/world/actor.h", '#include "platform/headless/state.h"\n',
     ["game/world/actor.h:1", "platform/headless/ is inside platform/"]),
    ("a contract header that shows the inside", "platform/graphics.h", '#include "platform/detail/render.h"\n',
     ["platform/graphics.h:1", "a header the layers above see may not include platform/detail/"]),
    ("the framework's ground on a room", "framework/list.h", '#include "framework/media/sound.h"\n',
     ["framework/list.h:1", "the ground of framework/ may not include its room media/"]),
    ("a framework room with no place", "framework/extras/thing.h", '#include "framework/list.h"\n',
     ["framework/extras/ has no place"]),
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
