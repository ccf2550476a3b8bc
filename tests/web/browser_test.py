#!/usr/bin/python3
"""The browser build played in headless Chromium: first frame, scripts against the native headless run, a drag
by pointer and by touch, progress kept across reloads and set aside when damaged, screenshots, the message
without WebGL 2, and a reload with the server gone.

    browser_test.py --site DIR --hueblocks EXE --assets DIR --shots DIR SCRIPT...
"""

import argparse
import base64
import functools
import http.server
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SEED = 20261223
PREFIX = "hueblocks:"
# Script commands after which the comparison takes a dump (every one that changes the game).
STEPS = ("frames", "seconds", "settle", "press", "move", "release", "drag", "tap", "click", "debug", "key",
         "autoplay")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def with_dumps(text):
    """The script with a `dump` after every step, so two runs are compared all the way through."""
    lines = []
    for line in text.splitlines():
        lines.append(line)
        words = line.split("#", 1)[0].split()
        if words and words[0] in STEPS:
            lines.append("dump")
    return "\n".join(lines) + "\n"


def first_difference(a, b, path="$"):
    if type(a) is not type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))):
        return f"{path}: {json.dumps(a)[:200]} vs {json.dumps(b)[:200]}"
    if isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                return f"{path}.{key}: only in the {'first' if key in a else 'second'}"
            found = first_difference(a[key], b[key], f"{path}.{key}")
            if found:
                return found
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{path}: {len(a)} items vs {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            found = first_difference(x, y, f"{path}[{i}]")
            if found:
                return found
        return None
    return None if a == b else f"{path}: {json.dumps(a)} vs {json.dumps(b)}"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class Site:
    """The page from 127.0.0.1, as any static server would give it."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.running = True

    def stop(self):
        if self.running:
            self.httpd.shutdown()
            self.httpd.server_close()
        self.running = False


class Page:
    def __init__(self, profile):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 f"--user-data-dir={profile}", "--window-size=540,960", "--no-first-run",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        for flag in flags:
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(120)
        self.Metrics(540, 960, 1, False)

    def Metrics(self, width, height, ratio, mobile):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": ratio,
                                     "mobile": mobile})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile})

    def Open(self, url):
        """Loads the page and waits for the game's first frame; returns its milliseconds after navigation."""
        self.driver.get(url)
        ms = self.Async("""
            const done = arguments[0];
            const waited = setInterval(() => {
                if (window.hueblocks && hueblocks.failure) { clearInterval(waited); done("failed: " + hueblocks.failure); }
            }, 50);
            hueblocks.ready.then((ms) => { clearInterval(waited); done(ms); });""")
        check(not isinstance(ms, str), f"the page did not start: {ms}")
        return ms

    def Js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def Async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def Dump(self):
        return self.Js("return hueblocks.dump();")

    def WaitFor(self, what, test, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            dump = self.Dump()
            if dump is not None and test(dump):
                return dump
            time.sleep(0.05)
        raise Failure(f"waited {seconds} s for {what}; the page shows {json.dumps(self.Dump())[:600]}")

    def Shot(self, file):
        """Writes a screenshot; returns its size and how many colours a sample of its pixels has."""
        data = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        png = base64.b64decode(data)
        with open(file, "wb") as out:
            out.write(png)
        width, height = struct.unpack(">II", png[16:24])
        colours = self.Async("""
            const done = arguments[1];
            const image = new Image();
            image.onload = () => {
                const c = document.createElement("canvas");
                c.width = image.width; c.height = image.height;
                const g = c.getContext("2d");
                g.drawImage(image, 0, 0);
                const px = g.getImageData(0, 0, c.width, c.height).data;
                const seen = new Set();
                for (let i = 0; i < px.length && seen.size < 1000; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
                done(seen.size);
            };
            image.src = "data:image/png;base64," + arguments[0];""", data)
        return width, height, colours

    def Quit(self):
        self.driver.quit()


# Real input on the canvas, one event a frame as a hand gives it.
DRAG = """
const [kind, from, to, done] = arguments;
const canvas = document.getElementById("canvas");
const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const point = (t) => [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
const pointer = (type, [x, y]) => canvas.dispatchEvent(new PointerEvent(type, {
    clientX: x, clientY: y, pointerId: 1, pointerType: "mouse", isPrimary: true,
    button: type === "pointermove" ? -1 : 0, buttons: type === "pointerup" ? 0 : 1, bubbles: true, cancelable: true}));
const finger = (id, [x, y]) => new Touch({identifier: id, target: canvas, clientX: x, clientY: y});
const touch = (type, changed, held) => canvas.dispatchEvent(new TouchEvent(type, {
    touches: held, targetTouches: held, changedTouches: changed, bubbles: true, cancelable: true}));
(async () => {
    const steps = [0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1];
    if (kind === "pointer") {
        pointer("pointerdown", from);
        for (const t of steps) { await frame(); pointer("pointermove", point(t)); }
        await frame();
        pointer("pointerup", to);
    } else {
        let first = finger(7, from);
        touch("touchstart", [first], [first]);
        // A second finger lands mid-drag and wanders about: it must change nothing.
        let second = null;
        for (const t of steps) {
            await frame();
            first = finger(7, point(t));
            const held = second ? [first, second] : [first];
            touch("touchmove", [first], held);
            if (t === 0.5) {
                second = finger(8, [from[0] - 60, from[1] - 150]);
                touch("touchstart", [second], [first, second]);
            } else if (second) {
                second = finger(8, [second.clientX + 5, second.clientY - 5]);
                touch("touchmove", [second], [first, second]);
            }
        }
        touch("touchend", [second], [first]);
        await frame();
        first = finger(7, to);
        touch("touchend", [first], []);
    }
    for (let i = 0; i < 3; ++i) await frame();
    done(true);
})();
"""


def CompareScripts(page, native, assets, scripts):
    autoplay = "frames 2\nsettle\n" + "autoplay 6\n" * 8
    runs = [(os.path.basename(s), open(s).read()) for s in scripts] + [("autoplay 48", autoplay)]
    for name, text in runs:
        script = with_dumps(text)
        with tempfile.NamedTemporaryFile("w", suffix=".hbs") as f:
            f.write(script)
            f.flush()
            started = time.monotonic()
            done = subprocess.run([native, "--headless", "--script", f.name, "--assets", assets, "--seed",
                                   str(SEED)], capture_output=True, text=True, timeout=300)
            native_s = time.monotonic() - started
        started = time.monotonic()
        web = page.Js("return hueblocks.runScript(arguments[0], arguments[1]);", script, SEED)
        web_s = time.monotonic() - started
        check(web["code"] == done.returncode,
              f"{name}: exit code {web['code']} in the page, {done.returncode} natively\n"
              f"page: {web['err']}\nnative: {done.stderr}")
        native_lines = done.stdout.splitlines()
        web_lines = web["out"].splitlines()
        check(len(native_lines) == len(web_lines),
              f"{name}: {len(web_lines)} dumps in the page, {len(native_lines)} natively")
        check(len(native_lines) > 0, f"{name}: no dumps")
        for i, (a, b) in enumerate(zip(native_lines, web_lines)):
            if a != b:
                diff = first_difference(json.loads(a), json.loads(b))
                raise Failure(f"{name}: dump {i + 1} differs, native then page, at {diff or 'number formatting'}")
        print(f"  {name}: {len(native_lines)} dumps equal field for field (page {web_s:.1f} s, "
              f"native with sanitizers {native_s:.1f} s)")


def PlayByHand(page, url):
    page.Js("localStorage.clear();")
    page.Open(url)
    page.WaitFor("the first block", lambda d: d["tutorial"]["type"] == "Placement")
    for kind, cell, placed in (("pointer", (0, 1), 1), ("touch", (1, 1), 2)):
        # The offered block grows into its slot before a player can take it.
        time.sleep(1.5)
        points = page.Js("return hueblocks.dragPoints(arguments[0], arguments[1]);", *cell)
        check(points is not None, f"no block to drag to {cell}")
        page.Async(DRAG, kind, points["from"], points["to"])
        page.WaitFor(f"the {kind} drag to land on {cell}", lambda d: d["tutorial"]["placed"] == placed)
        print(f"  a {kind} drag put the block on {cell}")
    check(page.Js("return !!(Module.hbAudio && Module.hbAudio.context);"), "no sound after the first touch")

    # Hiding the tab (a phone switching apps) pauses the game as a window losing focus does.
    hide = """Object.defineProperty(document, "hidden", {value: arguments[0], configurable: true});
              document.dispatchEvent(new Event("visibilitychange"));"""
    page.Js(hide, True)
    time.sleep(0.3)
    held = page.Dump()["frame"]
    time.sleep(0.5)
    check(page.Dump()["frame"] == held, "the game ran on in a hidden tab")
    page.Js(hide, False)
    page.WaitFor("the game to go on when the tab shows again", lambda d: d["frame"] > held + 5)
    print("  a hidden tab pauses the game; showing it goes on")

    # Keys reach the game: Escape opens the pause menu over a stopped game and closes it again.
    key = "window.dispatchEvent(new KeyboardEvent(arguments[0], {code: 'Escape', key: 'Escape', bubbles: true}));"
    for paused in (True, False):
        page.Js(key, "keydown")
        time.sleep(0.1)
        page.Js(key, "keyup")
        page.WaitFor(f"Escape to make paused {paused}", lambda d: d.get("paused") == paused)
    print("  Escape from the keyboard opens and closes the pause menu")

    # The privacy link, pressed through the settings panel, opens a new tab.
    page.Js("window.hbOpened = []; window.open = (...args) => { hbOpened.push(args); return null; };")
    for control in ("settings", "privacy"):
        end = time.monotonic() + 5
        point = None
        while point is None and time.monotonic() < end:
            point = page.Js("return hueblocks.controlPoint(arguments[0]);", control)
            time.sleep(0.05)
        check(point is not None, f"no {control} control on screen")
        page.Async(DRAG, "pointer", point, point)
    # The page shipped with the game, as text; or the build's web address when it names one.
    opened = page.Async("""
        const done = arguments[0];
        const opened = window.hbOpened;
        if (opened.length !== 1 || opened[0][1] !== "_blank") return done(JSON.stringify(opened));
        if (opened[0][0].startsWith("https://")) return done("ok");
        fetch(opened[0][0]).then((r) => r.text()).then((t) => done(t.length > 100 ? "ok" : t), (e) => done(String(e)));""")
    check(opened == "ok", f"the privacy link opened {opened}")
    print("  the privacy link opens the privacy page in a new tab")


def KeepAndSetAside(page, url, scripts):
    page.Js("localStorage.clear();")
    page.Open(url)
    win = next(s for s in scripts if s.endswith("tutorial_win.hbs"))
    text = open(win).read() + "\nsettle\nclick settings\nsettle\nclick sound\nsettle\nclick settingsClose\nsettle\ndump\n"
    run = page.Js("return hueblocks.runScript(arguments[0], arguments[1], true);", text, SEED)
    check(run["code"] == 0, f"the winning script failed on the page's store: {run['err']}")
    played = json.loads(run["out"].splitlines()[-1])
    check(played["registry"].get("SoundKey") == 0, f"the sound switch was not saved: {played['registry']}")
    page.Open(url)
    kept = page.Dump()
    for field in ("level", "coins"):
        check(kept[field] == played[field], f"after a reload {field} is {kept[field]}, the script left {played[field]}")
    diff = first_difference(played["registry"], kept["registry"])
    check(diff is None, f"after a reload the saved values differ (script, then page): {diff}")
    print(f"  kept across a reload: level {kept['level']}, coins {kept['coins']}, sound off")

    stored = page.Js(f"return Object.keys(localStorage).filter((k) => k.startsWith('{PREFIX}')).sort();")
    check(len(stored) >= 3, f"too few stored values to damage: {stored}")
    bad = ["i:12abc", "not ours", "", "i:99999999999", "i:"]
    page.Js("arguments[0].forEach((k, i) => localStorage.setItem(k, arguments[1][i % arguments[1].length]));",
            stored, bad)
    page.Open(url)
    dump = page.Dump()
    check(dump["level"] == 0 and dump["coins"] == 0 and dump["stage"] is not None,
          f"damaged values did not start a fresh game: {json.dumps(dump)[:400]}")
    aside = set(page.Js("return hueblocks.setAside();"))
    damaged = {k[len(PREFIX):] for k in stored}
    check(aside == damaged, f"set aside {sorted(aside)}, damaged {sorted(damaged)}")
    copies = page.Js(f"return Object.keys(localStorage).filter((k) => k.startsWith('{PREFIX}corrupt:')).length;")
    check(copies == len(damaged), f"{copies} set-aside copies for {len(damaged)} damaged values")
    print(f"  {len(damaged)} damaged values set aside; the game started afresh at level 1")


def Screenshots(page, url, shots):
    page.Js("localStorage.clear();")
    for name, (w, h, ratio, mobile) in (("web-540x960.png", (540, 960, 1, False)),
                                         ("web-phone-1080x2340.png", (360, 780, 3, True))):
        page.Metrics(w, h, ratio, mobile)
        page.Open(url)
        time.sleep(1.5)
        canvas = page.Js("const c = document.getElementById('canvas'); return [c.width, c.height];")
        check(canvas == [w * ratio, h * ratio], f"{name}: the canvas is {canvas}, not {w * ratio}x{h * ratio}")
        size_w, size_h, colours = page.Shot(os.path.join(shots, name))
        check((size_w, size_h) == (w * ratio, h * ratio), f"{name} is {size_w}x{size_h}")
        check(colours >= 20, f"{name} looks blank: {colours} colours")
        print(f"  {name}: {size_w}x{size_h}, {colours} colours in a sample")
    page.Metrics(540, 960, 1, False)


def NoWebGl2(page, url):
    hook = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === "webgl2" ? null : real.call(this, kind, ...rest);
        };"""})
    page.driver.get(url)
    time.sleep(0.5)
    text = page.Js("const m = document.getElementById('message'); return m.hidden ? null : m.textContent;")
    page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": hook["identifier"]})
    check(text and "WebGL 2" in text, f"no message without WebGL 2: {text!r}")
    print("  without WebGL 2 the page says so")


def Offline(page, url, site):
    page.Open(url)
    files = page.Async("""
        const done = arguments[0];
        navigator.serviceWorker.ready.then(async () => {
            for (let i = 0; i < 100; ++i) {
                const kept = await (await caches.open("hueblocks")).keys();
                if (kept.length >= 10) return done(kept.length);
                await new Promise((r) => setTimeout(r, 100));
            }
            done(0);
        });""")
    check(files >= 10, f"the offline copy holds {files} files")
    site.stop()
    page.Open(url)
    print(f"  with the server gone the page starts from its offline copy ({files} files)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--hueblocks", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()
    for needed in ("index.html", "hueblocks.js", "hueblocks.wasm", "hueblocks.data"):
        if not os.path.exists(os.path.join(args.site, needed)):
            print(f"browser test: {args.site}/{needed} is missing (the web build did not run)")
            return 1
    os.makedirs(args.shots, exist_ok=True)
    site = Site(args.site)
    url = site.url + f"index.html?seed={SEED}"
    with tempfile.TemporaryDirectory() as profile:
        page = Page(profile)
        try:
            ms = page.Open(url)
            print(f"first frame {ms:.0f} ms after navigation")
            CompareScripts(page, args.hueblocks, args.assets, args.scripts)
            PlayByHand(page, url)
            KeepAndSetAside(page, url, args.scripts)
            Screenshots(page, url, args.shots)
            NoWebGl2(page, url)
            Offline(page, url, site)
        except Failure as failure:
            print(f"FAILED: {failure}")
            return 1
        finally:
            page.Quit()
            site.stop()
    print("browser test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
