// The web build served by the real roadside-server (--site): the page signs
// in at its own origin, posts a score that the server's leaderboard shows,
// keeps playing while the server is down and sends what waited once it is
// back. The game is read through the page's test hook (?test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { siteDir, withGame, send, until } from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const serverBinary = process.env.ROADSIDE_SERVER ||
  ["asan", "release"].map((p) => path.join(here, `../../build/${p}/roadside-server`)).find((f) => existsSync(f));

let dir;
before(async () => { dir = await mkdtemp(path.join(tmpdir(), "roadside-online-")); });
after(async () => { await rm(dir, { recursive: true, force: true }); });

// The server on `port` (0: one the system picks) until stop(); resolves once it listens.
function startServer(port = 0) {
  const child = spawn(serverBinary, ["--listen", `127.0.0.1:${port}`, "--site", siteDir, "--database",
                                     path.join(dir, "server.sqlite"), "--rate-address", "0", "--rate-token", "0"],
                      { stdio: ["ignore", "pipe", "ignore"] });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/listening on http:\/\/127\.0\.0\.1:(\d+)/);
      if (m) resolve({ port: Number(m[1]), url: `http://127.0.0.1:${m[1]}`,
                       async stop() { child.kill("SIGTERM"); await exited; } });
    });
    child.on("exit", (code) => reject(new Error(`roadside-server exited (${code}) before listening`)));
  });
}

async function api(server, method, target, body, token) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  const r = await fetch(server.url + target, { method, headers, body: body && JSON.stringify(body) });
  return { status: r.status, body: r.status === 204 ? null : await r.json() };
}

async function services(page) {
  const r = await send(page, { op: "services", action: "state" });
  assert.ok(r.ok, JSON.stringify(r));
  return r;
}

async function storedPrice(page) {
  return (await send(page, { op: "store", key: "totalPrice" })).value;
}

test("the page signs in at its own origin and its score is on the server's leaderboard", async () => {
  const server = await startServer();
  try {
    const rival = await api(server, "POST", "/api/v1/players", { name: "Rival" });
    await api(server, "POST", "/api/v1/scores", { score: 50 }, rival.body.token);
    await withGame(`${server.url}/?test`, async ({ page }) => {
      const signed = await until("the page to sign in", () => services(page), (s) => s.signedIn);
      assert.equal(signed.provider, "online");
      assert.equal((await send(page, { op: "get", object: "Services/Status", field: "text" })).value,
                   "Successfully Authenticated");
      await send(page, { op: "set", object: "PriceUI", field: "priceGas", value: 12 });
      await until("the price to be saved", () => storedPrice(page), (p) => p === 12);
      await send(page, { op: "call", object: "Services", operation: "ShowLeaderboard" });
      await until("the leaderboard screen", () => services(page), (s) => s.screen === "leaderboard");
      const board = await api(server, "GET", "/api/v1/leaderboard?limit=10");
      // A new player on the page is a driver with a number of its own.
      assert.match(signed.player, /^Driver [1-9][0-9]{3}$/);
      assert.deepEqual(board.body.entries.map((e) => [e.name, e.score]), [["Rival", 50], [signed.player, 12]]);
    });
  } finally {
    await server.stop();
  }
});

test("a score posted while the server is down reaches it when it is back", async () => {
  let server = await startServer();
  const port = server.port;
  try {
    await withGame(`${server.url}/?test`, async ({ page }) => {
      await until("the page to sign in", () => services(page), (s) => s.signedIn);
      await send(page, { op: "set", object: "PriceUI", field: "priceGas", value: 33 });
      await until("the price to be saved", () => storedPrice(page), (p) => p === 33);
      await server.stop();
      await send(page, { op: "call", object: "Services", operation: "SaveResult" });
      await until("the score to wait offline", () => services(page),
                  (s) => !s.online && s.queue.some((e) => e.kind === "score" && e.score === 33));
      server = await startServer(port);
      await until("the queue to be sent", () => services(page), (s) => s.online && s.queue.length === 0);
      const board = await api(server, "GET", "/api/v1/leaderboard?limit=10");
      assert.ok(board.body.entries.some((e) => e.score === 33), JSON.stringify(board.body));
    });
  } finally {
    await server.stop();
  }
});

