// Playing the web build as a phone: touches through the browser reach the
// game exactly once, the saved game survives a reload, and a save the
// browser refuses is shown and retried. The game is read through the page's
// test hook (?test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, waitFirstFrame, send, desktop, until, untilInPage, framesPass, savedGame,
         value, screenshotStats } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

async function priceCents(page) {
  return (await value(page, "PriceUI", "priceGas")) * 100 + (await value(page, "PriceUI", "priceGasCent"));
}

async function cssOf(page, object) {
  const r = await send(page, { op: "screen", object });
  assert.ok(r.ok, JSON.stringify(r));
  return { x: r.css[0], y: r.css[1] };
}

// Where the object is once it stopped moving (the camera pans into place at
// the start): the same place over several frames.
async function restingCssOf(page, object) {
  let last = await cssOf(page, object);
  await until(`${object} to stop moving`, async () => {
    await framesPass(page, 6);
    const now = await cssOf(page, object);
    const moved = Math.hypot(now.x - last.x, now.y - last.y);
    last = now;
    return moved;
  }, (moved) => moved < 0.5);
  return last;
}

// The price the board shows once it changed from `before`, after a few more
// frames: a touch counted twice would show by then.
async function priceAfterChange(page, before, what) {
  await until(what, () => priceCents(page), (p) => p !== before);
  await framesPass(page, 5);
  return priceCents(page);
}

// A tap on the price board that the game counted: returns the new price.
async function tapBoard(page, board, tap = (x, y) => page.touchscreen.tap(x, y)) {
  const gain = (await value(page, "PriceUI", "my_ClickBonus")) + 1;
  const before = await priceCents(page);
  await tap(board.x, board.y);
  const after = await priceAfterChange(page, before, "the tap on the price board to change the price");
  assert.equal(after, before + gain, `one tap raises ${before} by ${gain} cents`);
  return after;
}

// With money enough, a touch on the dispenser button buys one more.
async function buyDispenser(page) {
  assert.ok((await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 50000 })).ok);
  await until("the dispenser button to see the money", () => value(page, "ButtonDystrybutor", "myMoney"),
              (m) => m >= 50000);
  const count = await value(page, "Dystrybutory", "dystrCount");
  const button = await restingCssOf(page, "ButtonDystrybutor");
  await page.touchscreen.tap(button.x, button.y);
  await until("the dispenser count to change", () => value(page, "Dystrybutory", "dystrCount"), (n) => n !== count);
  assert.equal(await value(page, "Dystrybutory", "dystrCount"), count + 1);
  assert.ok((await value(page, "PriceUI", "myMoney")) < 50000, "the dispenser was paid for");
}

async function cameraX(page) {
  const r = await send(page, { op: "object", object: "Main Camera" });
  assert.ok(r.ok, JSON.stringify(r));
  return r.localPosition[0];
}

// A one-finger drag through the browser's own touch events, a step a frame;
// the finger holds at the end until the camera has followed it off the main
// screen (it follows a finger held for a moment), then lifts.
async function swipe(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
    for (let i = 1; i <= steps; ++i) {
      const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [p] });
      await framesPass(page, 1);
    }
    await until("the camera to follow the finger off the main screen", () => cameraX(page),
                (x) => x > 3.1 || x < -3.0);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } finally {
    await cdp.detach();
  }
}

test("a tap on the price board raises the price by one step, exactly once", async () => {
  await withGame(server.url + "?test", async ({ page, errors }) => {
    assert.equal(await value(page, "Main Camera", "pulpitEkran"), 3);
    const board = await cssOf(page, "PriceUI");
    for (let tap = 1; tap <= 3; ++tap) await tapBoard(page, board);
    assert.deepEqual(errors, []);
  });
});

test("on a desktop browser a mouse click raises the price exactly once", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    await tapBoard(page, await cssOf(page, "PriceUI"), (x, y) => page.mouse.click(x, y));
  }, { device: desktop });
});

