// The saved game in the browser's localStorage, as players meet it: two tabs
// of the game, storage filled to the brim, damaged values, and a save of the
// earlier one-item-per-key format. The game is read through the page's test
// hook (?test); storage is read and set up in the page itself.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, launchBrowser, waitFirstFrame, send, until, framesPass, savedGame,
         value } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

async function set(page, object, field, v) {
  const r = await send(page, { op: "set", object, field, value: v });
  assert.ok(r.ok, JSON.stringify(r));
}

const noticeText = (page) =>
  page.evaluate(() => {
    const n = document.getElementById("notice");
    return n.hidden ? "" : n.textContent;
  });

async function reopen(page) {
  await page.evaluate(() => { window.roadsideFirstFrameMs = undefined; });
  await page.reload();
  await waitFirstFrame(page);
}

// Counts the page's writes to the saved game and the game-services data.
const countSaveWrites = () => {
  window.saveWrites = 0;
  const ours = (k) => String(k).startsWith("roadside:") || String(k).startsWith("roadside-services:");
  for (const name of ["setItem", "removeItem"]) {
    const original = Storage.prototype[name];
    Storage.prototype[name] = function (k, ...rest) {
      if (ours(k)) ++window.saveWrites;
      return original.call(this, k, ...rest);
    };
  }
};

// A browser without Web Locks: the tabs share the save through the lease.
const withoutWebLocks = () => {
  Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
};

for (const { name, init } of [{ name: "Web Locks", init: undefined }, { name: "the lease", init: withoutWebLocks }]) {
  test(`two tabs (${name}): only one writes, the other says so and takes over when it closes`, async () => {
    await withGame(server.url + "?test", async ({ page: first, context }) => {
      await set(first, "PriceUI", "priceGas", 77);
      await until("the first tab to save", () => savedGame(first), (v) => v && v.totalPrice === 77);
      assert.equal(await noticeText(first), "", "the first tab owns the save and says nothing");

      const second = await context.newPage();
      await second.addInitScript(countSaveWrites);
      await second.goto(server.url + "?test");
      await waitFirstFrame(second);
      const notice = await until("the second tab to say the game is open elsewhere", () => noticeText(second),
                                 (t) => /open in another tab/.test(t));
      assert.match(notice, /nothing is saved/);
      assert.equal(await value(second, "PriceUI", "priceGas"), 77, "the second tab shows the saved game");
      // The second tab plays unsaved while the first goes on saving.
      await set(second, "PriceUI", "priceGas", 55);
      await set(first, "PriceUI", "priceGas", 78);
      await until("the first tab to save again", () => savedGame(first), (v) => v.totalPrice === 78);
      await framesPass(second, 30);
      assert.equal(await second.evaluate(() => window.saveWrites), 0, "the second tab wrote nothing");
      assert.equal((await savedGame(second)).totalPrice, 78);

      // The first tab's last change, then it closes.
      await set(first, "PriceUI", "priceGas", 79);
      await first.close();
      await until("the second tab to take over", () => noticeText(second), (t) => !/another tab/.test(t));
      await until("the second tab to play on from the closed tab's save", () => value(second, "PriceUI", "priceGas"),
                  (p) => p === 79);
      await set(second, "PriceUI", "priceGas", 80);
      await until("the second tab to save", () => savedGame(second), (v) => v.totalPrice === 80);
      assert.ok((await second.evaluate(() => window.saveWrites)) > 0);
    }, { init });
  });
}

// Writes junk under another key until not one more character fits.
const fillStorage = () => {
  let chunk = "x".repeat(1 << 21);
  let n = 0;
  while (chunk.length > 0) {
    try {
      localStorage.setItem(`junk:${n}`, chunk);
      ++n;
    } catch (e) {
      chunk = chunk.slice(0, chunk.length >> 1);
    }
  }
};
const freeStorage = () => {
  for (const k of Object.keys(localStorage)) if (k.startsWith("junk:")) localStorage.removeItem(k);
};

// A purchase with so much money that the save grows: on a full storage it
// cannot be written. Returns the money after it.
async function buyGarageRich(page) {
  await set(page, "PriceUI", "myMoney", 5000000000000);
  await until("the garage button to see the money", () => value(page, "ButtonGarage", "myMoney"),
              (m) => m >= 5000000000000);
  assert.ok((await send(page, { op: "click", object: "ButtonGarage" })).ok);
  assert.equal(await value(page, "PriceUI", "myGarage"), 1);
}

