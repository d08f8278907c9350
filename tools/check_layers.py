#!/usr/bin/env python3
"""The layer check: fails when a source file includes a room above its own, or when the files of
a layer named in CIRCLE_FREE include each other in a circle.

The house is a stack of layers, and some layers a stack of rooms (their sub-folders). A file may
include its own room and the rooms below it, never one above, nor a sibling that stands beside it
at the same height. A layer whose rooms are not a stack lists, for each room, the other rooms it
may include (platform/: the front end, its codecs and OS rooms, and two back-ends that never see
each other). A layer that shows the layers above only some of its rooms names them: the rest is
its inside, and its headers in those rooms include only what the layers above may see too.
A circle is counted between units: a header and the source of the same name are one unit. The
tables below are the whole rule; README.md ("Code layout") says it in words.

    tools/check_layers.py [ROOT]     exit 0: every include keeps to the stack; 1: it lists those that don't
"""
import os
import re
import sys

# Each layer, the layers it may include, and its rooms (sub-folders). "rooms" is either the order
# of the rooms from the ground up (rooms in one tuple stand side by side and may not include each
# other), or {room: the other rooms it may include}, where "" is the layer's ground. A file directly
# in a layer's folder belongs to the layer's ground: every room may include it; in an ordered layer
# the ground includes no room. "open" names the rooms the layers above may include ("" the ground);
# without it, all of them.
FRAMEWORK_ROOMS = ["scene", "gui", "media", "files", "system"]
LAYERS = {
    # The contract at the ground (and the front end that keeps its rules); the codecs and the OS
    # calls serve the front end; detail/ is what the front end and the back-ends share; each
    # back-end fills the contract with the OS rooms' help and never sees the other. The layers
    # above include only the contract and the codecs (their image and font formats).
    "platform": {
        "below": [],
        "rooms": {
            "": ["codecs", "os", "detail"],
            "detail": [],
            "codecs": [],
            "os": ["detail"],
            "sdl": ["detail", "os"],
            "headless": ["detail", "os"],
        },
        "open": ["", "codecs"],
    },
    # The framework's rooms use each other freely; its ground (list, object, numbers, settings,
    # text) stands under all of them.
    "framework": {"below": ["platform"], "rooms": {"": [], **{room: FRAMEWORK_ROOMS for room in FRAMEWORK_ROOMS}}},
    "interface": {"below": ["framework", "platform"], "rooms": ["widgets", ("menu", "video")]},
    "game": {
        "below": ["interface", "framework", "platform"],
        "rooms": ["world", "enemies", "bosses", "play", "startup"],
    },
    "launcher": {"below": ["framework", "platform"], "rooms": []},
    # The programs and the tools stand on top: they may include every layer (but not the tests).
    "apps": {"below": ["game", "launcher", "interface", "framework", "platform"], "rooms": []},
    "tools": {"below": ["game", "launcher", "interface", "framework", "platform"], "rooms": None},
}
# Layers whose units may not include each other in a circle.
CIRCLE_FREE = ["interface", "game"]
SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def room_heights(layer):
    """{room: height} for a layer's ordered rooms, or {room: rooms it may include} as given."""
    if isinstance(LAYERS[layer]["rooms"], dict):
        return {room: set(others) for room, others in LAYERS[layer]["rooms"].items() if room}
    heights = {}
    for height, entry in enumerate(LAYERS[layer]["rooms"] or []):
        for room in entry if isinstance(entry, tuple) else (entry,):
            heights[room] = height
    return heights


def place(path):
    """(layer, room) of a path relative to the root; room None for a file directly in the layer."""
    parts = path.split("/")
    layer = parts[0]
    if layer not in LAYERS:
        return None, None
    rooms = LAYERS[layer]["rooms"]
    if rooms is None or len(parts) < 3:  # a layer without rooms, or a file on its ground
        return layer, None
    return layer, parts[1]


