// The web build as a phone opens it: headless chromium, 390x844, touch.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, launchBrowser, waitFirstFrame, screenshotStats, untilInPage, framesPass } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const pageBackground = [0x1d, 0x35, 0x57];

test("the page loads and draws the game full screen at the device pixel ratio", async () => {
  await withGame(server.url, async ({ page, errors }) => {
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height, loadingHidden: document.getElementById("loading").hidden,
               scrollable: document.documentElement.scrollHeight > innerHeight,
               firstFrameMs: window.roadsideFirstFrameMs, testHook: typeof window.roadside };
    });
    assert.equal(canvas.width, 390 * 3);
    assert.equal(canvas.height, 844 * 3);
    assert.ok(canvas.loadingHidden, "the loading indicator goes at the first frame");
    assert.ok(!canvas.scrollable, "the page does not scroll");
    assert.equal(canvas.testHook, "undefined", "without ?test the page exposes no protocol");
    const stats = await screenshotStats(page, { background: pageBackground });
    assert.ok(stats.otherShare > 0.9, `the game covers the screen (${stats.otherShare})`);
    assert.ok(stats.colours > 200, `the scene's art is drawn, not one flat colour (${stats.colours} colours)`);
    // The first frame draws from a quick small raster of the vector atlas;
    // a 3x phone then gets the sharpest one the game makes.
    await untilInPage(page, "the game to draw from the sharpest atlas",
                      () => window.roadsidePage.atlasScale === 0.75);
    assert.deepEqual(errors, []);
    console.log(`# first frame ${canvas.firstFrameMs.toFixed(0)} ms after navigation`);
  });
});

// Records, before the page's scripts run, every canvas they make and the
// pixels they read back into script.
function watchCanvases() {
  window.madeCanvases = [];
  window.readBackBytes = 0;
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (name, ...rest) {
    const el = create.call(this, name, ...rest);
    if (String(name).toLowerCase() === "canvas") window.madeCanvases.push(el);
    return el;
  };
  const read = CanvasRenderingContext2D.prototype.getImageData;
  CanvasRenderingContext2D.prototype.getImageData = function (...args) {
    const image = read.apply(this, args);
    window.readBackBytes += image.data.length;
    return image;
  };
}

test("once the sharpest atlas is up, the page holds no raster of it", async () => {
  await withGame(server.url, async ({ page, errors }) => {
    await untilInPage(page, "the game to draw from the sharpest atlas",
                      () => window.roadsidePage.atlasScale === 0.75);
    const left = await page.evaluate(() => ({
      made: window.madeCanvases.length,
      withPixels: window.madeCanvases.filter((c) => c.width * c.height > 0).map((c) => `${c.width}x${c.height}`),
      readBackBytes: window.readBackBytes,
      pending: window.roadsidePage.atlas,
    }));
    // The worker paints the atlas; a canvas the page made (the painting
    // where workers cannot) must be emptied once uploaded.
    assert.deepEqual(left.withPixels, [], "every canvas the page made for the atlas is emptied after its upload");
    // A copy read back into script on the page stays until a full
    // collection: for the sharp atlas, tens of megabytes.
    assert.equal(left.readBackBytes, 0, "the page's thread reads no atlas pixels back");
    assert.equal(left.pending, null, "no raster waits for an upload");
    assert.deepEqual(errors, []);
  }, { init: watchCanvases });
});

test("after the service worker installed, the game starts with the server gone", async () => {
  const own = await startServer();
  try {
    await withGame(own.url, async ({ page, errors }) => {
      await untilInPage(page, "the service worker to control the page", async () => {
        await navigator.serviceWorker.ready;
        return navigator.serviceWorker.controller !== null;
      });
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith("roadside-")));
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });
      for (const f of ["/", "/index.html", "/roadside.js", "/roadside.wasm", "/roadside.data", "/atlas-draw.json",
                       "/atlas-worker.js", "/atlas-replay.js",
                       "/manifest.webmanifest"])
        assert.ok(cached.includes(f), `${f} is cached (${cached.join(" ")})`);

      await own.stop();
      const served = own.requests.length;
      await page.evaluate(() => { window.roadsideFirstFrameMs = undefined; });
      await page.reload();
      await waitFirstFrame(page);
      const stats = await screenshotStats(page, { background: pageBackground });
      assert.ok(stats.colours > 200, `the game draws offline (${stats.colours} colours)`);
      assert.equal(own.requests.length, served, "nothing reached the stopped server");
      assert.deepEqual(errors, []);
    });
  } finally {
    await own.stop().catch(() => {});
  }
});

test("a new build's service worker replaces the old cache", async () => {
  const own = await startServer();
  try {
    await withGame(own.url, async ({ page }) => {
      const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith("roadside-")));
      await untilInPage(page, "the service worker to control the page",
                        async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller);
      const [first] = await cacheNames();
      assert.match(first, /^roadside-[0-9a-f]{16}$/);
      // The next visit after a new build (here: a service worker with
      // another version) installs it and drops the old cache.
      own.overrides.set("/sw.js", (text) => text.replace(first, "roadside-0123456789abcdef"));
      await page.reload();
      await untilInPage(page, "the new build's cache to replace the old one", async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith("roadside-"));
        return names.length === 1 && names[0] === "roadside-0123456789abcdef";
      });
    });
  } finally {
    await own.stop().catch(() => {});
  }
});

