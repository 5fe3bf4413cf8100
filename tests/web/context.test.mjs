// The web build when the browser takes its WebGL context away: in play
// and given back, the station is drawn again as it was, money and price
// untouched; lost at start, the game waits for it and starts then; never
// given back, the page says so after a while and the save stays as it was;
// a shader that truly does not compile still shows its log. And starts
// under the GL back ends where contexts got lost during start.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withGame, launchBrowser, waitFirstFrame, untilInPage, until, framesPass, send, value,
         savedGame, screenshotStats, phone } from "./support.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const pageBackground = [0x1d, 0x35, 0x57];

// Before the page's scripts: the first WebGL context the page makes is lost
// at once, through WEBGL_lose_context (kept as window.loser to give it back).
// In a tab that lost one already (sessionStorage survives a reload) nothing
// is lost again.
function loseFirstContext() {
  if (sessionStorage.getItem("lost-once")) return;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const gl = getContext.call(this, type, ...rest);
    if (gl && /webgl/.test(type) && !window.loser) {
      sessionStorage.setItem("lost-once", "1");
      window.loser = gl.getExtension("WEBGL_lose_context");
      window.loser.loseContext();
    }
    return gl;
  };
}

async function loseContext(page) {
  await page.evaluate(() => {
    window.loser = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
    window.loser.loseContext();
  });
}

// Console errors and page errors of `page`, as openGame collects them (a
// game-services request the test server cannot answer is no fault).
function errorsOf(page) {
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error" && !(m.location().url || "").includes("/api/v1/")) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  return errors;
}

const failureText = (page) => page.evaluate(() => {
  const f = document.getElementById("failure");
  return f.hidden ? "" : f.textContent;
});

// Compares three screenshots in a blank page: of the pixels of rows
// [top, bottom) (fractions of the height) that are the same in `a` and `b`
// (parts of the picture standing still), the share of the picture they
// make, and how many of them differ in `c`.
async function stillPixels(page, a, b, c, top, bottom) {
  const blank = await page.context().newPage();
  try {
    return await blank.evaluate(async ({ shots, top, bottom }) => {
      const data = [];
      for (const b64 of shots) {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const cv = document.createElement("canvas");
        cv.width = img.width;
        cv.height = img.height;
        const g = cv.getContext("2d");
        g.drawImage(img, 0, 0);
        data.push({ w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data });
      }
      const [A, B, C] = data;
      const from = Math.floor(top * A.h) * A.w * 4, to = Math.floor(bottom * A.h) * A.w * 4;
      let still = 0, differ = 0;
      for (let i = from; i < to; i += 4) {
        if (A.d[i] !== B.d[i] || A.d[i + 1] !== B.d[i + 1] || A.d[i + 2] !== B.d[i + 2]) continue;
        ++still;
        if (C.d[i] !== B.d[i] || C.d[i + 1] !== B.d[i + 1] || C.d[i + 2] !== B.d[i + 2]) ++differ;
      }
      return { stillShare: still / ((to - from) / 4), differ };
    }, { shots: [a, b, c].map((s) => s.toString("base64")), top, bottom });
  } finally {
    await blank.close();
  }
}

async function moneyAndPrice(page) {
  return { money: await value(page, "PriceUI", "myMoney"), gas: await value(page, "PriceUI", "priceGas"),
           cents: await value(page, "PriceUI", "priceGasCent") };
}

// The two phone sizes the loss was seen on.
const phones = [
  { name: "390x844", viewport: { width: 390, height: 844 } },
  { name: "360x800", viewport: { width: 360, height: 800 } },
];

for (const { name, viewport } of phones) {
  test(`${name}: a context lost in play and given back draws the station again, money and price kept`, async () => {
    await withGame(server.url + "?test", async ({ page, errors }) => {
      // No car comes to pay, so nothing but a fault changes money or price.
      assert.ok((await send(page, { op: "set", object: "CarSpawner", field: "timer", value: 1e9 })).ok);
      await untilInPage(page, "the game to draw from the sharpest atlas",
                        () => window.roadsidePage.atlasScale === 0.75);
      await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 4321 });
      await until("the money to be saved", () => savedGame(page), (v) => v && v.myMoneyString === "4321");
      await framesPass(page, 30);
      const a = await page.screenshot();
      await framesPass(page, 10);
      const b = await page.screenshot();
      const held = await moneyAndPrice(page);

      await loseContext(page);
      await untilInPage(page, "the canvas's context to be lost",
                        () => document.getElementById("canvas").getContext("webgl").isContextLost());
      // The game plays on unseen meanwhile (its frames and saves go on).
      await framesPass(page, 30);
      assert.deepEqual(await moneyAndPrice(page), held);
      await page.evaluate(() => window.loser.restoreContext());

      const region = [0.45, 1];
      const compared = await until("the station drawn again as before the loss",
                                   async () => stillPixels(page, a, b, await page.screenshot(), ...region),
                                   (r) => r.differ === 0);
      assert.ok(compared.stillShare > 0.8, `most of the lower screen stands still (${compared.stillShare})`);
      assert.deepEqual(await moneyAndPrice(page), held);
      assert.equal((await savedGame(page)).myMoneyString, "4321");
      assert.equal(await page.evaluate(() => document.getElementById("lost").hidden), true);
      assert.deepEqual(errors, []);
    }, { device: { ...phone, viewport } });
  });
}

