// Helpers of the browser tests: a static server for the built site on a free
// loopback port, Debian's chromium through playwright-core as a phone, waits
// for a condition, and pixel reading of screenshots.
//
// The tests run beside other work on a shared machine, so no test waits for
// a time: each waits for what it needs to see (the game's frames run in real
// time and slow down under load), up to `patience`, and then fails naming
// what it waited for.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as delay } from "node:timers/promises";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = path.resolve(process.env.ROADSIDE_WEB_SITE || path.join(here, "../../build/web/site"));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// Serves the site; stop() closes every connection so the page really loses
// it. `overrides` maps a path ("/sw.js") to a function of the file's text
// that returns what to serve instead (a new build, for instance). `root`
// serves another folder (the benchmarks' peer pages).
export async function startServer(root = siteDir) {
  const sockets = new Set();
  const requests = [];
  const overrides = new Map();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://x");
    requests.push(url.pathname);
    if (overrides.has(url.pathname)) {
      const text = await readFile(path.join(root, url.pathname), "utf8");
      res.writeHead(200, { "Content-Type": types[path.extname(url.pathname)], "Cache-Control": "no-cache" });
      res.end(overrides.get(url.pathname)(text));
      return;
    }
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = path.join(file, "index.html");
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(body);
    } catch {
      res.writeHead(404).end("not found");
    }
  });
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    overrides,
    async stop() {
      const closed = new Promise((resolve) => server.close(resolve));
      for (const s of sockets) s.destroy();
      await closed;
    },
  };
}

export const chromiumArgs = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync"];

// A phone (390x844 at 3x, touch) and a desktop browser (mouse only).
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const desktop = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false };

// How long any one wait may last before its test fails. Far above what a
// busy machine needs: only a fault reaches it.
export const patience = 60000;

// Reads `read()` until `done(value)` holds and returns that value; after
// `patience` fails with `what` and the last value read.
export async function until(what, read, done) {
  const end = Date.now() + patience;
  for (;;) {
    const value = await read();
    if (done(value)) return value;
    if (Date.now() > end)
      throw new Error(`waited ${patience / 1000} s for ${what}; last seen: ${JSON.stringify(value)}`);
    await delay(20); // how often to look, not how long to wait
  }
}

// page.waitForFunction(fn, arg) up to `patience`; a timeout fails with `what`.
export async function untilInPage(page, what, fn, arg) {
  try {
    return await page.waitForFunction(fn, arg, { timeout: patience });
  } catch (e) {
    if (e.name !== "TimeoutError") throw e;
    throw new Error(`waited ${patience / 1000} s in the page for ${what}`);
  }
}

// Waits until the page drew `n` more animation frames: the game runs one
// frame in each, so input sent before has been seen by at least n - 1.
export async function framesPass(page, n) {
  const frames = page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
  frames.catch(() => {}); // a page closed after a timeout is no second failure
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`waited ${patience / 1000} s for ${n} animation frames`)), patience);
  });
  try {
    await Promise.race([frames, late]);
  } finally {
    clearTimeout(timer);
  }
}

// A fresh browser with its own profile folder; close() removes it.
export async function launchBrowser({ device = phone, args = [] } = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), "roadside-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [...chromiumArgs, ...args],
    ...device,
  });
  context.setDefaultTimeout(patience);
  context.setDefaultNavigationTimeout(patience);
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game and waits for its first frame; collects console errors.
export async function openGame(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  // A game-services request the page's origin cannot answer (no
  // roadside-server behind it, or none at all offline) is the game playing
  // offline, which its status line shows, not a fault of the page.
  page.on("console", (m) => {
    if (m.type() === "error" && !(m.location().url || "").includes("/api/v1/")) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url);
  await waitFirstFrame(page);
  return { page, errors };
}

// Runs `body({ page, errors, context })` with the game open in a fresh
// browser (a phone unless `device` says otherwise), and closes it after.
// `init` runs in the page before any of its scripts (addInitScript).
export async function withGame(url, body, { init, device } = {}) {
  const browser = await launchBrowser({ device });
  try {
    if (init) await browser.context.addInitScript(init);
    const { page, errors } = await openGame(browser.context, url);
    return await body({ page, errors, context: browser.context });
  } finally {
    await browser.close();
  }
}

export async function waitFirstFrame(page) {
  await untilInPage(page, "the game's first frame", () => typeof window.roadsideFirstFrameMs === "number");
}

// What a screenshot shows, decoded and counted by the browser on a blank
// page: the share of pixels whose colour differs from `background` (rgb),
// the number of distinct colours, and the colour at each of `points`
// (fractions of the width and height, from the top left).
export async function screenshotStats(page, { background = [0, 0, 0], points = [] } = {}) {
  const png = await page.screenshot();
  const blank = await page.context().newPage();
  try {
    return await blank.evaluate(async ({ b64, background, points }) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let other = 0;
      const colours = new Set();
      for (let i = 0; i < d.length; i += 4) {
        if (Math.abs(d[i] - background[0]) > 2 || Math.abs(d[i + 1] - background[1]) > 2 ||
            Math.abs(d[i + 2] - background[2]) > 2)
          ++other;
        colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      }
      const at = points.map(([fx, fy]) => {
        const k = (Math.floor(fy * (c.height - 1)) * c.width + Math.floor(fx * (c.width - 1))) * 4;
        return [d[k], d[k + 1], d[k + 2]];
      });
      return { width: c.width, height: c.height, otherShare: other / (d.length / 4), colours: colours.size, at };
    }, { b64: png.toString("base64"), background, points });
  } finally {
    await blank.close();
  }
}

// One protocol request through the page's test hook (?test).
export async function send(page, request) {
  const line = await page.evaluate((l) => window.roadside.send(l), JSON.stringify(request));
  return JSON.parse(line);
}

// A registered field of an object, read through the test hook.
export async function value(page, object, field) {
  const r = await send(page, { op: "get", object, field });
  if (!r.ok) throw new Error(`get ${object}.${field}: ${JSON.stringify(r)}`);
  return r.value;
}

// The saved game as the page last wrote it: the values of the newest whole
// record of `prefix` ("roadside:" by default), or null when there is none.
export async function savedGame(page, prefix = "roadside:") {
  return page.evaluate((p) => {
    let newest = null;
    for (const slot of ["save.0", "save.1"]) {
      try {
        const r = JSON.parse(localStorage.getItem(p + slot));
        if (r && typeof r.generation === "number" && (!newest || r.generation > newest.generation)) newest = r;
      } catch (e) {
        // a damaged slot is no record
      }
    }
    return newest ? newest.values : null;
  }, prefix);
}
