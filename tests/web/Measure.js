// Figures of the browser version (not a test): the time to the title on loopback and on a throttled
// link (20 Mbit/s down, 20 ms, the cache off; medians of five) with the sizes of the site's files, and
// a whole game played by the autoplay with its frame times and memory, with screenshots, and the candy
// it made found again after a reload.
//
//   node Measure.js SITE_FOLDER OUT_FOLDER [startup|startup-it|autoplay]...
"use strict";
const { chromium } = require("playwright-core");
const { spawn, execFileSync } = require("child_process");
const path = require("path");
const fs = require("fs");

const site = path.resolve(process.argv[2] || "build/web");
const out = path.resolve(process.argv[3] || "build/web-test/measure");
const what = process.argv.slice(4).length ? process.argv.slice(4) : ["startup", "autoplay"];
const port = 8000 + (process.pid % 900);
fs.mkdirSync(out, { recursive: true });

const RUNS = 5;
const median = values => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The site's files as a plain static server sends them, in bytes.
function siteSizes() {
  const sizes = {};
  for (const name of fs.readdirSync(site)) if (/\.(js|wasm|gz)$/.test(name)) sizes[name] = fs.statSync(path.join(site, name)).size;
  for (const name of fs.readdirSync(path.join(site, "pack"))) sizes["pack/" + name] = fs.statSync(path.join(site, "pack", name)).size;
  return sizes;
}

async function titleTime(browser, mbit, locale) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true, locale });
  const page = await context.newPage();
  // A fresh context has an empty cache; the cache is switched off besides, as in DevTools.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (mbit) {
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 20, downloadThroughput: mbit * 1e6 / 8, uploadThroughput: mbit * 1e6 / 8 / 4,
    });
  }
  await page.goto(`http://127.0.0.1:${port}/?seed=1`);
  await page.waitForFunction(() => window.lollyvale && window.lollyvale.scenes.some(s => s.name === "MainScreen"),
                             null, { timeout: 120000 });
  const got = await page.evaluate(() => ({
    splash: window.lollyvale.scenes.find(s => s.name === "SplashScreen").at,
    title: window.lollyvale.scenes.find(s => s.name === "MainScreen").at,
    parts: window.lollyvale.partsLoaded,
  }));
  await context.close();
  return got;
}

// The candy the kitchen saved in the game just played: its file in the kept folder, and the same bytes
// again after a reload (the browser's storage kept it).
async function candyOverReload(page) {
  const read = () => page.evaluate(() => {
    try { return Array.from(FS.readFile("/lollyvale-kept/Phase8_Candy.png")); } catch (e) { return null; }
  });
  const before = await read();
  await page.waitForTimeout(1000);
  await page.reload();
  await page.waitForFunction(() => window.lollyvale && window.lollyvale.scenes.some(s => s.name === "MainScreen"),
                             null, { timeout: 60000 });
  const after = await read();
  return { bytesBefore: before && before.length, bytesAfter: after && after.length,
           same: !!before && !!after && before.join() === after.join() };
}

async function autoplay(browser) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", e => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${port}/?autoplay&no-mistakes&seed=3`);
  const shotsTaken = new Set();
  const started = Date.now();
  let lastProgress = started;
  for (;;) {
    await page.waitForTimeout(1000);
    const state = await page.evaluate(() => ({ stats: window.lollyvaleStats, scenes: window.lollyvale.scenes }));
    const names = state.scenes.map(s => s.name);
    for (const [scene, name, wait] of [["MainScreen", "title", 2500], ["LevelScreen", "board", 3000],
                                       ["Phase2", "minigame-Phase2", 6000], ["Phase4", "minigame-Phase4", 6000]]) {
      const seen = state.scenes.find(s => s.name === scene);
      if (seen && !shotsTaken.has(name)) {
        shotsTaken.add(name);
        await page.waitForTimeout(wait);
        await page.screenshot({ path: path.join(out, name + ".png") });
      }
    }
    if (state.stats && Date.now() - lastProgress > 30000) {
      lastProgress = Date.now();
      console.error(`${Math.round((Date.now() - started) / 1000)} s: ${state.stats.scene}, game ${state.stats.gameSeconds.toFixed(0)} s, ` +
                    `${names.length} scenes shown`);
      await page.screenshot({ path: path.join(out, "latest.png") });
    }
    if (state.stats && state.stats.gamesPlayed >= 1) {
      await page.waitForTimeout(2500);
      await page.screenshot({ path: path.join(out, "new-game.png") });
      const final = await page.evaluate(() => window.lollyvaleStats);
      const candy = await candyOverReload(page);
      await context.close();
      return { stats: final, realSeconds: (Date.now() - started) / 1000, scenes: names.length, candy, errors };
    }
    if (Date.now() - started > 40 * 60 * 1000) throw new Error("the autoplay did not finish a game in 40 minutes");
  }
}

async function main() {
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site],
                       { stdio: "ignore" });
  await new Promise(r => setTimeout(r, 800));
  const chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await chromium.launch({
    executablePath: chromiumPath, args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const figures = {};
  try {
    // "startup" in an English browser, "startup-it" in an Italian one (its language's parts too).
    for (const [mode, locale] of [["startup", "en-US"], ["startup-it", "it-IT"]]) {
      if (!what.includes(mode)) continue;
      for (const [name, mbit] of [["loopback", 0], ["at20Mbit", 20]]) {
        const runs = [];
        for (let i = 0; i < RUNS; ++i) runs.push(await titleTime(browser, mbit, locale));
        figures[(mode === "startup" ? "" : locale + " ") + name] = { medianTitleMs: median(runs.map(r => r.title)), medianSplashMs: median(runs.map(r => r.splash)), runs };
      }
      figures.sizes = siteSizes();
    }
    if (what.includes("autoplay"))
      figures.autoplay = await autoplay(browser);
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 1));
  console.log(JSON.stringify(figures, null, 1));
}

main().catch(e => { console.error("FAILED: " + e.message); process.exit(1); });