test("a context lost right after the page made it: the game waits and starts once it is back", async () => {
  const browser = await launchBrowser();
  try {
    await browser.context.addInitScript(loseFirstContext);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const errors = errorsOf(page);
    await page.goto(server.url + "?test");
    // The game's code ran (its test hook is there) and waits, without a frame.
    await untilInPage(page, "the game to be loaded or to fail",
                      () => typeof window.roadside === "object" || !document.getElementById("failure").hidden);
    assert.equal(await failureText(page), "");
    await framesPass(page, 10);
    assert.equal(await page.evaluate(() => typeof window.roadsideFirstFrameMs), "undefined");
    assert.equal(await failureText(page), "");
    await page.evaluate(() => window.loser.restoreContext());
    await waitFirstFrame(page);
    const stats = await screenshotStats(page, { background: pageBackground });
    assert.ok(stats.otherShare > 0.9, `the game covers the screen (${stats.otherShare})`);
    assert.ok(stats.colours > 200, `the station's art is drawn (${stats.colours} colours)`);
    assert.equal(await value(page, "PriceUI", "priceGas"), 1);
    assert.equal(await failureText(page), "");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test("a context that never comes back: the page says so, offers a reload, and the save stays", async () => {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(server.url + "?test");
    await waitFirstFrame(page);
    await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 98765 });
    await until("the money to be saved", () => savedGame(page), (v) => v && v.myMoneyString === "98765");
    await page.goto(server.url + "icon.svg"); // the game goes, saving as it does
    const saved = await page.evaluate(() => JSON.stringify(localStorage));

    await browser.context.addInitScript(loseFirstContext);
    await page.goto(server.url + "?test");
    await untilInPage(page, "the message that the graphics did not come back",
                      () => !document.getElementById("lost").hidden);
    const shown = await page.evaluate(() => ({
      text: document.getElementById("lost").innerText,
      button: document.getElementById("reload").textContent,
      loading: document.getElementById("loading").hidden,
    }));
    assert.match(shown.text, /graphics/);
    assert.match(shown.text, /Your game is saved/);
    assert.equal(shown.button, "Reload");
    assert.equal(shown.loading, true, "no spinner under the message");
    assert.equal(await failureText(page), "", "no start error for a lost context");
    assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), saved, "the save is as it was");

    // The reload starts the game (this tab loses no context again) from the save.
    await page.click("#reload");
    await waitFirstFrame(page);
    assert.equal(await value(page, "PriceUI", "myMoney"), 98765);
  } finally {
    await browser.close();
  }
});

test("a shader that does not compile in a live context shows its log", async () => {
  // Before the page's scripts: the fragment shader gets a line no GLSL takes.
  const breakShaders = () => {
    const source = WebGLRenderingContext.prototype.shaderSource;
    WebGLRenderingContext.prototype.shaderSource = function (shader, text) {
      const fragment = this.getShaderParameter(shader, this.SHADER_TYPE) === this.FRAGMENT_SHADER;
      return source.call(this, shader, fragment ? text + "\nthis is not glsl;\n" : text);
    };
  };
  const browser = await launchBrowser();
  try {
    await browser.context.addInitScript(breakShaders);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    await page.goto(server.url);
    const text = await until("the page's start error", () => failureText(page), (t) => t !== "");
    assert.match(text, /^The game could not start: shader does not compile: .*ERROR/s);
    assert.doesNotMatch(text, /unknown error/);
  } finally {
    await browser.close();
  }
});

// Chromium's GL back ends that lost the context during start now and then.
for (const flag of ["--use-angle=gl", "--use-gl=swiftshader"]) {
  test(`starts under ${flag} draw the station, at once or once the context is back`, async () => {
    for (let start = 0; start < 3; ++start) {
      const browser = await launchBrowser({ args: [flag] });
      try {
        const page = browser.context.pages()[0] || (await browser.context.newPage());
        const errors = errorsOf(page);
        await page.goto(server.url);
        await waitFirstFrame(page);
        const stats = await screenshotStats(page, { background: pageBackground });
        assert.ok(stats.otherShare > 0.9, `start ${start}: the game covers the screen (${stats.otherShare})`);
        assert.ok(stats.colours > 200, `start ${start}: the station's art is drawn (${stats.colours} colours)`);
        assert.equal(await failureText(page), "");
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    }
  });
}