test("a name typed with the phone's keyboard in the page's own input becomes the player's", async () => {
  const server = await startServer();
  try {
    await withGame(`${server.url}/?test`, async ({ page }) => {
      await until("the page to sign in", () => services(page), (s) => s.signedIn);
      assert.ok((await send(page, { op: "click", object: "ButtonAccount" })).ok);
      await until("the player's screen", () => send(page, { op: "count", object: "AccountScreen(Clone)" }),
                  (r) => r.value === 1);
      assert.ok((await send(page, { op: "click", object: "AccountScreen(Clone)/EditName" })).ok);
      // The page's own input, over the canvas, focused for the phone's keyboard.
      const input = page.locator("#text-entry");
      await input.waitFor({ state: "visible" });
      assert.equal(await page.evaluate(() => document.activeElement?.id), "text-entry");
      await input.tap();
      await page.keyboard.press("Control+A");
      await page.keyboard.press("Backspace");
      await page.keyboard.type("Road Queen");
      await page.keyboard.press("Enter");
      await input.waitFor({ state: "hidden" });
      await until("the name on the server", () => services(page),
                  (s) => s.name === "Road Queen" && s.queue.length === 0);
      await send(page, { op: "set", object: "PriceUI", field: "priceGas", value: 21 });
      await until("the price to be saved", () => storedPrice(page), (p) => p === 21);
      await send(page, { op: "call", object: "Services", operation: "SaveResult" });
      await until("the score posted", () => services(page), (s) => s.posts.length > 0 && s.queue.length === 0);
      const board = await api(server, "GET", "/api/v1/leaderboard?limit=10");
      // The earlier tests' players share this server's database.
      assert.ok(board.body.entries.some((e) => e.name === "Road Queen" && e.score === 21),
                JSON.stringify(board.body));
    });
  } finally {
    await server.stop();
  }
});

test("the page's game goes up to the cloud by itself when the page is hidden", async () => {
  const server = await startServer();
  try {
    await withGame(`${server.url}/?test`, async ({ page }) => {
      await until("the page to sign in", () => services(page), (s) => s.signedIn);
      await send(page, { op: "set", object: "PriceUI", field: "myStationUp", value: 3 });
      await until("the level to be saved", () => send(page, { op: "store", key: "myStationUp" }),
                  (r) => r.value === 3);
      assert.equal((await services(page)).lastSync, 0);
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await until("the upload's answer", () => services(page), (s) => s.lastSync === 1);
    });
  } finally {
    await server.stop();
  }
});

test("a cloud save another device made stale asks which game to keep, with no refusal on the console", async () => {
  const server = await startServer();
  try {
    await withGame(`${server.url}/?test`, async ({ page }) => {
      const consoleErrors = [];
      // (The 404 of a first start's look for a cloud copy is logged too; not this test's.)
      page.on("console", (m) => { if (m.type() === "error" && !/status of 404/.test(m.text())) consoleErrors.push(m.text()); });
      await until("the page to sign in", () => services(page), (s) => s.signedIn);
      // A second device of this player, linked by a code, saves over whatever the cloud holds.
      await send(page, { op: "services", action: "link-code" });
      const { linkCode } = await until("a link code", () => services(page), (s) => typeof s.linkCode === "string");
      const linked = await api(server, "POST", "/api/v1/devices", { code: linkCode, name: "tablet" });
      assert.equal(linked.status, 201, JSON.stringify(linked.body));
      const held = await api(server, "GET", "/api/v1/save", null, linked.body.token);
      const version = held.status === 200 ? held.body.version : 0;
      const put = await api(server, "PUT", "/api/v1/save",
                            { version, keys: { myMoneyString: "98765", myStationUp: 5 } }, linked.body.token);
      assert.equal(put.status, 200, JSON.stringify(put.body));
      // This page's game moves on and goes up: stale, so the page asks.
      await send(page, { op: "set", object: "PriceUI", field: "myStationUp", value: 3 });
      await send(page, { op: "frames", n: 2 });
      await send(page, { op: "click", object: "ButtonCloudSave" });
      await until("the question which game to keep", () => send(page, { op: "count", object: "CloudSaveConflict(Clone)" }),
                  (r) => r.value === 1);
      assert.deepEqual(consoleErrors, []);
    });
  } finally {
    await server.stop();
  }
});
