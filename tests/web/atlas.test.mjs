// The sprites painted from their drawing commands (web/atlas-replay.js, the
// worker's code) look as the browser's own SVG raster of the same atlas
// (atlas.svg, a build output kept for this comparison), sprite by sprite,
// at the first and the sharpest scale the page paints: the game's sprites,
// and fixture sprites with what the game's art does not use yet.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { siteDir, startServer, launchBrowser, withGame, untilInPage, framesPass } from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const sets = { game: path.join(siteDir, "../vector-atlas"), fixtures: null };
let server, browser, page;
before(async () => {
  sets.fixtures = await mkdtemp(path.join(tmpdir(), "roadside-atlas-"));
  execFileSync("python3", [path.join(here, "../../tools/atlas/vector_atlas.py"), ...["atlas.svg", "atlas.json",
    "atlas-draw.json"].map((f) => path.join(sets.fixtures, f)), path.join(here, "fixtures/sprites")]);
  server = await startServer();
  browser = await launchBrowser({ device: { viewport: { width: 400, height: 400 }, deviceScaleFactor: 1 } });
  page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.route(`${server.url}compare.html`,
                   (r) => r.fulfill({ contentType: "text/html", body: "<!doctype html><title>compare</title>" }));
  for (const [set, dir] of Object.entries(sets))
    for (const file of ["atlas.svg", "atlas.json", "atlas-draw.json"])
      await page.route(`${server.url}${set}/${file}`, (r) => r.fulfill({ path: path.join(dir, file) }));
  await page.goto(`${server.url}compare.html`);
});
after(async () => {
  await browser?.close();
  await server?.stop();
  if (sets.fixtures) await rm(sets.fixtures, { recursive: true, force: true });
});

// Per sprite cell: mean and largest difference of premultiplied RGBA
// (0-255) between the painting (premultiplied already) and the SVG raster
// of atlas `set` at `scale`.
async function differences(set, scale) {
  return page.evaluate(async ({ set, scale }) => {
    if (!window.roadsideAtlasReplay)
      await new Promise((resolve, reject) => {
        const s = document.createElement("script");
        s.src = "atlas-replay.js";
        s.onload = resolve;
        s.onerror = reject;
        document.head.appendChild(s);
      });
    const canvas = (w, h) => Object.assign(document.createElement("canvas"), { width: w, height: h });
    const doc = await (await fetch(set + "/atlas-draw.json")).json();
    const painted = window.roadsideAtlasReplay.paint(doc, scale, canvas);
    const img = new Image();
    img.src = set + "/atlas.svg";
    await img.decode();
    const c = canvas(painted.width, painted.height);
    const ctx = c.getContext("2d", { willReadFrequently: true });
    ctx.drawImage(img, 0, 0, c.width, c.height);
    const svg = ctx.getImageData(0, 0, c.width, c.height).data;
    const ours = painted.pixels;
    const index = (await (await fetch(set + "/atlas.json")).json()).sprites;
    const out = {};
    for (const [name, s] of Object.entries(index)) {
      const x0 = s.x * scale, y0 = s.y * scale, w = s.w * scale, h = s.h * scale;
      let sum = 0, max = 0;
      for (let y = y0; y < y0 + h; y++) {
        for (let x = x0; x < x0 + w; x++) {
          const i = (y * painted.width + x) * 4;
          const a = ours[i + 3], b = svg[i + 3];
          let d = Math.abs(a - b);
          for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(ours[i + k] - svg[i + k] * b / 255));
          sum += d;
          if (d > max) max = d;
        }
      }
      out[name] = { mean: sum / (w * h), max: Math.round(max) };
    }
    return out;
  }, { set, scale });
}

// Sprites that show each translated feature.
const sprites = [
  { name: "curves_gradient", set: "fixtures", shows: "gradients in the box of curves (T too), focal point" },
  { name: "arcs_skew", set: "fixtures", shows: "arcs, skew, polyline, S, caps and joins, rect with rx and ry" },
  { name: "nested_opacity", set: "fixtures", shows: "nested group opacity in a clip, user-space gradient" },
  { name: "achievement_0", shows: "radial gradient in a circle's box" },
  { name: "sky_1", shows: "linear gradient, group opacity" },
  { name: "forecourt_fill", shows: "linear gradient over the whole view" },
  { name: "car_hatch_blue", shows: "clip path on a group" },
  { name: "backdrop_2", shows: "clip path of curves, rotations" },
  { name: "sky_3", shows: "group opacity" },
  { name: "achievement_10", shows: "arcs in paths" },
  { name: "app_icon", shows: "arcs, gradients" },
  { name: "bonus_money", shows: "paint order, opacity over fill and stroke" },
  { name: "button_achievements", shows: "paint order" },
  { name: "icon_beer", shows: "translate and scale" },
  { name: "building_autumn_0", shows: "rotated shapes, element opacity" },
];

