// The web build in play, beside a minimal Phaser page of one sprite at the
// same canvas size (bench/web/phaser.html, Phaser from bench/web's
// package.json): headless Chromium on software GL as a 390x844 phone, at
// 3x and at 1x. For each page: the main thread's long tasks before its
// first frame, then after 10 s of play the wasm memory, the JS heap (after
// a collection), the settled frame interval (the animation frames of 3 s:
// median, mean and 90th percentile) and then the frame cost (3 s more of
// frames, each timed until the GPU has drawn it, which the interval rounds
// up to whole refreshes). Rounds interleave the pages, so a change in the
// machine's load falls on all of them alike.
//   node bench/web-play.mjs [ROUNDS] [--load N] [--dpr 3,1] [--site NAME=DIR]...
// --load N: N busy worker processes of the bench's own run during every
//   measurement, the same load for every page (default 0).
// --site NAME=DIR: another build's site to measure beside the game (say
//   main's, for before and after).
// Then, from one more visit of the game's and the Phaser page, what its
// memory holds after 10 s of play (bench/heap-groups.mjs): the JS heap's
// objects and array buffers after a full collection, and its largest
// groups in a heap snapshot.
// Needs the web build, tests/web's and bench/web's node modules (make bench).
import { fork } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer, launchBrowser, phone, waitFirstFrame, untilInPage, siteDir } from "../tests/web/support.mjs";
import { heapBreakdown } from "./heap-groups.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const playMs = 10000;
const sampleMs = 3000;

// A busy worker: spins until its parent disconnects.
if (process.argv[2] === "--busy") {
  process.on("disconnect", () => process.exit(0));
  for (;;) {
    const end = Date.now() + 50;
    while (Date.now() < end);
    await new Promise((r) => setImmediate(r));
  }
}

function options(argv) {
  const o = { rounds: 3, load: 0, dprs: [3, 1], sites: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "--load") o.load = Number(argv[++i]);
    else if (a === "--dpr") o.dprs = argv[++i].split(",").map(Number);
    else if (a === "--site") {
      const [name, dir] = argv[++i].split("=");
      o.sites.push({ name, dir: path.resolve(dir) });
    } else o.rounds = Number(a);
  }
  if (!(o.rounds >= 1) || !(o.load >= 0 && o.load <= 64) || o.dprs.some((d) => !(d > 0)) ||
      o.sites.some((s) => !s.name || !s.dir))
    throw new Error("usage: node bench/web-play.mjs [ROUNDS] [--load N (0-64)] [--dpr 3,1] [--site NAME=DIR]...");
  return o;
}

// Long tasks from the very start, kept for the measurement. And, while
// window.benchSync is set, each animation frame's callback timed up to
// the moment the GPU has drawn it (a one-pixel read waits for that): the
// frame's whole cost, which the display's interval rounds up to a whole
// number of refreshes.
function watchLongTasks() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.benchLongTasks.push({ start: e.startTime, ms: e.duration });
  }).observe({ type: "longtask", buffered: true });
  window.benchSync = false;
  window.benchDrawn = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.benchFrame = raf; // the bench's own ticks, untimed
  const pixel = new Uint8Array(4);
  window.requestAnimationFrame = (cb) => raf((t) => {
    if (!window.benchSync) return cb(t);
    const start = performance.now();
    cb(t);
    const canvas = document.querySelector("canvas");
    const gl = canvas && canvas.getContext("webgl");
    if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    window.benchDrawn.push(performance.now() - start);
  });
}

// N busy processes for the length of `body`.
async function underLoad(n, body) {
  const workers = Array.from({ length: n }, () => fork(fileURLToPath(import.meta.url), ["--busy"]));
  try {
    return await body();
  } finally {
    for (const w of workers) w.kill();
  }
}

async function measure(url, dpr) {
  const browser = await launchBrowser({ device: { ...phone, deviceScaleFactor: dpr },
                                        args: ["--enable-precise-memory-info", "--js-flags=--expose-gc"] });
  try {
    await browser.context.addInitScript(watchLongTasks);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(url);
    await waitFirstFrame(page);
    await untilInPage(page, `${playMs / 1000} s of play`,
                      (ms) => performance.now() >= window.roadsideFirstFrameMs + ms, playMs);
    return await page.evaluate(async (sampleMs) => {
      const first = window.roadsideFirstFrameMs;
      const before = window.benchLongTasks.filter((t) => t.start < first);
      const stamps = [];
      await new Promise((resolve) => {
        const tick = (t) => {
          stamps.push(t);
          if (t - stamps[0] < sampleMs) window.benchFrame(tick);
          else resolve();
        };
        window.benchFrame(tick);
      });
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
      window.benchSync = true;
      const drawnFrom = performance.now();
      await new Promise((resolve) => {
        const tick = () => (performance.now() - drawnFrom < sampleMs ? window.benchFrame(tick) : resolve());
        window.benchFrame(tick);
      });
      window.benchSync = false;
      const drawn = window.benchDrawn.slice(1);
      gc();
      return {
        firstFrame: first,
        longestBefore: Math.max(0, ...before.map((t) => t.ms)),
        longBefore: before.reduce((s, t) => s + t.ms, 0),
        gaps,
        drawn,
        canvas: (() => {
          const c = document.querySelector("canvas");
          return c ? [c.width, c.height] : null;
        })(),
        wasm: typeof HEAP8 === "object" ? HEAP8.length : null,
        js: performance.memory.usedJSHeapSize,
      };
    }, sampleMs);
  } finally {
    await browser.close();
  }
}

