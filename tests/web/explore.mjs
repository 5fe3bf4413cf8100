import { startServer, launchBrowser, openGame, send } from "./support.mjs";
const server = await startServer();
const b = await launchBrowser();
const { page, errors } = await openGame(b.context, server.url + "?test");
await page.waitForTimeout(500);
for (const r of [{op:"object", object:"PriceUI"}, {op:"get", object:"PriceUI", field:"priceGas"}, {op:"get", object:"PriceUI", field:"priceGasCent"}, {op:"get", object:"Main Camera", field:"pulpitEkran"}, {op:"frames", n:1}, {op:"store", key:"priceGas"}])
  console.log(JSON.stringify(r), "->", JSON.stringify(await send(page, r)).slice(0, 600));
await page.screenshot({ path: "/tmp/web-shot.png", scale: "css" });
console.log("errors", errors);
await b.close(); await server.stop();
