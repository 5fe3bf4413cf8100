// The mouse is a finger: moving it over the menu's buttons and tabs does
// nothing; a press enters the button under it, moving off while held or the
// release exits it. And a touch on the house banner goes to the banner,
// never to the dispenser button or the menu beside it. The game is read
// through the page's test hook (?test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, send, desktop, phone } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

async function ok(page, request) {
  const r = await send(page, request);
  assert.ok(r.ok, `${JSON.stringify(request)} -> ${JSON.stringify(r)}`);
  return r;
}
const value = async (page, object, field) => (await ok(page, { op: "get", object, field })).value;
const tint = async (page, object) => (await ok(page, { op: "object", object })).tint;
const active = async (page, object) => (await ok(page, { op: "object", object })).activeSelf;
async function cssOf(page, object) {
  const r = await ok(page, { op: "screen", object });
  return { x: r.css[0], y: r.css[1] };
}
const settle = (page) => page.waitForTimeout(250);
const white = [1, 1, 1, 1];

// The menu pans to the shop at the start; wait for it to rest there.
async function menuAtShop(page) {
  for (let i = 0; i < 60; ++i) {
    const x = (await ok(page, { op: "object", object: "MenuCamera" })).localPosition[0];
    if (x >= 5.5) return;
    await page.waitForTimeout(100);
  }
  assert.fail("the menu never reached the shop");
}

test("with a mouse, hovering over the menu does nothing; a press enters, leaving or releasing exits", async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    await menuAtShop(page);
    const home = await cssOf(page, "MenuCamera/Bar/ButtonHome");
    const settings = await cssOf(page, "MenuCamera/Bar/ButtonSetting");
    const upgrades = await cssOf(page, "ShopPanel/TabCenter");

    // Hover: across the bar and the tabs, no button down.
    for (const p of [home, settings, upgrades, home]) {
      await page.mouse.move(p.x, p.y, { steps: 5 });
      await settle(page);
    }
    assert.equal(await value(page, "MenuCamera/Bar/ButtonShop", "numberMenu"), 1, "hovering switched the menu");
    assert.deepEqual(await tint(page, "MenuCamera/Bar/ButtonHome"), white, "hovering faded the button");
    assert.equal(await active(page, "ShopPanel/PageCenter"), false, "hovering switched the page");
    assert.deepEqual(await tint(page, "ShopPanel/TabCenter"), white);

    // A press on a tab enters it (the page switches, the tab greys), the
    // release exits it.
    await page.mouse.move(upgrades.x, upgrades.y);
    await page.mouse.down();
    await settle(page);
    assert.equal(await active(page, "ShopPanel/PageCenter"), true, "the press switched the page");
    assert.notDeepEqual(await tint(page, "ShopPanel/TabCenter"), white, "the pressed tab shows it");
    await page.mouse.up();
    await settle(page);
    assert.deepEqual(await tint(page, "ShopPanel/TabCenter"), white, "the release restored the tab");

    // Pressed on the home button, then moved off it while held: exit.
    await page.mouse.move(home.x, home.y);
    await page.mouse.down();
    await settle(page);
    assert.equal(await value(page, "MenuCamera/Bar/ButtonShop", "numberMenu"), 2, "the press chose home");
    assert.notDeepEqual(await tint(page, "MenuCamera/Bar/ButtonHome"), white);
    await page.mouse.move(home.x, home.y - 200, { steps: 4 });
    await settle(page);
    assert.deepEqual(await tint(page, "MenuCamera/Bar/ButtonHome"), white, "leaving the button exits it");
    await page.mouse.up();
    await settle(page);

    // Hovering over the settings button after all that still does nothing.
    await page.mouse.move(settings.x, settings.y, { steps: 5 });
    await settle(page);
    assert.equal(await value(page, "MenuCamera/Bar/ButtonShop", "numberMenu"), 2);
    assert.deepEqual(await tint(page, "MenuCamera/Bar/ButtonSetting"), white);
  }, { device: desktop });
});

const tablet = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The game's column: the whole width of a phone; on the tablet 9:16 of the
// height (576 CSS px), centred, with the world's scenery beside it.
for (const [name, device, column] of [["a phone", phone, 390], ["a 768x1024 tablet (its 9:16 column)", tablet, 576]])
test(`on ${name} a touch on the house banner goes to the banner, not to the button beside or above it`, async () => {
  await withGame(server.url + "?test", async ({ page }) => {
    for (let i = 0; i < 50 && !(await ok(page, { op: "ads", action: "state" })).bannerShown; ++i)
      await page.waitForTimeout(100);
    assert.ok((await ok(page, { op: "ads", action: "state" })).bannerShown, "the banner is shown");
    await ok(page, { op: "set", object: "PriceUI", field: "myMoney", value: 1000000 });
    const menu = await value(page, "MenuCamera/Bar/ButtonShop", "numberMenu");
    const banner = await cssOf(page, "HouseAdBanner(Clone)/Strip");
    // The column is laid out on 540 reference pixels across (a phone is
    // narrower than 9:16): the PLAY button sits 110 of them right of the
    // banner's middle.
    for (const x of [banner.x, banner.x + (110 * column) / 540, banner.x - (110 * column) / 540]) {
      await page.touchscreen.tap(x, banner.y);
      await settle(page);
    }
    assert.equal(await value(page, "Dystrybutory", "dystrCount"), 1, "a touch on the banner bought a dispenser");
    assert.equal(await value(page, "PriceUI", "myMoney"), 1000000, "a touch on the banner bought something");
    assert.equal(await value(page, "MenuCamera/Bar/ButtonShop", "numberMenu"), menu);
    // The banner sits in the middle of the column, which is centred.
    assert.ok(Math.abs(banner.x - device.viewport.width / 2) < 1, `the banner at x ${banner.x}`);
  }, { device });
});
