#!/usr/bin/env python3
"""Writes the shipped level set: assets/level_set.json, assets/tutorial.json and assets/levels/*.json.

Levels are drawn as text, top row first (the row furthest from the slots):
  .  plain tile          (space) no tile: a hole in the board
  W  wooden tile         S  score lock (opens at a share of the target, from "locks")   M  coin lock
  p y b  pink, yellow, blue starting cube    r u g  red, purple, green    k  black (dead) cube
  *  rainbow starting cube
Run from anywhere: python3 tools/make_levels.py. The JSON is committed; this script only saves typing.
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets"

CUBES = {"p": "Pink", "y": "Yellow", "b": "Blue", "r": "Red", "u": "Purple", "g": "Green", "k": "Black"}


def tiles_from(art, score_locks=(), coin_locks=()):
    rows = art.strip("\n").split("\n")
    width = max(len(r) for r in rows)
    height = len(rows)
    tiles = []
    score_iter = iter(score_locks)
    coin_iter = iter(coin_locks)
    # Locks take their values in reading order of the picture, bottom row first.
    for y in range(height):
        line = rows[height - 1 - y].ljust(width)
        for x, c in enumerate(line):
            if c == " ":
                continue
            tile = {"position": [x, y]}
            if c == "W":
                tile["isWooden"] = True
            elif c == "S":
                tile.update(isTarget=True, targetType="Score", targetValue=next(score_iter))
            elif c == "M":
                tile.update(isTarget=True, targetType="Money", targetValue=next(coin_iter))
            elif c == "*":
                tile["isRainbow"] = True
            elif c in CUBES:
                tile.update(hasBlock=True, blockColor=CUBES[c])
            elif c != ".":
                raise ValueError(f"unknown mark {c!r}")
            tiles.append(tile)
    return [width, height], tiles


def block(color, shape="Single", way=None, rainbow=False):
    b = {}
    if rainbow:
        b["isRainbow"] = True
    else:
        b["blockColor"] = color
    if shape != "Single":
        b["blockType"] = shape
    if shape == "Double":
        b["doubleBlockType"] = way or "Horizontal"
    if shape == "Triple":
        b["tripleBlockType"] = way or "UpperRight"
    return b


def level(note, target, art, curve, locks=(), coins=(), blocks=(), colors=None, types=None):
    # Score locks are given as shares of the target, so retuning a target keeps them in step.
    grid, tiles = tiles_from(art, [max(1, round(share * target)) for share in locks], coins)
    data = {"note": note, "targetScore": target, "gridSize": grid}
    data["levelDifficultyCurve"] = [list(k) for k in curve]
    if blocks:
        data["levelBlocks"] = list(blocks)
    if colors:
        data["useSelectedColors"] = True
        data["selectedColors"] = colors
    if types:
        data["useSelectedTypes"] = True
        data["selectedTypes"] = types
    data["tiles"] = tiles
    return data


EASY = [(0, 0.15), (0.6, 0.35), (1, 0.5)]

LEVELS = [
    # 1-4 teach placing, merging and the colour sums with scripted blocks aimed at target tiles.
    level("Tutorial: place three pinks in a row", 12, """
...
...
...
""", EASY, blocks=[block("Pink")] * 3, colors=["Pink", "Yellow"], types=["Single"]),
    level("Tutorial: yellow on pink makes red", 20, """
...
ppp
...
""", EASY, blocks=[block("Yellow")] * 3, colors=["Pink", "Yellow"], types=["Single"]),
    level("Tutorial: a double block, pink on blue makes purple", 45, """
....
....
bbb.
....
""", EASY, blocks=[block("Pink", "Double", "Horizontal"), block("Pink")],
          colors=["Pink", "Blue", "Yellow"], types=["Single", "Double"]),
    level("Tutorial: yellow and blue make green", 60, """
....
.y..
.y..
.y..
""", [(0, 0.2), (0.6, 0.45), (1, 0.6)], blocks=[block("Blue")] * 3,
          colors=["Pink", "Yellow", "Blue"], types=["Single", "Double"]),
    # 5: the hammer clears a dead cube.
    level("Tutorial: the hammer breaks the dead cube", 75, """
.....
.....
..k..
.....
.....
""", [(0, 0.2), (0.6, 0.5), (1, 0.65)], types=["Single", "Double"]),
    level("Wood appears: explode next to it to break it", 90, """
.....
.W.W.
.....
..W..
.....
""", [(0, 0.2), (0.6, 0.5), (1, 0.7)], types=["Single", "Double"]),
    level("Cut corners", 100, """
 ... 
.....
.....
.....
.....
 ... 
