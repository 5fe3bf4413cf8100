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
      // Navigation to first frame, for the browser tests and the curious.
      window.roadsideFirstFrameMs = performance.now();
    },
  };
  window.roadsidePage = page;

  function hasWebGL() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== "object") {
    page.fail("This game needs WebAssembly, which this browser does not offer.");
    return;
  }
  if (!hasWebGL()) {
    page.fail("This game draws with WebGL, which this browser does not offer or has switched off. " +
              "Turn on hardware acceleration or try another browser.");
    return;
  }

  // Long presses and double taps must not open menus or zoom.
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault(), { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault(), { passive: false });

  window.Module = {
    canvas: canvas,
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
