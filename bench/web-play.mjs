// The web build in play, beside a minimal Phaser page of one sprite at the
// same canvas size (bench/web/phaser.html, Phaser from bench/web's
// package.json): headless Chromium on software GL as a 390x844 phone at 3x.
// For each page: the main thread's long tasks before its first frame, then
// after 10 s of play the wasm memory, the JS heap (after a collection) and
// the settled frame interval (median of the animation frames over 3 s).
// Then, from one more visit of each page, what its memory holds after 10 s
// of play (bench/heap-groups.mjs): the JS heap's objects and array buffers
// after a full collection, and its largest groups in a heap snapshot.
//   node bench/web-play.mjs [ROUNDS]
// Needs the web build, tests/web's and bench/web's node modules (make bench).
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer, launchBrowser, waitFirstFrame, untilInPage } from "../tests/web/support.mjs";
import { heapBreakdown } from "./heap-groups.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const rounds = Number(process.argv[2] || 3);
const playMs = 10000;
const sampleMs = 3000;

// Long tasks from the very start, kept for the measurement.
function watchLongTasks() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.benchLongTasks.push({ start: e.startTime, ms: e.duration });
  }).observe({ type: "longtask", buffered: true });
}

async function measure(url) {
  const browser = await launchBrowser({ args: ["--enable-precise-memory-info", "--js-flags=--expose-gc"] });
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
          if (t - stamps[0] < sampleMs) requestAnimationFrame(tick);
          else resolve();
        };
        requestAnimationFrame(tick);
      });
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
      gc();
      return {
        firstFrame: first,
        longestBefore: Math.max(0, ...before.map((t) => t.ms)),
        longBefore: before.reduce((s, t) => s + t.ms, 0),
        frameMs: gaps[Math.floor(gaps.length / 2)],
        wasm: typeof HEAP8 === "object" ? HEAP8.length : null,
        js: performance.memory.usedJSHeapSize,
      };
    }, sampleMs);
  } finally {
    await browser.close();
  }
}

const mib = (b) => (b === null ? "-" : (b / 1048576).toFixed(1) + " MiB");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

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

const game = await startServer();
const peer = await startServer(path.join(here, "web"));
const results = { game: [], phaser: [] };
const heaps = {};
try {
  for (let i = 0; i < rounds; i++) {
    results.game.push(await measure(game.url));
    results.phaser.push(await measure(peer.url + "phaser.html"));
  }
  heaps.game = await heapOf(game.url);
  heaps.phaser = await heapOf(peer.url + "phaser.html");
} finally {
  await game.stop();
  await peer.stop();
}
console.log(`web play, ${rounds} rounds each, 390x844 at 3x on software GL, after ${playMs / 1000} s of play:`);
console.log("page     frame interval   wasm memory   JS heap    first frame   longest task before it (all long)");
for (const [name, rs] of Object.entries(results)) {
  const m = (k) => median(rs.map((r) => r[k]));
  console.log(`${name.padEnd(8)} ${(m("frameMs").toFixed(1) + " ms").padStart(14)} ${mib(m("wasm")).padStart(13)} ` +
              `${mib(m("js")).padStart(9)} ${(m("firstFrame").toFixed(0) + " ms").padStart(13)}   ` +
              `${m("longestBefore").toFixed(0)} ms (${m("longBefore").toFixed(0)} ms)`);
}
const g = (k) => median(results.game.map((r) => r[k]));
const p = (k) => median(results.phaser.map((r) => r[k]));
console.log(`game / phaser frame interval: ${(g("frameMs") / p("frameMs")).toFixed(2)}x`);

console.log(`memory after ${playMs / 1000} s of play and a full collection (the JS heap is its objects and array buffers):`);
console.log("page       JS objects   array buffers   DOM objects   wasm memory");
for (const [name, h] of Object.entries(heaps))
  console.log(`${name.padEnd(8)} ${mib(h.objects).padStart(12)} ${mib(h.buffers).padStart(15)} ${mib(h.blink).padStart(13)} ` +
              `${mib(h.wasm).padStart(13)}`);
for (const [name, h] of Object.entries(heaps)) {
  console.log(`largest in the ${name} page's heap snapshot (self size, count):`);
  for (const g of h.groups) console.log(`  ${mib(g.bytes).padStart(10)}  ${g.name} (${g.count})`);
}