// Wide pages: the canvas fills the page, the game plays in a centred column
// of it (9:16 of the height; its left edge and width in CSS pixels below)
// and the world's scenery fills the sides. A tap where a control is drawn
// in the column presses that control; taps on the sides reach nothing.
const widePages = [
  { name: "a phone held sideways", viewport: { width: 844, height: 390 }, dpr: 2, touch: true,
    column: { left: 312.5, width: 219 } },
  { name: "a 1024x768 tablet held sideways", viewport: { width: 1024, height: 768 }, dpr: 2, touch: true,
    column: { left: 296, width: 432 } },
  { name: "a 1280x720 desktop browser", viewport: { width: 1280, height: 720 }, dpr: 1, touch: false,
    column: { left: 437, width: 405 } },
];
for (const wide of widePages)
test(`on ${wide.name} the page is the game's column with scenery beside it; taps land where drawn`, async () => {
  const device = { viewport: wide.viewport, deviceScaleFactor: wide.dpr, hasTouch: wide.touch, isMobile: wide.touch };
  const tap = (page, x, y) => (wide.touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
  await withGame(server.url + "?test", async ({ page }) => {
    const box = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { left: r.left, width: r.width, height: r.height, pixels: c.width };
    });
    assert.deepEqual(box, { left: 0, width: wide.viewport.width, height: wide.viewport.height,
                            pixels: wide.viewport.width * wide.dpr }, "the canvas fills the page");
    // Where the column draws a control, worked out here from the column and
    // the control's place in it (pixels from its bottom left).
    const drawnAt = async (object) => {
      const r = await send(page, { op: "screen", object });
      assert.ok(r.ok, JSON.stringify(r));
      const at = { x: wide.column.left + r.pixel[0] / wide.dpr, y: wide.viewport.height - r.pixel[1] / wide.dpr };
      assert.ok(Math.abs(at.x - r.css[0]) < 0.5 && Math.abs(at.y - r.css[1]) < 0.5,
                `${object} drawn at ${JSON.stringify(at)}, the test hook says ${r.css}`);
      return at;
    };

    // The sides show the world from top to bottom (sky, hills, road,
    // ground), not the page's navy or a flat bar.
    const heights = [0.05, 0.3, 0.55, 0.8, 0.95];
    for (const fx of [0.02, 0.98]) {
      const { at } = await screenshotStats(page, { points: heights.map((fy) => [fx, fy]) });
      for (const c of at) assert.notDeepEqual(c, [0x1d, 0x35, 0x57], `the page's navy at x ${fx}: ${JSON.stringify(at)}`);
      assert.ok(new Set(at.map(String)).size >= 3, `one flat colour down the side at x ${fx}: ${JSON.stringify(at)}`);
    }

    // Taps on the scenery at the price board's height do nothing; the next
    // tap on the board raises the price by one step (a tap counted beside
    // the column would have shown by then).
    await until("the camera to rest on the main screen", () => cameraX(page), (x) => Math.abs(x) < 0.01);
    const board = await drawnAt("PriceUI");
    const before = await priceCents(page);
    for (const x of [wide.column.left - 30, wide.column.left + wide.column.width + 30, 5, wide.viewport.width - 5])
      await tap(page, x, board.y);
    await framesPass(page, 5);
    assert.equal(await priceCents(page), before, "a tap beside the column changed the price");
    await tapBoard(page, board, (x, y) => tap(page, x, y));

    // A button: a tap beside it on the scenery buys nothing, one on it buys.
    assert.ok((await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 50000 })).ok);
    await until("the dispenser button to see the money", () => value(page, "ButtonDystrybutor", "myMoney"),
                (m) => m >= 50000);
    const count = await value(page, "Dystrybutory", "dystrCount");
    const rest = await restingCssOf(page, "ButtonDystrybutor");
    const button = await drawnAt("ButtonDystrybutor");
    assert.ok(Math.hypot(rest.x - button.x, rest.y - button.y) < 0.5);
    await tap(page, wide.column.left - 30, button.y);
    await tap(page, wide.column.left + wide.column.width + 30, button.y);
    await framesPass(page, 5);
    assert.equal(await value(page, "Dystrybutory", "dystrCount"), count, "a tap on the scenery bought a dispenser");
    await tap(page, button.x, button.y);
    await until("the dispenser count to change", () => value(page, "Dystrybutory", "dystrCount"), (n) => n !== count);
    assert.equal(await value(page, "Dystrybutory", "dystrCount"), count + 1);
  }, { device });
});

