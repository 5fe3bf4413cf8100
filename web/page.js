// Starts the game on the page: checks WebGL and WebAssembly first (a clear
// message instead of a blank page), loads the game, asks for persistent
// storage and registers the service worker for offline play.
"use strict";
(function () {
  const loading = document.getElementById("loading");
  const failure = document.getElementById("failure");
  const canvas = document.getElementById("canvas");

  const page = {
    fail(text) {
      loading.hidden = true;
      canvas.hidden = true;
      failure.textContent = text;
      failure.hidden = false;
    },
    firstFrame() {
      loading.hidden = true;
      setTimeout(sharperAtlas, 0);
      // Navigation to first frame, for the browser tests and the curious.
      window.roadsideFirstFrameMs = performance.now();
    },
  };
  window.roadsidePage = page;

  // Browsers take a WebGL context away when the GPU is needed elsewhere or
  // resets, and give it back (empty) only to a page that prevents the
  // default. The game sees the loss itself, stops drawing, and makes its
  // GL objects again once the context is back. Should none come back
  // within kLostPatienceMs, the page says so and offers a reload; the game
  // goes on saving meanwhile, and a restore that comes later still draws.
  const kLostPatienceMs = 10000;
  const lost = document.getElementById("lost");
  let lostTimer = 0;
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    clearTimeout(lostTimer);
    lostTimer = setTimeout(() => {
      loading.hidden = true;
      lost.hidden = false;
    }, kLostPatienceMs);
  });
  canvas.addEventListener("webglcontextrestored", () => {
    clearTimeout(lostTimer);
    lost.hidden = true;
  });
  document.getElementById("reload").addEventListener("click", () => location.reload());

  // The game's WebGL context, made here with the attributes the game asks
  // for (no alpha, no antialiasing), so the game's own request gets this
  // one instead of paying for a second; null without WebGL.
  function webGLContext() {
    try {
      const attrs = { alpha: false, antialias: false, depth: true, stencil: false, premultipliedAlpha: true };
      return canvas.getContext("webgl", attrs) || canvas.getContext("experimental-webgl", attrs);
    } catch (e) {
      return null;
    }
  }
  if (typeof WebAssembly !== "object") {
    page.fail("This game needs WebAssembly, which this browser does not offer.");
    return;
  }
  const gl = webGLContext();
  // The largest texture the GPU takes, read while the context is there (a
  // lost one answers nothing); 2048 until then, which every phone takes.
  let knownMaxTexture = 0;
  function maxTexture() {
    if (!gl.isContextLost()) knownMaxTexture = gl.getParameter(gl.MAX_TEXTURE_SIZE) || knownMaxTexture;
    return knownMaxTexture || 2048;
  }
  if (!gl) {
    page.fail("This game draws with WebGL, which this browser does not offer or has switched off. " +
              "Turn on hardware acceleration or try another browser.");
    return;
  }

  // Long presses and double taps must not open menus or zoom.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault(), { passive: false });

  // The sprites ship as drawing commands (atlas-draw.json), painted by a
  // worker (atlas-worker.js) while the game's code compiles: small first, so
  // the game shows sooner, then at the scale this screen needs once the
  // first frame is up. The game takes each painting (page.atlas: width,
  // height, scale and RGBA pixels) as its texture. Where a worker cannot
  // paint, the same code (atlas-replay.js) paints on this thread.
  const firstScale = 0.25;
  const painter = atlasPainter();
  let atlasDone;
  const atlasReady = new Promise((resolve) => { atlasDone = resolve; });
  let atlasUnits = 0; // the atlas's width at scale 1
  // page.atlasPending stays true while the game should look for a painting.
  page.atlasPending = true;
  let sharpening = false; // the sharper painting is under way
  painter.paint(firstScale)
    .then((atlas) => {
      atlasUnits = atlas.width / atlas.scale;
      page.atlas = atlas;
    })
    .catch((e) => console.warn("atlas: " + e.message))
    .finally(atlasDone);

  function sharperAtlas() {
    const scale = atlasUnits ? atlasScale(atlasUnits) : 0;
    if (scale <= firstScale) {
      page.atlasPending = false;
      painter.close();
      return;
    }
    sharpening = true;
    painter.paint(scale)
      .then((atlas) => { page.atlas = atlas; })
      .catch((e) => console.warn("sharper atlas: " + e.message))
      .finally(() => {
        sharpening = false;
        page.atlasPending = false;
        painter.close();
      });
  }

  // The game's context came back empty and the painting it drew from was
  // handed over: paint the drawing commands again at the scale the game
  // drew with, in a worker of its own. A painting already waiting (a
  // sharper one not yet taken) serves as well.
  // The game asks every frame until a painting is there.
  let repainting = false;
  page.repaintAtlas = (scale) => {
    if (page.atlas || sharpening || repainting) return;
    repainting = true;
    const again = atlasPainter();
    again.paint(scale)
      .then((atlas) => {
        page.atlas = atlas;
        repainting = false;
      })
      .catch((e) => page.fail("The game's pictures could not be painted again (" + e.message +
                              "). Reload the page to play on; your game is saved."))
      .finally(() => again.close());
  };

  // paint(scale) -> a promise of the painting; in the worker, or here
  // where the worker cannot (no worker, no OffscreenCanvas 2D).
  function atlasPainter() {
    let worker = null;
    const asked = new Map(); // scale -> { resolve, reject }
    let here = null;
    function paintHere(scale) {
      if (!here) {
        console.info("atlas: painted on the page's thread (this browser cannot paint in a worker)");
        here = new Promise((resolve, reject) => {
          const s = document.createElement("script");
          s.src = "atlas-replay.js";
          s.onload = resolve;
          s.onerror = () => reject(new Error("atlas-replay.js could not be loaded"));
          document.head.appendChild(s);
        })
          .then(() => fetch("atlas-draw.json"))
          .then((r) => {
            if (!r.ok) throw new Error(String(r.status));
            return r.json();
          })
          .catch((e) => { throw new Error("atlas-draw.json: " + e.message); });
      }
      return here.then((doc) => window.roadsideAtlasReplay.paint(doc, scale, (w, h) => {
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        return c;
      }));
    }
    function toPage() {
      if (worker) worker.terminate();
      worker = null;
      for (const [scale, p] of asked) p.resolve(paintHere(scale));
      asked.clear();
    }
    try {
      worker = new Worker("atlas-worker.js");
      worker.onmessage = (e) => {
        const m = e.data;
        const p = asked.get(m.scale);
        if (!p) return;
        asked.delete(m.scale);
        if (m.cannot) {
          worker.terminate();
          worker = null;
          p.resolve(paintHere(m.scale));
        } else if (m.error) {
          p.reject(new Error(m.error));
        } else {
          p.resolve(m);
        }
      };
      worker.onerror = (e) => {
        e.preventDefault();
        toPage();
      };
    } catch (e) {
      worker = null;
    }
    return {
      paint(scale) {
        if (!worker) return paintHere(scale);
        return new Promise((resolve, reject) => {
          asked.set(scale, { resolve, reject });
          worker.postMessage({ scale });
        });
      },
      close() {
        if (worker) worker.terminate();
        worker = null;
      },
    };
  }

  // The scale in quarters (sprites fill whole pixels at those) that gives
  // about one texel per screen pixel: the game is 6 units across and the
  // atlas holds 160 pixels a unit at scale 1. Capped for memory and time,
  // and to what the GPU takes.
  function atlasScale(atlasWidth) {
    const across = Math.min(window.innerWidth, window.innerHeight * 9 / 16) * (window.devicePixelRatio || 1);
    let scale = Math.ceil(across / 6 / 160 * 4) / 4;
    while (scale > 0.25 && atlasWidth * scale > maxTexture()) scale -= 0.25;
    return Math.min(0.75, Math.max(0.25, scale));
  }

  window.Module = {
    canvas: canvas,
    preRun: [() => {
      Module.addRunDependency("atlas");
      atlasReady.then(() => Module.removeRunDependency("atlas"));
      // The game starts knowing whether this tab writes the save (save-lock.js).
      if (window.roadsideSaveLock) {
        Module.addRunDependency("save-lock");
        window.roadsideSaveLock.answered.then(() => Module.removeRunDependency("save-lock"));
      }
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => page.fail("The game stopped: " + what),
  };
  const script = document.createElement("script");
  script.src = "roadside.js";
  script.onerror = () => page.fail("The game could not be loaded. Check the connection and reload.");
  document.body.appendChild(script);

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker: " + e));
    });
  }
})();