""", [(0, 0.25), (0.6, 0.55), (1, 0.75)], types=["Single", "Double"]),
    level("Score locks open as you score", 125, """
.S...
.....
W...W
.....
...S.
""", [(0, 0.25), (0.6, 0.55), (1, 0.75)], locks=[0.3, 0.6]),
    level("A hole in the middle", 140, """
......
......
..  ..
..  ..
......
......
""", [(0, 0.25), (0.6, 0.6), (1, 0.8)]),
    # 10: the brush paints a rainbow cube that completes the pink row.
    level("Tutorial: the brush paints a rainbow cube", 120, """
.....
pp...
.....
..W..
.....
""", [(0, 0.25), (0.6, 0.6), (1, 0.8)]),
    # From here the boards get tighter: narrow arms and rings leave fewer places for a Double or a
    # Triple, which is what makes a level fail.
    level("Wooden ring", 160, """
......
.WWWW.
.W..W.
.W..W.
.WWWW.
......
""", [(0, 0.3), (0.6, 0.6), (1, 0.8)]),
    level("Coins open the corners", 170, """
M.  .M
......
..SS..
......
......
M.  .M
""", [(0, 0.3), (0.6, 0.6), (1, 0.8)], locks=[0.3, 0.6], coins=[100, 100, 150, 150]),
    level("Tall tower", 180, """
.....
.. ..
..W..
.....
.. ..
..W..
.....
""", [(0, 0.3), (0.6, 0.6), (1, 0.85)]),
    level("Cross", 185, """
  ..  
  ..  
......
.. ...
  ..  
  ..  
""", [(0, 0.3), (0.6, 0.62), (1, 0.85)]),
    level("Mixed start", 200, """
 .... 
.r..g.
......
......
.u..r.
 .... 
""", [(0, 0.3), (0.6, 0.62), (1, 0.85)]),
    level("Twin rooms", 215, """
.......
.  W  .
.  S  .
.  W  .
.......
""", [(0, 0.3), (0.6, 0.65), (1, 0.85)], locks=[0.5]),
    level("Diamond", 225, """
   .   
  ...  
 .. .. 
... ...
 .. .. 
  ...  
   .   
""", [(0, 0.3), (0.6, 0.65), (1, 0.85)]),
    level("Rainbow helpers", 240, """
......
.*   .
......
.    .
.   *.
......
""", [(0, 0.35), (0.6, 0.65), (1, 0.9)]),
    level("Wooden cross in a frame", 250, """
.......
.  W  .
.  W  .
.WWSWW.
.  W  .
.  W  .
.......
""", [(0, 0.3), (0.6, 0.65), (1, 0.9)], locks=[0.5]),
    # The vault's locks open early: with all five shut the board is two thin rooms.
    level("Bank vault", 220, """
M.....M
.  .  .
.SSSSS.
.  .  .
.. . ..
M.....M
""", [(0, 0.35), (0.6, 0.65), (1, 0.9)], locks=[0.1, 0.2, 0.3, 0.4, 0.5], coins=[120, 120, 200, 200]),
    level("Hourglass", 270, """
.......
 .. .. 
 ..... 
   .   
 ..... 
 .   . 
.......
""", [(0, 0.35), (0.6, 0.7), (1, 0.9)]),
    level("Island", 280, """
.......
.  W  .
.     .
.W.*.W.
.     .
.  W  .
.......
""", [(0, 0.35), (0.6, 0.7), (1, 0.9)]),
    level("Dead cube in the way", 290, """
.......
.  .  .
.     .
.......
.  .  .
.  k  .
.......
""", [(0, 0.35), (0.6, 0.7), (1, 0.9)]),
    level("Locked heart", 305, """
 ..  .. 
........
.  SS  .
.  SS  .
 ..  .. 
  ....  
   ..   
""", [(0, 0.35), (0.6, 0.7), (1, 0.92)], locks=[0.2, 0.4, 0.6, 0.8]),
    level("Eight wide", 315, """
........
.  .   .
.  .   .
........
.      .
.      .
........
""", [(0, 0.35), (0.6, 0.7), (1, 0.92)]),
    level("Checker wood", 325, """
.......
. W . .
. ..W .
. W . .
. . W .
. W . .
.......
""", [(0, 0.38), (0.6, 0.72), (1, 0.92)]),
    level("Colour garden", 360, """
........
.r  .  .
.   .  .
....u...
.   .  .
.   .  .
.g     .
........
""", [(0, 0.38), (0.6, 0.72), (1, 0.95)]),
    level("Gates", 410, """