test("with storage full to the brim a save is all or nothing", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    await set(page, "PriceUI", "myMoney", 50000);
    await until("a first save", () => savedGame(page), (v) => v && v.myMoneyString === "50000");
    await page.evaluate(fillStorage);

    await buyGarageRich(page);
    await until("the notice that the save was refused", () => noticeText(page), (t) => /could not be saved/.test(t));
    // Whatever was saved before stays whole: no garage bought with the old money.
    const before = await savedGame(page);
    assert.ok(!before.garage && BigInt(before.myMoneyString) < 1000000n, JSON.stringify(before));
    await reopen(page);
    assert.equal(await value(page, "PriceUI", "myGarage"), 0);
    assert.ok((await value(page, "PriceUI", "myMoney")) < 1000000, "the money of the previous save");

    // Once there is room again, the new save lands whole.
    await buyGarageRich(page);
    await until("the notice that the save was refused", () => noticeText(page), (t) => /could not be saved/.test(t));
    await page.evaluate(freeStorage);
    await until("the notice to go once saved", () => noticeText(page), (t) => t === "");
    const saved = await savedGame(page);
    assert.equal(saved.garage, 1);
    assert.ok(BigInt(saved.myMoneyString) > 4000000000000n, JSON.stringify(saved));
    await reopen(page);
    assert.equal(await value(page, "PriceUI", "myGarage"), 1);
    assert.ok((await value(page, "PriceUI", "myMoney")) > 4000000000000);
  });
});

