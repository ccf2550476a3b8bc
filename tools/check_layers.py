#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own, or a platform header outside the backends.

Usage: check_layers.py SOURCE_ROOT
The layers, lowest first, are in docs/architecture.md; this table is what the build holds them to.
"""
import os
import re
import sys

# Game layers and the layers each builds on, as their CMake targets link them (each target's include
# surface is the same set): a file may include its own layer, those below it, and the engine.
BUILDS_ON = {
    "core": [],
    "ecs": ["core"],
    "config": ["core"],
    "systems": ["ecs", "config"],
    "views": ["systems"],
    "ui": ["views"],
    "game": ["ui"],
    "automation": ["game"],
    "app": ["automation"],
}
GAME = list(BUILDS_ON)


def below(layer):
    """The layer and every layer under it."""
    seen = {layer}
    for lower in BUILDS_ON[layer]:
        seen |= below(lower)
    return seen


# Engine parts and the parts each may include. The engine includes no game layer at all.
ENGINE = {
    "engine": {"engine", "engine/platform", "engine/headless"},
    "engine/headless": {"engine", "engine/headless", "engine/platform"},
    "engine/platform": {"engine", "engine/platform"},
    "engine/gl": {"engine", "engine/platform", "engine/gl"},
    "engine/desktop": {"engine", "engine/platform", "engine/gl", "engine/desktop"},
    "engine/sdl": {"engine", "engine/platform", "engine/headless", "engine/gl", "engine/desktop", "engine/sdl"},
    "engine/web": {"engine", "engine/platform", "engine/headless", "engine/gl", "engine/web"},
}
# The program picks the backends and services it runs on; no other layer names them.
COMPOSERS = {"app": {"engine/sdl", "engine/desktop", "engine/web"}}
# Window, input, drawing and browser libraries belong to the backends alone.
PLATFORM_HEADER = re.compile(r"^(SDL2/|GLES\d?/|EGL/|GL/|imgui|backends/imgui|librsvg/|cairo|emscripten)")
PLATFORM_PARTS = {"engine/gl", "engine/sdl", "engine/desktop", "engine/web"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def part_of(path):
    """The layer or engine part a repository path belongs to, or None outside them."""
    parts = path.split("/")
    if parts[0] == "engine":
        sub = "engine/" + parts[1] if len(parts) > 2 else "engine"
        return sub if sub in ENGINE else "engine"
    if parts[0] == "ecs" and len(parts) > 2 and parts[1] == "framework":
        return "ecs/framework"
    return parts[0] if parts[0] in GAME else None


def allowed(source, target):
    if source == "ecs/framework":
        return target == "ecs/framework"
    if source in ENGINE:
        return target in ENGINE[source]
    if target is None:
        return False
    if target in ENGINE or target == "ecs/framework":
        return target not in PLATFORM_PARTS or target in COMPOSERS.get(source, set())
    return target in below(source)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    for base in ["engine", "ecs", *GAME]:
        for folder, _, files in os.walk(os.path.join(root, base)):
            for name in files:
                if not name.endswith((".hpp", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                source = part_of(path)
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                for kind, header in INCLUDE.findall(text):
                    if kind == "<":
                        if PLATFORM_HEADER.match(header) and source not in PLATFORM_PARTS:
                            faults.append("%s: includes <%s>; only engine/gl, sdl, desktop and web may" %
                                          (path, header))
                        continue
                    # Generated headers ("ecs/Contexts.hpp") live in the build tree but belong to ecs.
                    target = part_of(header) if "/" in header else source
                    if not allowed(source, target):
                        faults.append("%s: includes \"%s\" (%s may not include %s)" % (path, header, source, target))
    for fault in sorted(faults):
        print(fault)
    if faults:
        sys.exit("%d include(s) cross the layers the wrong way" % len(faults))
    print("layers: every include points down")


if __name__ == "__main__":
    main()
