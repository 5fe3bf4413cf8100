// The web build on a tablet held sideways (1024x768, dpr 2, headless
// chromium): the game's column with the world's scenery beside it, once the
// camera rests on the station. Run from tests/web (its node modules):
//   node ../../scripts/screenshot-web-wide.mjs OUT.png
import { startServer, withGame, send, until } from "../tests/web/support.mjs";

const [out] = process.argv.slice(2);
const server = await startServer();
const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
try {
  await withGame(`${server.url}?test`, async ({ page }) => {
    // The shop slides in at the start; it rests once the menu's camera does.
    const menuX = async () => (await send(page, { op: "object", object: "MenuCamera" })).localPosition[0];
    await until("the menu to rest on the shop", menuX, (x) => x >= 5.5);
    await page.screenshot({ path: out });
  }, { device: tablet });
} finally {
  await server.stop();
}