for (const scale of [0.25, 0.75]) {
  test(`at scale ${scale} every sprite's painting matches the browser's SVG raster`, async () => {
    const diff = { game: await differences("game", scale), fixtures: await differences("fixtures", scale) };
    for (const { name, set = "game", shows } of sprites) {
      assert.ok(diff[set][name], `${name} is in the atlas`);
      const { mean, max } = diff[set][name];
      assert.ok(mean <= 0.5 && max <= 48, `${name} (${shows}): mean ${mean.toFixed(3)}, max ${max}`);
    }
    const worst = Object.entries(diff.game).sort((a, b) => b[1].mean - a[1].mean)[0];
    assert.ok(worst[1].mean <= 1, `every sprite: the worst is ${worst[0]} (${JSON.stringify(worst[1])})`);
    console.log(`# scale ${scale}: worst mean ${worst[0]} ${worst[1].mean.toFixed(3)}, ` +
                `largest max ${Math.max(...Object.values(diff.game).map((d) => d.max))}`);
  });
}

// The station screen as the game shows it at start, against screenshots of
// the same regions from the build that drew the SVG atlas on the page
// (fixtures/station, cut from a 390x844 phone at 3x at the sharpest atlas;
// the pump button and the menu bar cut again once their captions became
// text labels):
// what shows the painting's way to the texture (premultiplied, rows in
// place), in regions that hold still (the money changes once a car pays).
const stationRegions = [
  // name, x, y, width, height in CSS pixels
  { name: "price_board", x: 92, y: 132, w: 206, h: 70 },
  { name: "pump_button", x: 209, y: 378, w: 114, h: 56 },
  { name: "menu_bar", x: 22, y: 750, w: 345, h: 47 },
];

test("the station screen looks as it did when the page drew the SVG atlas", async () => {
  await withGame(server.url, async ({ page: game, errors }) => {
    await untilInPage(game, "the game to draw from the sharpest atlas", () => window.roadsidePage.atlasScale === 0.75);
    await framesPass(game, 3);
    const shot = (await game.screenshot()).toString("base64");
    const refs = {};
    for (const r of stationRegions)
      refs[r.name] = (await readFile(path.join(here, "fixtures/station", r.name + ".png"))).toString("base64");
    const diff = await page.evaluate(async ({ shot, refs, regions }) => {
      const decode = async (b64) => {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = Object.assign(document.createElement("canvas"), { width: img.width, height: img.height });
        const ctx = c.getContext("2d", { willReadFrequently: true });
        ctx.drawImage(img, 0, 0);
        return ctx.getImageData(0, 0, c.width, c.height);
      };
      const screen = await decode(shot);
      const out = {};
      for (const r of regions) {
        const ref = await decode(refs[r.name]);
        let sum = 0, off = 0;
        for (let y = 0; y < ref.height; y++)
          for (let x = 0; x < ref.width; x++) {
            const i = (y * ref.width + x) * 4, j = ((r.y * 3 + y) * screen.width + r.x * 3 + x) * 4;
            let d = 0;
            for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(ref.data[i + k] - screen.data[j + k]));
            sum += d;
            if (d > 24) off++;
          }
        out[r.name] = { mean: sum / (ref.width * ref.height), off: off / (ref.width * ref.height) };
      }
      return out;
    }, { shot, refs, regions: stationRegions });
    for (const r of stationRegions) {
      const { mean, off } = diff[r.name];
      assert.ok(mean <= 0.5 && off <= 0.002, `${r.name}: mean ${mean.toFixed(3)}, ${(off * 100).toFixed(2)}% off by more than 24`);
    }
    assert.deepEqual(errors, []);
  });
});

// Where the pale hill meets the sky (left of the price board, on a 390x844
// phone at 3x), each column fades from the sky's colour into the hill's:
// no pixel darker or lighter than both, as a dark line along the edge was
// where the texture's filtering mixed an edge texel with a clear (black) one.
test("the hill's edge fades from the sky into the hill without a dark line", async () => {
  await withGame(server.url, async ({ page: game, errors }) => {
    await untilInPage(game, "the game to draw from the sharpest atlas", () => window.roadsidePage.atlasScale === 0.75);
    await framesPass(game, 3);
    const shot = (await game.screenshot()).toString("base64");
    const columns = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = Object.assign(document.createElement("canvas"), { width: img.width, height: img.height });
      const ctx = c.getContext("2d", { willReadFrequently: true });
      ctx.drawImage(img, 0, 0);
      const top = 560, bottom = 625; // device pixels: sky above, the pale hill below
      const out = [];
      for (let x = 30; x <= 240; x += 15) {
        const d = ctx.getImageData(x, top, 1, bottom - top).data;
        const sky = [d[0], d[1], d[2]], hill = [d[d.length - 4], d[d.length - 3], d[d.length - 2]];
        let worst = 0, at = top;
        for (let i = 0; i < d.length; i += 4)
          for (let k = 0; k < 3; k++) {
            const off = Math.max(Math.min(sky[k], hill[k]) - d[i + k], d[i + k] - Math.max(sky[k], hill[k]));
            if (off > worst) [worst, at] = [off, top + i / 4];
          }
        out.push({ x, sky, hill, worst, at });
      }
      return out;
    }, shot);
    for (const c of columns) {
      assert.ok(c.sky.some((v, k) => Math.abs(v - c.hill[k]) > 20), `column ${c.x} crosses the edge (${c.sky} / ${c.hill})`);
      assert.ok(c.worst <= 6, `column ${c.x}: ${c.worst} outside sky ${c.sky} and hill ${c.hill} at y ${c.at}`);
    }
    assert.deepEqual(errors, []);
  });
});