........
.      .
WW.SS.WW
.      .
........
WW.MM.WW
.      .
........
""", [(0, 0.4), (0.6, 0.75), (1, 0.95)], locks=[0.3, 0.6], coins=[150, 150]),
    level("Big board", 420, """
........
..     .
.   .  .
........
.   .  .
.   .  .
.   . ..
........
""", [(0, 0.4), (0.6, 0.75), (1, 0.95)]),
    level("Grand finale", 470, """
M......M
..W  W..
.  ..  .
.S.**.S.
.  ..  .
. W..W .
.      .
M......M
""", [(0, 0.4), (0.6, 0.78), (1, 0.98)], locks=[0.3, 0.6], coins=[150, 150, 250, 250]),
]


def step(level_no, kind, targets, header, text, image, **flags):
    s = {"tutorialLevel": level_no, "type": kind}
    if targets:
        if kind not in ("HammerBooster", "BrushBooster"):
            s["hasTargetTile"] = True
            s["moveHand"] = True
        s["targetTilePositions"] = targets
    s.update(flags)
    s.update(showTutorialPanel=True, tutorialPanelImage=image, tutorialPanelHeaderText=header,
             tutorialPanelDescriptionText=text)
    return s


TUTORIAL = {
    "note": "One step per teaching level; levels count from 1.",
    "hasTutorial": True,
    "tutorialSteps": [
        step(1, "Placement", [[0, 1], [1, 1], [2, 1]], "Drag and drop",
             "Drag the block onto the glowing tile. Line up three cubes of one colour to burst them!",
             "ui_tutorial_placement", showScorePanel=True, showTutorialEndMergeText=True,
             tutorialEndMergeText="Three in a row. Pop!"),
        step(2, "Merge", [[0, 1], [1, 1], [2, 1]], "Mix colours",
             "Drop yellow on pink to make red. Make three reds in a row!",
             "ui_tutorial_merge", showScorePanel=True, showTutorialEndMergeText=True,
             tutorialEndMergeText="Pink + Yellow = Red"),
        step(3, "Merge2", [[0, 1], [2, 1]], "Bigger blocks",
             "Blocks can hold two cubes. Pink on blue makes purple.",
             "ui_tutorial_merge2", showScorePanel=True, showSwitchBlockBoosterButton=True,
             showTutorialEndMergeText=True, tutorialEndMergeText="Pink + Blue = Purple"),
        step(4, "ColorSum", [[1, 0], [1, 1], [1, 2]], "Colour sums",
             "Yellow and blue make green. Mixing all three makes a dead black cube, so watch out! "
             "Tap the palette to see every mix.",
             "ui_tutorial_colorsum", showScorePanel=True, showSwitchBlockBoosterButton=True,
             showColorRefInfoButton=True, showTutorialEndMergeText=True,
             tutorialEndMergeText="Yellow + Blue = Green"),
        step(5, "HammerBooster", [[2, 2]], "The hammer",
             "Tap the hammer, then tap the dead black cube to smash it.",
             "ui_hammer", showHammerBoosterButton=True, showScorePanel=True,
             showSwitchBlockBoosterButton=True, showColorRefInfoButton=True, showButtonArrow=True),
        step(10, "BrushBooster", [[2, 3]], "The brush",
             "Tap the brush, then tap the glowing tile. A rainbow cube matches any colour!",
             "ui_brush", showHammerBoosterButton=True, showBrushBoosterButton=True, showScorePanel=True,
             showSwitchBlockBoosterButton=True, showColorRefInfoButton=True, showButtonArrow=True),
    ],
}


def compact(value, indent=0):
    """JSON with one tile, block or key per line, so level files read like a list."""
    pad = "  " * indent
    one_line = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or len(one_line) + len(pad) <= 110 and indent > 0:
        return one_line
    if isinstance(value, list) and all(isinstance(v, (int, float, str)) for v in value):
        return one_line
    if isinstance(value, dict):
        items = [f"{pad}  {json.dumps(k)}: {compact(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [f"{pad}  {compact(v, indent + 1)}" for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(compact(data) + "\n")


def main():
    names = []
    for i, data in enumerate(LEVELS, start=1):
        name = f"level_{i:02d}"
        write(ROOT / "levels" / f"{name}.json", data)
        names.append(name)
    write(ROOT / "level_set.json", {
        "note": "Play order. Once every level is won, levels from randomStartLevel on are replayed in a "
                "shuffled cycle that always ends with the last level.",
        "levelConfigs": names,
        "randomStartLevel": 11,
    })
    write(ROOT / "tutorial.json", TUTORIAL)


if __name__ == "__main__":
    main()
