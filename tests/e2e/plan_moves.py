#!/usr/bin/env python3
"""Finds moves for an end-to-end script: from the state a script prefix leaves, plays the level out move by
move (to its win, or with --lose to a loss) and prints the lines to append. Each candidate move (every
cell, with and without the switch first) is tried by running the game on the prefix plus that move; the
move kept is the one that looks best by the dump. Use it to re-record a script after its levels change:

    tests/e2e/plan_moves.py build/test/app/hueblocks prefix.hbs [--assets DIR] [--lose] >> prefix.hbs
"""
import argparse
import json
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def run(args, lines):
    command = [args.hueblocks, "--headless", "--script", "-"]
    if args.assets:
        command += ["--assets", args.assets]
    done = subprocess.run(command, input="\n".join(lines + ["dump"]) + "\n", capture_output=True, text=True)
    dumps = [line for line in done.stdout.splitlines() if line.startswith("{")]
    return done.returncode, json.loads(dumps[-1]) if dumps else None


def cubes(dump):
    return [(t["x"], t["y"], tuple(t["cube"]["color"])) for t in dump["tiles"] if t["cube"]]


def promise(dump):
    """Pairs of equal cubes sharing a row or column, less three for every dead black cube."""
    found = cubes(dump)
    pairs = sum(1 for i, a in enumerate(found) for b in found[i + 1:]
                if a[2] == b[2] and (a[0] == b[0] or a[1] == b[1]))
    return pairs - 3 * sum(1 for c in found if all(v > 0 for v in c[2]))


def empties(dump):
    return sum(1 for t in dump["tiles"] if t["empty"])


def best_move(args, prefix, now):
    candidates = []
    for switch in (False, True):
        if switch and args.lose:
            continue
        for tile in now["tiles"]:
            move = (["click switch", "settle"] if switch else []) + [f"drag {tile['x']} {tile['y']}", "settle"]
            candidates.append(move)

    def value(move):
        code, after = run(args, prefix + move)
        if code != 0 or after is None:
            return None
        if json.dumps(after["tiles"]) == json.dumps(now["tiles"]) and after["level"] == now["level"]:
            return None  # refused
        lost = after["stage"] == "FinishFail"
        won = after["levelCompleted"] or after["level"] != now["level"]
        if args.lose:
            return (lost, -after["score"], -empties(after), -len(move)), move, lost
        if lost:
            return None
        return (won, after["score"], promise(after), empties(after), -len(move)), move, won

    with ThreadPoolExecutor(8) as pool:
        values = [v for v in pool.map(value, candidates) if v]
    return max(values, key=lambda v: v[0]) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("hueblocks")
    parser.add_argument("prefix")
    parser.add_argument("--assets")
    parser.add_argument("--lose", action="store_true", help="fill the board without lines until the level is lost")
    parser.add_argument("--max-moves", type=int, default=80)
    args = parser.parse_args()

    prefix = open(args.prefix).read().splitlines()
    for _ in range(args.max_moves):
        code, now = run(args, prefix)
        if code != 0 or now is None:
            sys.exit(f"the prefix does not run (exit code {code})")
        found = best_move(args, prefix, now)
        if not found:
            sys.exit("no move is taken")
        _, move, done = found
        prefix += move
        print("\n".join(move), flush=True)
        if done:
            return
    sys.exit("the level did not end")


if __name__ == "__main__":
    main()
