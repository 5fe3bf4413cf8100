// Eight hours away in the web build: the page's test hook runs the op away
// (as a start after an eight-hour absence) several times and the time of
// each, measured in the page, is set against its goal. Exits 1 when the
// slowest is over the goal.
//   node bench/web-away.mjs [RUNS] [GOAL_MS]
// Needs the web build (make web or make test) and tests/web's node modules.
import { startServer, launchBrowser, waitFirstFrame } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 20);
const goalMs = Number(process.argv[3] || 1000);

const server = await startServer();
const browser = await launchBrowser();
let code = 0;
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.goto(server.url + "?test");
  await waitFirstFrame(page);
  const times = await page.evaluate((n) => {
    const out = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      const reply = JSON.parse(window.roadside.send('{"op":"away","seconds":28800}'));
      out.push(performance.now() - start);
      if (!reply.ok || reply.seconds !== 28800) throw new Error(JSON.stringify(reply));
    }
    return out;
  }, runs);
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const worst = times[times.length - 1];
  console.log(`web: 8 h away in ${median.toFixed(3)} ms (median of ${runs}), slowest ${worst.toFixed(3)} ms; ` +
              `goal ${goalMs} ms (${((worst / goalMs) * 100).toFixed(3)} % of it)`);
  if (worst > goalMs) code = 1;
} finally {
  await browser.close();
  await server.stop();
}
process.exit(code);
