// The cloud-save conflict dialog as a phone shows it (390x844, the web
// build in headless chromium): the page saves to the cloud, another device
// of the same player saves after it, the page's game changes and it saves
// again, so the cloud asks which game to keep. Run from tests/web (its
// node modules):
//   node ../../scripts/screenshot-cloud-conflict.mjs SERVER_BINARY OUT.png
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { siteDir, launchBrowser, send, until, waitFirstFrame, phone } from "../tests/web/support.mjs";

const [serverBinary, out] = process.argv.slice(2);
const dir = await mkdtemp(path.join(tmpdir(), "roadside-conflict-"));
const server = spawn(serverBinary, ["--listen", "127.0.0.1:0", "--site", siteDir, "--database",
                                    path.join(dir, "server.sqlite"), "--rate-address", "0", "--rate-token", "0"],
                     { stdio: ["ignore", "pipe", "ignore"] });
const url = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (d) => {
    text += d;
    const m = text.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
    if (m) resolve(m[1]);
  });
  server.on("exit", (code) => reject(new Error(`roadside-server exited (${code})`)));
});
const browser = await launchBrowser({ device: phone });
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  let token = null;
  page.on("response", async (r) => {
    if (r.request().method() === "POST" && r.url().endsWith("/api/v1/players")) token = (await r.json()).token;
  });
  await page.goto(`${url}/?test`);
  await waitFirstFrame(page);
  const status = () => send(page, { op: "get", object: "CloudStatus", field: "text" });
  await until("the page to sign in", () => send(page, { op: "services", action: "state" }), (s) => s.signedIn);
  await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 1234 });
  await send(page, { op: "frames", n: 60 });
  await send(page, { op: "click", object: "ButtonCloudSave" });
  await until("the first save", status, (r) => r.value === "Saved to\nthe cloud");
  // The other device, with the same player's token, saves on top of the
  // cloud's game as it stands (the page may have saved more than once).
  const auth = { Authorization: `Bearer ${token}` };
  const stored = await (await fetch(`${url}/api/v1/save`, { headers: auth })).json();
  const put = await fetch(`${url}/api/v1/save`, {
    method: "PUT",
    headers: { "Content-Type": "application/json", ...auth },
    body: JSON.stringify({ version: stored.version,
                           keys: { myMoneyString: "98765", myStationUp: 5, totalPrice: 7 } }),
  });
  if (put.status !== 200) throw new Error(`the other device's save: ${put.status}`);
  await send(page, { op: "set", object: "PriceUI", field: "myMoney", value: 4321 });
  await send(page, { op: "frames", n: 60 });
  await send(page, { op: "click", object: "ButtonCloudSave" });
  await until("the question", () => send(page, { op: "count", object: "CloudSaveConflict(Clone)" }),
              (r) => r.value === 1);
  await send(page, { op: "frames", n: 10 });
  await page.screenshot({ path: out, scale: "css" });
} finally {
  await browser.close();
  server.kill("SIGTERM");
  await rm(dir, { recursive: true, force: true });
}
