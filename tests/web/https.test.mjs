// The web game as deployed: dist/server/roadside.nginx with a self-signed
// certificate made here, in front of the real roadside-server serving the
// built site. Chromium trusts that one certificate's key (and no other
// error), signs in and posts a score over HTTPS and HTTP/2, its service
// worker installs, and with nginx gone the page still starts from the
// worker's cache. Skipped where nginx or openssl is missing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync } from "node:fs";
import { chmod, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { siteDir, launchBrowser, openGame, waitFirstFrame, send, until, untilInPage, screenshotStats }
  from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const serverBinary = process.env.ROADSIDE_SERVER ||
  ["asan", "release"].map((p) => path.join(here, `../../build/${p}/roadside-server`)).find((f) => existsSync(f));
const nginxBinary = "/usr/sbin/nginx";
const siteConfig = path.join(here, "../../dist/server/roadside.nginx");
const host = "roadside.example";

function has(command) {
  try {
    execFileSync(command, ["version"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}
const missing = !existsSync(nginxBinary) ? "nginx is not installed (scripts/install-deps)"
  : !has("openssl") ? "openssl is not installed" : false;

let dir;
before(async () => {
  dir = await mkdtemp(path.join(tmpdir(), "roadside-https-"));
  await chmod(dir, 0o755); // nginx's workers may run as another user
});
after(async () => { await rm(dir, { recursive: true, force: true }); });

// A free loopback port (released just before use).
function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A child process until stop(); `ready(out)` on its stdout says it is up
// (and what to know of it), or with no `ready`, it is taken as up at once.
function start(command, args, ready) {
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"] });
  let out = "", err = "";
  const exited = new Promise((resolve) => child.on("exit", resolve));
  child.stderr.on("data", (d) => { err += d; });
  return new Promise((resolve, reject) => {
    const stop = async (signal = "SIGTERM") => {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      await exited;
    };
    child.stdout.on("data", (d) => {
      out += d;
      const found = ready && ready(out);
      if (found) resolve({ ...found, stop });
    });
    child.on("exit", (code) => reject(new Error(`${path.basename(command)} exited (${code}): ${err}`)));
    if (!ready) resolve({ stop });
  });
}

// The shipped site on this test's port, certificate and server, IPv4 only,
// and the smallest nginx.conf around it.
async function nginxConfig(tls, backend) {
  const site = (await readFile(siteConfig, "utf8"))
    .replace(/listen 80;/, `listen 127.0.0.1:${await freePort()};`)
    .replace(/listen 443 ssl http2;/, `listen 127.0.0.1:${tls} ssl http2;`)
    .replace(/^\s*listen \[::\].*$/gm, "")
    .replace("127.0.0.1:8000", `127.0.0.1:${backend}`)
    .replace("/etc/ssl/certs/roadside.pem", path.join(dir, "cert.pem"))
    .replace("/etc/ssl/private/roadside.key", path.join(dir, "key.pem"));
  assert.match(site, new RegExp(`listen 127\\.0\\.0\\.1:${tls} ssl`), "the site's TLS listen line was found");
  const temp = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"]
    .map((t) => `${t}_temp_path ${path.join(dir, t)};`).join(" ");
  const conf = `worker_processes 1;
error_log ${path.join(dir, "error.log")};
pid ${path.join(dir, "nginx.pid")};
events { worker_connections 256; }
http {
  access_log ${path.join(dir, "access.log")};
  ${temp}
  ${site}
}
`;
  const file = path.join(dir, "nginx.conf");
  await writeFile(file, conf);
  return file;
}

// The certificate's key as Chromium names it: base64 of the SHA-256 of
// the DER SubjectPublicKeyInfo.
function spkiHash(certFile) {
  const key = execFileSync("openssl", ["x509", "-in", certFile, "-pubkey", "-noout"]);
  const der = execFileSync("openssl", ["pkey", "-pubin", "-outform", "DER"], { input: key });
  return createHash("sha256").update(der).digest("base64");
}

async function api(base, method, target, body, token) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  const r = await fetch(base + target, { method, headers, body: body && JSON.stringify(body) });
  return { status: r.status, body: r.status === 204 ? null : await r.json() };
}

async function services(page) {
  const r = await send(page, { op: "services", action: "state" });
  assert.ok(r.ok, JSON.stringify(r));
  return r;
}

test("the game plays online over HTTPS through nginx and starts offline from its service worker",
     { skip: missing }, async () => {
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", `/CN=${host}`,
                           "-addext", `subjectAltName=DNS:${host}`, "-keyout", path.join(dir, "key.pem"),
                           "-out", path.join(dir, "cert.pem")], { stdio: "ignore" });
  const server = await start(serverBinary,
                             ["--listen", "127.0.0.1:0", "--site", siteDir, "--database", path.join(dir, "s.sqlite"),
                              "--proxy-from", "127.0.0.1", "--connections-per-address", "0"],
                             (out) => {
                               const m = out.match(/listening on (http:\/\/127\.0\.0\.1:(\d+))/);
                               return m && { url: m[1], port: Number(m[2]) };
                             });
  let nginx = null;
  let browser = null;
  try {
    const tls = await freePort();
    const conf = await nginxConfig(tls, server.port);
    execFileSync(nginxBinary, ["-p", dir, "-c", conf, "-t"], { stdio: "ignore" });
    nginx = await start(nginxBinary, ["-p", dir, "-c", conf, "-g", "daemon off;"], null);
    const origin = `https://${host}:${tls}`;
    const trusted = spkiHash(path.join(dir, "cert.pem"));
    browser = await launchBrowser({
      args: [`--host-resolver-rules=MAP ${host} 127.0.0.1`, `--ignore-certificate-errors-spki-list=${trusted}`],
    });
    const { page, errors } = await openGame(browser.context, `${origin}/?test`);

    // Online through nginx: signed in, a score the server ranks.
    const signed = await until("the page to sign in", () => services(page), (s) => s.signedIn);
    assert.equal(signed.provider, "online");
    await send(page, { op: "set", object: "PriceUI", field: "priceGas", value: 12 });
    await until("the price to be saved", async () => (await send(page, { op: "store", key: "totalPrice" })).value,
                (p) => p === 12);
    await send(page, { op: "call", object: "Services", operation: "ShowLeaderboard" });
    await until("the score on the server's leaderboard",
                async () => (await api(server.url, "GET", "/api/v1/leaderboard?limit=10")).body.entries,
                (entries) => entries.length === 1 && entries[0].score === 12);
    const shown = await page.evaluate(() => ({ secure: window.isSecureContext, protocol: location.protocol }));
    assert.deepEqual(shown, { secure: true, protocol: "https:" });
    // nginx logs a request once its reply is out, which can be after the
    // server has stored the score.
    const scoreLine = /"POST \/api\/v1\/scores HTTP\/2\.0" 200/;
    await until("nginx to log the score's request over HTTP/2",
                () => readFile(path.join(dir, "access.log"), "utf8"), (served) => scoreLine.test(served));

    // The worker installed and holds the game.
    await untilInPage(page, "the service worker to control the page",
                      async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller);

    // nginx gone: the page starts again from the cache.
    await nginx.stop("SIGQUIT");
    nginx = null;
    await page.goto(`${origin}/`);
    await waitFirstFrame(page);
    const stats = await screenshotStats(page);
    assert.ok(stats.colours > 200, `the game draws offline (${stats.colours} colours)`);
    assert.deepEqual(errors, []);
  } finally {
    if (browser) await browser.close();
    if (nginx) await nginx.stop("SIGQUIT");
    await server.stop();
  }
});
