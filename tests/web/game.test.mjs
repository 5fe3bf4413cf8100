// Playing the web build as a phone: touches through the browser reach the
// game exactly once, the saved game survives a reload, and a save the
// browser refuses is shown and retried. The game is read through the page's
// test hook (?test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, waitFirstFrame, send, desktop } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

async function value(page, object, field) {
  const r = await send(page, { op: "get", object, field });
  assert.ok(r.ok, JSON.stringify(r));
  return r.value;
}

async function priceCents(page) {
  return (await value(page, "PriceUI", "priceGas")) * 100 + (await value(page, "PriceUI", "priceGasCent"));
}

async function cssOf(page, object) {
  const r = await send(page, { op: "screen", object });
  assert.ok(r.ok, JSON.stringify(r));
  return { x: r.css[0], y: r.css[1] };
}

// Where the object is once it stopped moving (the menu pans into place).
async function restingCssOf(page, object) {
  let last = await cssOf(page, object);
  for (let i = 0; i < 40; ++i) {
    await page.waitForTimeout(100);
    const now = await cssOf(page, object);
    if (Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
    last = now;
  }
  assert.fail(`${object} keeps moving`);
}

// Frames run in real time: let a few of them pass.
const settle = (page) => page.waitForTimeout(250);

// With money enough, a touch on the dispenser button buys one more.
async function buyDispenser(page) {
  assert.ok((await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 50000 })).ok);
  const count = await value(page, "Dystrybutory", "dystrCount");
  const button = await restingCssOf(page, "ButtonDystrybutor");
  await page.touchscreen.tap(button.x, button.y);
  await settle(page);
  assert.equal(await value(page, "Dystrybutory", "dystrCount"), count + 1);
  assert.ok((await value(page, "PriceUI", "myMoney")) < 50000, "the dispenser was paid for");
}

// A one-finger drag through the browser's own touch events.
async function swipe(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [p] });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

test("a tap on the price board raises the price by one step, exactly once", async () => {
  await withGame(server.url + "?test", async ({ page, errors }) => {
    assert.equal(await value(page, "Main Camera", "pulpitEkran"), 3);
    const board = await cssOf(page, "PriceUI");
    for (let tap = 1; tap <= 3; ++tap) {
      const gain = (await value(page, "PriceUI", "my_ClickBonus")) + 1;
      const before = await priceCents(page);
      await page.touchscreen.tap(board.x, board.y);
      await settle(page);
      assert.equal(await priceCents(page), before + gain, `tap ${tap}`);
    }
    assert.deepEqual(errors, []);
  });
});

test("on a desktop browser a mouse click raises the price exactly once", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    const board = await cssOf(page, "PriceUI");
    const gain = (await value(page, "PriceUI", "my_ClickBonus")) + 1;
    const before = await priceCents(page);
    await page.mouse.click(board.x, board.y);
    await settle(page);
    assert.equal(await priceCents(page), before + gain);
  }, { device: desktop });
});

test("in landscape the game keeps its portrait shape and touches land where they are drawn", async () => {
  const landscape = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  await withGame(server.url + "?test", async ({ page }) => {
    const box = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { left: r.left, width: r.width, height: r.height };
    });
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `portrait shape ${box.width}x${box.height}`);
    assert.ok(Math.abs(box.left - (844 - box.width) / 2) < 1, "centred");
    // A button, not the board: a press anywhere on the main screen counts as
    // a price tap, a purchase only lands on the button itself.
    await buyDispenser(page);
  }, { device: landscape });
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
    // Headless chromium does not always hold the sound back before a
    // gesture, so only the state after the first tap is certain. The sound
    // opens after the first frame, so a busy machine may not be there yet.
    await page.waitForFunction(() => window.audioContexts.length > 0);
    assert.equal((await state()).length, 1, "the game opened one sound output");
    const board = await cssOf(page, "PriceUI");
    await page.touchscreen.tap(board.x, board.y);
    await settle(page);
    assert.deepEqual(await state(), ["running"]);
  }, { init: recordAudioContexts });
});

test("a swipe moves the camera to the next screen", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    assert.equal(await value(page, "Main Camera", "pulpitEkran"), 3);
    await swipe(page, { x: 330, y: 300 }, { x: 60, y: 300 });
    await page.waitForTimeout(1000);
    const screen = await value(page, "Main Camera", "pulpitEkran");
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
    for (let i = 0; i < 4; ++i) await page.touchscreen.tap(board.x, board.y);
    await settle(page);
    const price = await priceCents(page);
    assert.ok(price > 100, `price ${price}`);
    const saved = await page.evaluate(() => localStorage.getItem("roadside:totalPriceCent"));
    assert.equal(saved, `i:${price % 100}`);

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
    const board = await cssOf(page, "PriceUI");
    await page.touchscreen.tap(board.x, board.y);
    await settle(page);
    const notice = await page.evaluate(() => {
      const n = document.getElementById("notice");
      return { hidden: n.hidden, text: n.textContent, visible: n.getBoundingClientRect().height > 0 };
    });
    assert.ok(!notice.hidden && notice.visible, "the message is on screen");
    assert.match(notice.text, /could not be saved/);
    assert.match(notice.text, /QuotaExceededError/);

    const price = await priceCents(page);
    await page.evaluate(() => { window.refuseWrites = false; });
    await settle(page);
    assert.ok(await page.evaluate(() => document.getElementById("notice").hidden), "the message goes once saved");
    assert.equal(await page.evaluate(() => localStorage.getItem("roadside:totalPriceCent")), `i:${price % 100}`);
  }, { init: refuseWrites });
});

test("with storage blocked the game still starts and says it cannot save", async () => {
  const blockStorage = () => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("storage is blocked", "SecurityError"); },
    });
  };
  await withGame(server.url + "?test", async ({ page }) => {
    const notice = await page.evaluate(() => {
      const n = document.getElementById("notice");
      return { hidden: n.hidden, text: n.textContent };
    });
    assert.ok(!notice.hidden, "the message is on screen");
    assert.match(notice.text, /does not let the game save/);
    assert.match(notice.text, /SecurityError/);
    const board = await cssOf(page, "PriceUI");
    const before = await priceCents(page);
    await page.touchscreen.tap(board.x, board.y);
    await settle(page);
    assert.ok((await priceCents(page)) > before, "the game plays on");
  }, { init: blockStorage });
});