// Storage as an earlier build left it, set up from another page of the site
// so that no game runs meanwhile, then the game opened on it. Values may
// hold "\\uXXXX" for a UTF-16 unit that cannot travel to the page as text
// (half of a surrogate pair).
async function openOn(page, items) {
  await page.goto(server.url + "icon.svg");
  await page.evaluate((it) => {
    const unescape = (v) => v.replace(/\\u([0-9a-f]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
    localStorage.clear();
    for (const [k, v] of Object.entries(it)) localStorage.setItem(k, unescape(v));
  }, items);
  await page.goto(server.url + "?test");
  await waitFirstFrame(page);
}

// Which of `items` (key: text, escaped as for openOn) are stored under
// `prefix` + key exactly as given.
const storedAs = (page, prefix, items) =>
  page.evaluate(([p, it]) => {
    const unescape = (v) => v.replace(/\\u([0-9a-f]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
    const copies = Object.keys(localStorage).filter((k) => k.startsWith(p));
    return Object.keys(it).filter((key) => copies.some((k) => (k === p + key || k.endsWith(":" + key)) &&
                                                             localStorage.getItem(k) === unescape(it[key])));
  }, [prefix, items]);

const keptPrefix = "roadside-corrupt:";
const tornRecord = '{"generation":5,"values":{"totalPr';
const wholeRecord = JSON.stringify({ generation: 4, values: { totalPrice: 9, garage: 1, myMoneyString: "700" } });
const recordWithBadMoney = JSON.stringify({ generation: 2, values: { totalPrice: 6, myMoneyString: "x" } });
const otherTornRecord = '{"generation":6,"val';

// Each row: what storage holds (beside sound values of other keys), the
// names the notice must give and what it says was loaded, the items kept
// aside (key: text as it was), and fields of the station after loading: a
// number exactly, [low, high] for money and cars, which the first cars may
// already have changed. `alone`: storage holds nothing else.
// clang-format off
const damagedRows = [
  { name: "money as letters", items: { "roadside:myMoneyString": "s:abc" }, told: ["myMoneyString"],
    kept: { myMoneyString: "s:abc" }, fields: { myMoney: [0, 999] } },
  { name: "money with a plus sign", items: { "roadside:myMoneyString": "s:+42" }, told: ["myMoneyString"],
    kept: { myMoneyString: "s:+42" }, fields: { myMoney: [0, 41] } },
  { name: "money of a megabyte of digits", items: { "roadside:myMoneyString": "s:" + "9".repeat(1 << 20) },
    told: ["myMoneyString"], kept: { myMoneyString: "s:" + "9".repeat(1 << 20) }, fields: { myMoney: [0, 999] } },
  { name: "an integer beyond 32 bits", items: { "roadside:totalCars": "i:4294967296" }, told: ["totalCars"],
    kept: { totalCars: "i:4294967296" }, fields: { totalCars: [0, 9] } },
  { name: "a number as text", items: { "roadside:totalPrice": "s:5" }, told: ["totalPrice"],
    kept: { totalPrice: "s:5" }, fields: { priceGas: 1 } },
  { name: "no type mark", items: { "roadside:totalPriceCent": "42" }, told: ["totalPriceCent"],
    kept: { totalPriceCent: "42" }, fields: { priceGasCent: 0 } },
  { name: "half a character", items: { "roadside:garage": "i:1\\ud800" }, told: ["garage"],
    kept: { garage: "i:1\\ud800" }, fields: { myGarage: 0 } },
  { name: "an unknown key with garbage", items: { "roadside:debug": "\\udc00garbage{" }, told: [], kept: {}, fields: {} },
  { name: "a torn record beside a whole one", items: { "roadside:save.0": tornRecord, "roadside:save.1": wholeRecord },
    told: ["save record 0"], says: /\. The newest whole save record was loaded; /, kept: { "save.0": tornRecord },
    fields: { priceGas: 9, myGarage: 1, myMoney: [700, 1699] } },
  { name: "a record with a damaged value", items: { "roadside:save.1": recordWithBadMoney }, told: ["myMoneyString"],
    says: /That part starts afresh and the rest was loaded/, kept: { "save.1": recordWithBadMoney },
    fields: { priceGas: 6, myMoney: [0, 999] } },
  { name: "both records torn", alone: true, items: { "roadside:save.0": tornRecord, "roadside:save.1": otherTornRecord },
    told: ["save record 0", "save record 1"], says: /none of it could be loaded, so a new game has started/,
    kept: { "save.0": tornRecord, "save.1": otherTornRecord }, fields: { priceGas: 1, myGarage: 0, myFries: 0 } },
];
// clang-format on

async function checkFields(page, row, fields, when) {
  for (const [field, want] of Object.entries(fields)) {
    const got = await value(page, "PriceUI", field);
    if (Array.isArray(want)) assert.ok(got >= want[0] && got <= want[1], `${row.name}${when}: ${field} ${got}`);
    else assert.equal(got, want, `${row.name}${when}: ${field}`);
  }
}

test("a damaged value is kept aside and told, and the rest of the game loads", async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    for (const row of damagedRows) {
      const hasRecord = Object.keys(row.items).some((k) => k.includes(":save."));
      // Sound values of other keys: they must load all the same (a record,
      // when there is one, holds the game instead).
      const others = row.alone ? {} : { "roadside:fries": "i:1", "roadside:totalDistributors": "i:2" };
      await openOn(page, { ...others, ...row.items });
      const fields = hasRecord ? row.fields : { myFries: 1, ...row.fields };
      await checkFields(page, row, fields, "");
      if (!hasRecord) assert.equal(await value(page, "Dystrybutory", "dystrCount"), 2, `${row.name}: the rest loads`);

      if (row.told.length) {
        const notice = await until(`${row.name}: the notice`, () => noticeText(page), (t) => /damaged/.test(t));
        for (const name of row.told) assert.ok(notice.includes(name), `${row.name}: the notice names ${name}: ${notice}`);
        if (row.says) assert.match(notice, row.says, `${row.name}: what loaded`);
        if (row.says && !/rest was loaded/.test(row.says.source))
          assert.doesNotMatch(notice, /rest was loaded/, `${row.name}: only what loaded`);
        assert.match(notice, /kept/);
        // It stays until the player taps the game.
        await framesPass(page, 10);
        assert.equal(await noticeText(page), notice);
        await page.touchscreen.tap(195, 600);
        await until(`${row.name}: the notice to go at the tap`, () => noticeText(page), (t) => t === "");
      } else {
        await framesPass(page, 10);
        assert.equal(await noticeText(page), "", `${row.name}: nothing to tell`);
      }
      const keys = Object.keys(row.kept);
      const kept = await until(`${row.name}: the damaged items kept aside as they were`,
                               () => storedAs(page, keptPrefix, row.kept), (k) => k.length === keys.length);
      assert.deepEqual(kept.sort(), keys.sort());
      if (row.items["roadside:debug"])
        assert.deepEqual(await storedAs(page, "roadside:", { debug: row.items["roadside:debug"] }), ["debug"],
                         `${row.name}: an item of no key of the game's is left as it was`);

      // Told once: the next start finds the save whole, with the game as it
      // was left (the tap above raised the price).
      await until(`${row.name}: the save written`, () => savedGame(page), (v) => v !== null);
      const left = {};
      for (const [field, want] of Object.entries(fields))
        if (!Array.isArray(want)) left[field] = await value(page, "PriceUI", field);
      await reopen(page);
      await framesPass(page, 10);
      assert.equal(await noticeText(page), "", `${row.name}: told once`);
      await checkFields(page, row, left, " after a reload");
    }
  } finally {
    await browser.close();
  }
});

test("a save of the earlier one-item-per-key format loads and moves into a record", async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await openOn(page, {
      "roadside:totalPrice": "i:3", "roadside:totalPriceCent": "i:45", "roadside:myMoneyString": "s:5000000000",
      "roadside:garage": "i:2", "roadside:myGarageUp": "i:4", "roadside:myStationUp": "i:3",
      "roadside:totalDistributors": "i:3", "roadside:Achivment5": "i:1", "roadside-services:profile.name": "s:Ann",
    });
    const expect = async () => {
      assert.equal(await value(page, "PriceUI", "priceGas"), 3);
      assert.equal(await value(page, "PriceUI", "priceGasCent"), 45);
      assert.ok((await value(page, "PriceUI", "myMoney")) >= 5000000000);
      assert.equal(await value(page, "PriceUI", "myGarage"), 2);
      assert.equal(await value(page, "PriceUI", "myGarageUp"), 4);
      assert.equal(await value(page, "PriceUI", "myStationUp"), 3);
      assert.equal(await value(page, "Dystrybutory", "dystrCount"), 3);
    };
    await expect();
    assert.equal(await noticeText(page), "");
    const saved = await until("the save to move into a record", () => savedGame(page), (v) => v !== null);
    assert.equal(saved.garage, 2);
    assert.equal(saved.Achivment5, 1);
    assert.equal((await savedGame(page, "roadside-services:"))["profile.name"], "Ann");
    const leftOver = await page.evaluate(() => Object.keys(localStorage).filter(
      (k) => /^roadside(-services)?:/.test(k) && !/:save\.[01]$/.test(k)));
    assert.deepEqual(leftOver, [], "the per-key items are gone once the record holds them");
    await reopen(page);
    await expect();
  } finally {
    await browser.close();
  }
});