test("the manifest makes the game installable", async () => {
  await withGame(server.url, async ({ page }) => {
    const manifest = await page.evaluate(async () => {
      const href = document.querySelector('link[rel="manifest"]').href;
      const m = await (await fetch(href)).json();
      const icons = [];
      for (const icon of m.icons.filter((i) => i.type === "image/png")) {
        const img = new Image();
        img.src = new URL(icon.src, href).href;
        await img.decode();
        icons.push({ sizes: icon.sizes, width: img.naturalWidth, height: img.naturalHeight });
      }
      return { ...m, decoded: icons };
    });
    assert.equal(manifest.name, "Roadside");
    assert.ok(manifest.short_name);
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    assert.ok(manifest.start_url);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    for (const px of [192, 512])
      assert.ok(manifest.decoded.some((i) => i.sizes === `${px}x${px}` && i.width === px && i.height === px),
                `a ${px} px icon (${JSON.stringify(manifest.decoded)})`);
  });
});

const unreadable = [
  { what: "garbage", serve: (r) => r.fulfill({ contentType: "application/json", body: "this is not a picture" }) },
  { what: "a drawing of something else", serve: (r) => r.fulfill({ contentType: "application/json", body: '{"cells":3}' }) },
  { what: "missing", serve: (r) => r.fulfill({ status: 404, body: "not found" }) },
];
for (const { what, serve } of unreadable) {
  test(`pictures that cannot be read (${what}) are reported, not a blank or endless page`, async () => {
    const browser = await launchBrowser();
    try {
      const page = browser.context.pages()[0] || (await browser.context.newPage());
      await page.route(`${server.url}atlas-draw.json`, serve);
      await page.goto(server.url);
      await untilInPage(page, "the message that the pictures failed", () => !document.getElementById("failure").hidden);
      assert.match(await page.textContent("#failure"), /pictures could not be loaded/);
      assert.ok(await page.evaluate(() => document.getElementById("loading").hidden), "no endless loading");
    } finally {
      await browser.close();
    }
  });
}

// Where a worker cannot paint, the page paints the same drawing itself.
function keepNotes() {
  window.roadsideNotes = [];
  const info = console.info.bind(console);
  console.info = (...args) => {
    window.roadsideNotes.push(args.join(" "));
    info(...args);
  };
}
const withoutWorkerPainting = [
  { what: "no workers", init: () => { delete window.Worker; } },
  { what: "no 2D OffscreenCanvas in workers", init: () => {},
    route: ["/atlas-worker.js", (text) => "self.OffscreenCanvas = undefined;\n" + text] },
];
for (const { what, init, route } of withoutWorkerPainting) {
  test(`with ${what} the page paints the atlas itself and says so`, async () => {
    const own = await startServer();
    if (route) own.overrides.set(...route);
    try {
      await withGame(own.url, async ({ page, errors }) => {
        await untilInPage(page, "the game to draw from the sharpest atlas",
                          () => window.roadsidePage.atlasScale === 0.75);
        const stats = await screenshotStats(page, { background: pageBackground });
        assert.ok(stats.colours > 200, `the scene's art is drawn (${stats.colours} colours)`);
        const notes = await page.evaluate(() => window.roadsideNotes);
        assert.ok(notes.some((t) => /painted on the page's thread/.test(t)), `a console note (${notes.join(" | ")})`);
        assert.deepEqual(errors, []);
      }, { init: `(${keepNotes})(); (${init})();` });
    } finally {
      await own.stop();
    }
  });
}

test("without WebGL the page says so instead of staying blank", async () => {
  const browser = await launchBrowser({ args: ["--disable-3d-apis"] });
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(server.url);
    await untilInPage(page, "the message that WebGL is missing", () => !document.getElementById("failure").hidden);
    const text = await page.textContent("#failure");
    assert.match(text, /WebGL/);
    assert.ok(await page.evaluate(() => document.getElementById("loading").hidden), "no endless loading");
  } finally {
    await browser.close();
  }
});

// A normal session (taps, a swipe, the shop) writes no warning and no error
// to the console: the game's log lines are plain console lines. The headless
// browser's own GL driver notes (SwiftShader) are not the page's.
test("a normal session writes no warning and no error to the console", async () => {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const noise = [];
    page.on("console", (m) => {
      const location = m.location().url || "";
      if (m.type() !== "warning" && m.type() !== "error") return;
      if (/GL Driver Message/.test(m.text())) return;
      // Served without roadside-server behind it, the page plays offline.
      if (location.includes("/api/v1/")) return;
      noise.push(`${m.type()}: ${m.text()}`);
    });
    page.on("pageerror", (e) => noise.push(`page error: ${e}`));
    await page.goto(server.url);
    await waitFirstFrame(page);
    await page.touchscreen.tap(195, 300);
    await page.touchscreen.tap(300, 780);
    await framesPass(page, 120);
    assert.deepEqual(noise, []);
  } finally {
    await browser.close();
  }
});