test("the sound starts at the first tap", async () => {
  const recordAudioContexts = () => {
    const Original = window.AudioContext;
    window.audioContexts = [];
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        window.audioContexts.push(this);
      }
    };
  };
  await withGame(server.url + "?test", async ({ page }) => {
    const state = () => page.evaluate(() => window.audioContexts.map((c) => c.state));
    // The game opens its sound a few frames after the first one.
    await untilInPage(page, "the game to open its sound output", () => window.audioContexts.length > 0);
    // Headless chromium does not always hold the sound back before a
    // gesture, so only the state after the first tap is certain.
    const board = await cssOf(page, "PriceUI");
    await page.touchscreen.tap(board.x, board.y);
    await untilInPage(page, "the sound to run after the tap",
                      () => window.audioContexts.some((c) => c.state === "running"));
    assert.deepEqual(await state(), ["running"], "one sound output, running");
  }, { init: recordAudioContexts });
});

test("a swipe moves the camera to the next screen", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    assert.equal(await value(page, "Main Camera", "pulpitEkran"), 3);
    await swipe(page, { x: 330, y: 300 }, { x: 60, y: 300 });
    const screen = await until("the camera to leave the main screen", () => value(page, "Main Camera", "pulpitEkran"),
                               (s) => s !== 3);
    assert.ok(screen === 2 || screen === 4, `screen ${screen}`);
  });
});

test("a purchase with enough money buys a dispenser", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    await buyDispenser(page);
  });
});

test("the saved game survives a reload", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    const board = await cssOf(page, "PriceUI");
    let price = 0;
    for (let i = 0; i < 4; ++i) price = await tapBoard(page, board);
    assert.ok(price > 100, `price ${price}`);
    await until(`the price ${price} to be saved`, () => savedGame(page), (v) => v && v.totalPriceCent === price % 100);

    await page.evaluate(() => { window.roadsideFirstFrameMs = undefined; });
    await page.reload();
    await waitFirstFrame(page);
    assert.equal(await priceCents(page), price);
  });
});

test("a save the browser refuses is shown to the player and retried", async () => {
  const refuseWrites = () => {
    window.refuseWrites = true;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.refuseWrites) throw new DOMException("the quota is full", "QuotaExceededError");
      return setItem.call(this, k, v);
    };
  };
  await withGame(server.url + "?test", async ({ page }) => {
    const price = await tapBoard(page, await cssOf(page, "PriceUI"));
    await untilInPage(page, "the notice that the game was not saved", () => !document.getElementById("notice").hidden);
    const notice = await page.evaluate(() => {
      const n = document.getElementById("notice");
      return { hidden: n.hidden, text: n.textContent, visible: n.getBoundingClientRect().height > 0 };
    });
    assert.ok(!notice.hidden && notice.visible, "the message is on screen");
    assert.match(notice.text, /could not be saved/);
    assert.match(notice.text, /QuotaExceededError/);

    await page.evaluate(() => { window.refuseWrites = false; });
    await untilInPage(page, "the notice to go once saved", () => document.getElementById("notice").hidden);
    assert.equal((await savedGame(page)).totalPriceCent, price % 100);
  }, { init: refuseWrites });
});

test("with storage blocked the game still starts and says it cannot save", async () => {
  const blockStorage = () => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("storage is blocked", "SecurityError"); },
    });
  };
  await withGame(server.url + "?test", async ({ page }) => {
    await untilInPage(page, "the notice that the game cannot save", () => !document.getElementById("notice").hidden);
    const notice = await page.evaluate(() => document.getElementById("notice").textContent);
    assert.match(notice, /does not let the game save/);
    assert.match(notice, /SecurityError/);
    // The game plays on.
    await tapBoard(page, await cssOf(page, "PriceUI"));
  }, { init: blockStorage });
});