def check(root):
    problems = []
    includes = {}  # unit -> {unit it includes: the first file:line that does}
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                own_layer, own_room = place(path)
                heights = room_heights(own_layer)
                if own_room is not None and heights and own_room not in heights:
                    problems.append(f"{path}: the room {own_layer}/{own_room}/ has no place in the stack")
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if not os.path.exists(os.path.join(root, target)):
                            continue  # a file of the same folder or a generated one: not a room
                        why = upward(own_layer, own_room, heights, target, path)
                        if why:
                            problems.append(f"{path}:{number}: includes {target}: {why}")
                        unit, other = os.path.splitext(path)[0], os.path.splitext(target)[0]
                        if unit != other:
                            includes.setdefault(unit, {}).setdefault(other, f"{path}:{number}")
    for group, circle in circles(includes):
        if any(unit.split("/")[0] in CIRCLE_FREE for unit in group):
            ties = ", ".join(f"{includes[a][b]} includes {b}" for a, b in zip(circle, circle[1:] + circle[:1]))
            problems.append(f"a circle of includes among {', '.join(group)}: for one, {ties}")
    return problems


def circles(includes):
    """Every group of units that include each other in circles (Tarjan), with one circle through it."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in includes.get(unit, {}):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(group)

    sys.setrecursionlimit(10000)
    for unit in sorted(includes):
        if unit not in index:
            visit(unit)
    return [(sorted(group), cycle_through(sorted(group), includes)) for group in groups]


def cycle_through(group, includes):
    """A shortest way from the group's first unit back to itself, inside the group."""
    start, members = group[0], set(group)
    paths = {start: [start]}
    queue = [start]
    while queue:
        unit = queue.pop(0)
        for other in sorted(includes.get(unit, {})):
            if other == start:
                return paths[unit]
            if other in members and other not in paths:
                paths[other] = paths[unit] + [other]
                queue.append(other)
    return group


def shown(layer, room):
    """Whether the layers above may include this room of the layer ("" or None: its ground)."""
    return "open" not in LAYERS[layer] or (room or "") in LAYERS[layer]["open"]


def inside(layer, room):
    return f"{layer}/{room}/ is inside {layer}/: the layers above include only " + ", ".join(
        f"{layer}/{r}/" if r else f"{layer}/*.h" for r in LAYERS[layer]["open"])


def upward(own_layer, own_room, heights, target, path=""):
    layer, room = place(target)
    if layer is None:
        return f"{target.split('/')[0]}/ is no layer of the house"
    if layer != own_layer:
        if layer not in LAYERS[own_layer]["below"]:
            return f"{layer}/ is not below {own_layer}/"
        if not shown(layer, room):
            return inside(layer, room)
        return None
    if isinstance(LAYERS[own_layer]["rooms"], dict):
        if room == own_room or room is None:
            return None
        if path.endswith((".h", ".hpp")) and shown(own_layer, own_room) and not shown(own_layer, room):
            return f"a header the layers above see may not include {own_layer}/{room}/, which is inside"
        if room in LAYERS[own_layer]["rooms"][own_room or ""]:
            return None
        if own_room is None:
            return f"the ground of {own_layer}/ may not include its room {room}/"
        return f"{own_layer}/{own_room}/ may not include {own_layer}/{room}/"
    if room is None or own_room is None and room is None:
        return None  # the layer's ground serves every room
    if own_room is None:
        return f"the ground of {own_layer}/ may not include its room {room}/"
    if not heights:
        return None
    if room == own_room:
        return None
    if heights[room] < heights[own_room]:
        return None
    if heights[room] == heights[own_room]:
        return f"{own_layer}/{room}/ stands beside {own_layer}/{own_room}/, not below it"
    return f"{own_layer}/{room}/ stands above {own_layer}/{own_room}/"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} include(s) against the stack")
        return 1
    print("layer check: every include keeps to the stack")
    return 0


if __name__ == "__main__":
    sys.exit(main())
