// Time away in the browser: a page hidden for longer than a minute and shown
// again runs that time at the station and says so; a short absence says
// nothing. The page's clock (Date.now, which the game's wall clock reads) is
// moved ahead while it is hidden.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, send, until, framesPass, savedGame, value } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

// Date.now as the page sees it, moved by window.roadsideClockShift ms; and
// the page's visibility as the test sets it (headless chromium keeps every
// tab visible).
const shiftableClock = () => {
  const real = Date.now.bind(Date);
  window.roadsideClockShift = 0;
  Date.now = () => real() + window.roadsideClockShift;
  window.roadsideVisibility = "visible";
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => window.roadsideVisibility });
  Object.defineProperty(document, "hidden", { configurable: true, get: () => window.roadsideVisibility === "hidden" });
};

const setVisibility = (page, state) =>
  page.evaluate((v) => {
    window.roadsideVisibility = v;
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);

// The page goes to the background: it is told so, then frozen as a browser
// freezes a hidden tab (no animation frames, no timers); and comes back.
async function hide(page, context) {
  await setVisibility(page, "hidden");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
  return cdp;
}
async function show(page, cdp) {
  await cdp.send("Page.setWebLifecycleState", { state: "active" });
  await setVisibility(page, "visible");
  await cdp.detach();
}

const summaryCount = async (page) => (await send(page, { op: "count", object: "AwayWelcome(Clone)" })).value;

for (const { away, counts } of [{ away: 30, counts: false }, { away: 2 * 3600, counts: true }]) {
  test(`a page hidden for ${away} s and shown again ${counts ? "earns that time" : "earns nothing"}`, async () => {
    await withGame(server.url + "?test", async ({ page, context, errors }) => {
      await framesPass(page, 5);
      const money = await value(page, "PriceUI", "myMoney");
      const frozen = await hide(page, context);
      // The hidden page saved the moment it was last seen.
      const saved = await until("the hidden page to save its last moment", () => savedGame(page),
                                (v) => v && typeof v.lastSeenUtc === "string");
      const hiddenAt = Number(saved.lastSeenUtc);
      assert.ok(Math.abs(hiddenAt - (await page.evaluate(() => Date.now())) / 1000) < 5, saved.lastSeenUtc);
      await page.evaluate((ms) => { window.roadsideClockShift += ms; }, away * 1000);
      await show(page, frozen);
      await framesPass(page, 5);
      if (counts) {
        await until("the welcome-back summary", () => summaryCount(page), (n) => n === 1);
        const text = (await send(page, { op: "get", object: "AwayWelcome(Clone)/Text", component: "TextLabel",
                                         field: "text" })).value;
        assert.match(text, /^While you were away \(2 h\):\n\+\d+(\.\d)?k?, \d+ cars$/);
        // The shift, and the real seconds that hiding and showing took (a
        // loaded machine takes one or two): no more than the page's clock moved.
        const shownBy = Math.floor((await page.evaluate(() => Date.now())) / 1000);
        const seconds = await value(page, "AwayEarnings", "lastSeconds");
        assert.ok(seconds >= away && seconds <= shownBy - hiddenAt, `${seconds} s away, ${shownBy - hiddenAt} s at most`);
        const earned = await value(page, "AwayEarnings", "lastMoney");
        assert.ok(earned > 20000, `earned ${earned}`);
        assert.ok((await value(page, "PriceUI", "myMoney")) >= money + earned);
        // Closed with its button, it stays closed.
        const close = await send(page, { op: "screen", object: "AwayWelcome(Clone)/Close" });
        assert.ok(close.ok, JSON.stringify(close));
        await page.touchscreen.tap(close.css[0], close.css[1]);
        await until("the summary to close", () => summaryCount(page), (n) => n === 0);
      } else {
        assert.equal(await summaryCount(page), 0);
        assert.equal(await value(page, "AwayEarnings", "lastSeconds"), 0);
      }
      assert.deepEqual(errors, []);
    }, { init: shiftableClock });
  });
}