const mib = (b) => (b === null ? "-" : (b / 1048576).toFixed(1) + " MiB");
const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const mean = (xs) => xs.reduce((s, x) => s + x, 0) / xs.length;
const p90 = (xs) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

// What the page's memory holds after the same play.
async function heapOf(url) {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(url);
    await waitFirstFrame(page);
    await untilInPage(page, `${playMs / 1000} s of play`,
                      (ms) => performance.now() >= window.roadsideFirstFrameMs + ms, playMs);
    const heap = await heapBreakdown(browser.context, page);
    heap.wasm = await page.evaluate(() => (typeof HEAP8 === "object" ? HEAP8.length : null));
    return heap;
  } finally {
    await browser.close();
  }
}

function printHeaps(heaps) {
  console.log(`memory after ${playMs / 1000} s of play and a full collection (the JS heap is its objects and array buffers):`);
  console.log("page       JS objects   array buffers   DOM objects   wasm memory");
  for (const [name, h] of Object.entries(heaps))
    console.log(`${name.padEnd(8)} ${mib(h.objects).padStart(12)} ${mib(h.buffers).padStart(15)} ${mib(h.blink).padStart(13)} ` +
                `${mib(h.wasm).padStart(13)}`);
  for (const [name, h] of Object.entries(heaps)) {
    console.log(`largest in the ${name} page's heap snapshot (self size, count):`);
    for (const g of h.groups) console.log(`  ${mib(g.bytes).padStart(10)}  ${g.name} (${g.count})`);
  }
}

const o = options(process.argv.slice(2));
const servers = [];
try {
  const pages = [{ name: "game", server: await startServer(siteDir), file: "" }];
  for (const s of o.sites) pages.push({ name: s.name, server: await startServer(s.dir), file: "" });
  pages.push({ name: "phaser", server: await startServer(path.join(here, "web")), file: "phaser.html" });
  servers.push(...pages.map((p) => p.server));
  for (const dpr of o.dprs) {
    const results = new Map(pages.map((p) => [p.name, []]));
    for (let i = 0; i < o.rounds; i++)
      for (const p of pages)
        results.get(p.name).push(await underLoad(o.load, () => measure(p.server.url + p.file, dpr)));
    const canvas = results.get("game")[0].canvas;
    console.log(`web play, ${o.rounds} interleaved rounds, 390x844 at ${dpr}x (canvas ${canvas ? canvas.join("x") : "?"})` +
                ` on software GL, ${o.load} busy workers, after ${playMs / 1000} s of play:`);
    console.log("page        interval: median     mean      p90   frame cost: median      p90" +
                "   wasm memory   JS heap   first frame   longest task before it (all long)");
    const summary = new Map();
    for (const [name, rs] of results) {
      const gaps = rs.flatMap((r) => r.gaps);
      const drawn = rs.flatMap((r) => r.drawn);
      const m = (k) => median(rs.map((r) => r[k]));
      summary.set(name, median(gaps));
      console.log(`${name.padEnd(12)} ${(median(gaps).toFixed(1) + " ms").padStart(16)} ` +
                  `${(mean(gaps).toFixed(1) + " ms").padStart(8)} ${(p90(gaps).toFixed(1) + " ms").padStart(8)} ` +
                  `${(median(drawn).toFixed(1) + " ms").padStart(20)} ${(p90(drawn).toFixed(1) + " ms").padStart(8)} ` +
                  `${mib(m("wasm")).padStart(13)} ${mib(m("js")).padStart(9)} ` +
                  `${(m("firstFrame").toFixed(0) + " ms").padStart(13)}   ` +
                  `${m("longestBefore").toFixed(0)} ms (${m("longBefore").toFixed(0)} ms)`);
    }
    for (const [name, ms] of summary)
      if (name !== "phaser")
        console.log(`${name} / phaser median interval: ${(ms / summary.get("phaser")).toFixed(2)}x`);
  }
  const heaps = {};
  for (const p of [pages[0], pages[pages.length - 1]]) heaps[p.name] = await heapOf(p.server.url + p.file);
  printHeaps(heaps);
} finally {
  for (const s of servers) await s.stop();
}
