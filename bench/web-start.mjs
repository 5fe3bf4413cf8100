// The web build as a phone loads it: transfer size of every file of the
// site as the server sends it (Brotli where the build made it, else gzip), time from navigation to the first frame over several loads
// in headless Chromium (390x844 at 3x, touch), and the heap once the game
// has settled; then, over a few traced loads, the longest task on the page's
// main thread before the first frame and what took most of it. Exits 1 when
// the size or the median first frame is over its goal.
//   node bench/web-start.mjs [LOADS] [GOAL_MS] [GOAL_KB] [TRACED_LOADS]
// Needs the web build (make web or make test) and tests/web's node modules.
import { readdir, readFile } from "node:fs/promises";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { siteDir, startServer, launchBrowser, waitFirstFrame } from "../tests/web/support.mjs";

const loads = Number(process.argv[2] || 9);
const goalMs = Number(process.argv[3] || 1000);
const goalKb = Number(process.argv[4] || 500);
const tracedLoads = Number(process.argv[5] || 3);

// The renderer's trace of one load: its main thread's tasks from navigation
// to the first frame. Returns the `count` longest, each with the event
// inside it that took the most time (a script's evaluation, an image
// decode, a worker's message, which here starts the game's main()...).
async function longestTasksBeforeFirstFrame(url, count) {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const cdp = await browser.context.newCDPSession(page);
    const events = [];
    cdp.on("Tracing.dataCollected", (d) => events.push(...d.value));
    const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
    await cdp.send("Tracing.start", {
      transferMode: "ReportEvents",
      traceConfig: { includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel",
                                          "blink.user_timing", "v8", "loading"] },
    });
    await page.goto(url);
    await waitFirstFrame(page);
    const firstMs = await page.evaluate(() => window.roadsideFirstFrameMs);
    await cdp.send("Tracing.end");
    await done;
    const nav = events.find((e) => e.name === "navigationStart" && (e.args?.data?.documentLoaderURL || "").startsWith(url));
    if (!nav) return [];
    const end = nav.ts + firstMs * 1000;
    const main = events.filter((e) => e.pid === nav.pid && e.tid === nav.tid && e.ph === "X");
    const tasks = main.filter((e) => e.name === "RunTask" && e.ts >= nav.ts && e.ts < end).sort((a, b) => b.dur - a.dur);
    const wrappers = new Set(["RunTask", "ThreadControllerImpl::RunTask", "RunMicrotasks", "v8.callFunction"]);
    return tasks.slice(0, count).map((task) => {
      const inside = main.filter((e) => e !== task && !wrappers.has(e.name) && e.ts >= task.ts &&
                                        e.ts + e.dur <= task.ts + task.dur);
      const top = inside.reduce((a, b) => (!a || b.dur > a.dur ? b : a), null);
      const d = top?.args?.data || {};
      const what = top ? `${top.name}${d.url ? " " + d.url.replace(url, "") : ""}${d.functionName ? " " + d.functionName : ""}`
                       : "?";
      return { ms: task.dur / 1000, at: (task.ts - nav.ts) / 1000, what, topMs: top ? top.dur / 1000 : 0 };
    });
  } finally {
    await browser.close();
  }
}

// Each file as roadside-server sends it: its Brotli form (NAME.br, made by
// the build) to a browser that takes br, gzip to one that does not.
const names = (await readdir(siteDir)).sort();
let gzTotal = 0;
let total = 0;
for (const name of names.filter((n) => !n.endsWith(".br"))) {
  const bytes = await readFile(path.join(siteDir, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  const br = names.includes(`${name}.br`) ? (await readFile(path.join(siteDir, `${name}.br`))).length : gz;
  gzTotal += gz;
  total += br;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} bytes ${String(gz).padStart(8)} gzipped ${String(br).padStart(8)} br`);
}
console.log(`whole game: ${total} bytes as sent with br (${gzTotal} gzipped; goal ${goalKb * 1000})`);

const server = await startServer();
const times = [];
let heap = null;
try {
  for (let i = 0; i < loads; i++) {
    const browser = await launchBrowser({ args: ["--enable-precise-memory-info", "--js-flags=--expose-gc"] });
    try {
      const page = browser.context.pages()[0] || (await browser.context.newPage());
      await page.goto(server.url);
      await waitFirstFrame(page);
      times.push(await page.evaluate(() => window.roadsideFirstFrameMs));
      if (i === 0) {
        await page.waitForFunction(() => window.roadsidePage.atlasPending === false || window.roadsidePage.atlasScale > 0.25,
                                   null, { timeout: 20000 });
        // The start-up rasters are garbage by now; sample the heap a few
        // times, after a collection each, as the collector frees them.
        const js = [];
        for (let k = 0; k < 8; k++) {
          await page.waitForTimeout(500);
          js.push(await page.evaluate(() => (gc(), performance.memory.usedJSHeapSize)));
        }
        heap = await page.evaluate(() => ({ wasm: HEAP8.length, atlasScale: window.roadsidePage.atlasScale }));
        heap.js = js;
      }
    } finally {
      await browser.close();
    }
  }
  for (let i = 0; i < tracedLoads; i++) {
    const tasks = await longestTasksBeforeFirstFrame(server.url, 2);
    console.log(`longest main-thread tasks before the first frame: ${tasks.length ? "" : "not in the trace"}` +
                tasks.map((t) => `${t.ms.toFixed(0)} ms at ${t.at.toFixed(0)} ms (most of it ${t.what}, ` +
                                 `${t.topMs.toFixed(0)} ms)`).join("; "));
  }
} finally {
  await server.stop();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`first frame after navigation: ${times.map((t) => t.toFixed(0)).join(" ")} ms; median ${median.toFixed(0)} ms (goal ${goalMs})`);
if (heap)
  console.log(`heap after start: wasm ${(heap.wasm / 1048576).toFixed(0)} MB; JS ${heap.js.map((b) => (b / 1048576).toFixed(0)).join(" ")} MB ` +
              `over 4 s; atlas at scale ${heap.atlasScale}`);
process.exit(median > goalMs || total > goalKb * 1000 ? 1 : 0);
