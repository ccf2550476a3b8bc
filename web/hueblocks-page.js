// Loads the game into the page: checks for WebGL 2, shows the download, and offers window.hueblocks, the
// headless automation interface for scripts run in the page (docs/web.md).
"use strict";

(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");

  function fail(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    window.hueblocks.failure = text;
  }

  let firstFrame;
  const ready = new Promise((resolve) => (firstFrame = resolve));

  function call(name, types, args) {
    return JSON.parse(Module.ccall(name, "string", types, args));
  }

  // Canvas pixels from the bottom-left to the page's client pixels.
  function client([x, y]) {
    const r = canvas.getBoundingClientRect();
    return [r.left + (x * r.width) / canvas.width, r.top + ((canvas.height - y) * r.height) / canvas.height];
  }

  window.hueblocks = {
    // Resolves with the milliseconds from navigation to the game's first drawn frame.
    ready: ready,
    failure: null,
    // Runs an automation script (docs/automation.md) as `hueblocks --headless --script` does, with progress
    // in memory, or with onPageStore in the page's saved progress; gives {code, out, err, dumps}, dumps being
    // the parsed `dump` lines.
    runScript(text, seed = 20261223, onPageStore = false) {
      const result = call("hb_run_script", ["string", "number", "number"], [text, seed >>> 0, onPageStore ? 1 : 0]);
      result.dumps = result.out.split("\n").filter((line) => line !== "").map((line) => JSON.parse(line));
      return result;
    },
    // The page's game as a script's `dump` shows it.
    dump() {
      return call("hb_dump", [], []);
    },
    // Client (CSS pixel) points of the main block and of where a drag ends to put it on grid cell (x, y).
    dragPoints(x, y) {
      const points = call("hb_drag_points", ["number", "number"], [x, y]);
      return points && {from: client(points.from), to: client(points.to)};
    },
    // Client point of the centre of the UI control `name` (docs/automation.md), null when it is not shown.
    controlPoint(name) {
      const point = call("hb_control_point", ["string"], [name]);
      return point && client(point);
    },
    // Stored values the game found unreadable and set aside when it started.
    setAside() {
      return call("hb_set_aside", [], []);
    },
  };

  // Safari's own pinch gesture ignores touch-action.
  document.addEventListener("gesturestart", (e) => e.preventDefault());

  const gl = document.createElement("canvas").getContext("webgl2");
  if (!gl) {
    fail("Hue Blocks needs WebGL 2, which this browser does not offer (or has turned off). " +
         "A current Chrome, Firefox, Edge or Safari plays it.");
    return;
  }

  const askedSeed = new URLSearchParams(window.location.search).get("seed");
  window.Module = {
    canvas: canvas,
    hbSeed: askedSeed !== null && /^[0-9]{1,9}$/.test(askedSeed) ? Number(askedSeed)
                                                                 : Math.floor(Math.random() * 0x7fffffff),
    setStatus(text) {
      // emscripten reports "Downloading data... (done/total)" while the packed files arrive.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1])) / Math.max(Number(m[2]), 1) + "%";
    },
    hbFailed(text) {
      fail("Hue Blocks stopped: " + text);
    },
    hbFirstFrame() {
      fill.style.width = "100%";
      loading.hidden = true;
      firstFrame(performance.now());
    },
    printErr(text) {
      console.warn(text);
    },
  };

  const script = document.createElement("script");
  script.src = "hueblocks.js";
  script.onerror = () => fail("Hue Blocks could not be loaded. Check the connection and reload.");
  document.body.appendChild(script);

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
