// The web build as a phone loads it: transfer size of every file of the
// site gzipped, time from navigation to the first frame over several loads
// in headless Chromium (390x844 at 3x, touch), and the heap once the game
// has settled. Exits 1 when the size or the median first frame is over its
// goal.
//   node bench/web-start.mjs [LOADS] [GOAL_MS] [GOAL_KB]
// Needs the web build (make web or make test) and tests/web's node modules.
import { readdir, readFile } from "node:fs/promises";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { siteDir, startServer, launchBrowser, waitFirstFrame } from "../tests/web/support.mjs";

const loads = Number(process.argv[2] || 9);
const goalMs = Number(process.argv[3] || 1000);
const goalKb = Number(process.argv[4] || 500);

let total = 0;
for (const name of (await readdir(siteDir)).sort()) {
  const bytes = await readFile(path.join(siteDir, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  total += gz;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} bytes ${String(gz).padStart(8)} gzipped`);
}
console.log(`whole game: ${total} bytes gzipped (goal ${goalKb * 1000})`);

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
