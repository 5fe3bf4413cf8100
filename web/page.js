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

  // The game's WebGL context, made here with the attributes the game asks
  // for (no alpha, no antialiasing), so the game's own request gets this
  // one instead of paying for a second. Returns the largest texture it
  // takes; 0 without WebGL.
  function webGLMaxTexture() {
    try {
      const attrs = { alpha: false, antialias: false, depth: true, stencil: false, premultipliedAlpha: true };
      const gl = canvas.getContext("webgl", attrs) || canvas.getContext("experimental-webgl", attrs);
      return gl ? gl.getParameter(gl.MAX_TEXTURE_SIZE) : 0;
    } catch (e) {
      return 0;
    }
  }
  if (typeof WebAssembly !== "object") {
    page.fail("This game needs WebAssembly, which this browser does not offer.");
    return;
  }
  const maxTexture = webGLMaxTexture();
  if (!maxTexture) {
    page.fail("This game draws with WebGL, which this browser does not offer or has switched off. " +
              "Turn on hardware acceleration or try another browser.");
    return;
  }

  // Long presses and double taps must not open menus or zoom.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault(), { passive: false });

  // The sprites ship as one vector atlas, rasterized here while the game's
  // code compiles: small first, so the game shows sooner, then at the scale
  // this screen needs once the first frame is up. The game takes each
  // raster (page.atlas) as its texture. The file is fetched at once and
  // decoded once the game's script has run (both use this thread).
  const firstScale = 0.25;
  const atlasFile = fetch("atlas.svg").then((r) => {
    if (!r.ok) throw new Error("atlas.svg: " + r.status);
    return r.blob();
  });
  let atlasDone;
  const atlasReady = new Promise((resolve) => { atlasDone = resolve; });
  let atlasVectors = null;
  async function decodeAtlas() {
    const img = new Image();
    const url = URL.createObjectURL(await atlasFile);
    try {
      img.src = url;
      await img.decode();
    } finally {
      URL.revokeObjectURL(url);
    }
    atlasVectors = img;
  }
  function rasterAtlas(scale) {
    const out = document.createElement("canvas");
    out.width = Math.round(atlasVectors.naturalWidth * scale);
    out.height = Math.round(atlasVectors.naturalHeight * scale);
    out.getContext("2d", { willReadFrequently: true }).drawImage(atlasVectors, 0, 0, out.width, out.height);
    page.atlas = { canvas: out, scale: scale };
  }
  // page.atlasPending stays true while the game should look for a raster.
  page.atlasPending = true;
  function sharperAtlas() {
    const scale = atlasVectors ? atlasScale(atlasVectors.naturalWidth) : 0;
    if (scale > firstScale) rasterAtlas(scale);
    else page.atlasPending = false;
    atlasVectors = null;
  }

  // The scale in quarters (sprites fill whole pixels at those) that gives
  // about one texel per screen pixel: the game is 6 units across and the
  // atlas holds 160 pixels a unit at scale 1. Capped for memory and time,
  // and to what the GPU takes.
  function atlasScale(atlasWidth) {
    const across = Math.min(window.innerWidth, window.innerHeight * 9 / 16) * (window.devicePixelRatio || 1);
    let scale = Math.ceil(across / 6 / 160 * 4) / 4;
    while (scale > 0.25 && atlasWidth * scale > maxTexture) scale -= 0.25;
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
  script.onload = () =>
    decodeAtlas()
      .then(() => rasterAtlas(firstScale))
      .catch((e) => console.warn("atlas: " + e))
      .finally(atlasDone);
  script.onerror = () => page.fail("The game could not be loaded. Check the connection and reload.");
  document.body.appendChild(script);

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker: " + e));
    });
  }
})();
