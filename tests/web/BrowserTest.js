// The game in a real browser: headless Chromium, driven through the DevTools protocol, loads the site
// from a plain static server and plays the start of a game as a child would, with touches and the mouse.
//
//   node BrowserTest.js SITE_FOLDER [SHOTS_FOLDER]
//
// It checks: the title shows, drawn (not black); a station's part of the pack asked for comes ahead of
// the others, and the station waits for the parts before it too; an English browser fetches no
// language's part; a hidden page stands still; the music switch turned off and a candy picture written as
// the kitchen writes it are kept over a reload; the play button opens the opening run and then the
// board; the small die, the big die and the blinking tile play the heroine's first turn; the board's
// picture is shown; an Italian browser gets the Italian files with the title and no other language's;
// a browser that cannot unpack gzip gets the plain files; no error reaches the console.
"use strict";
const { chromium } = require("playwright-core");
const { spawn, execFileSync } = require("child_process");
const net = require("net");
const path = require("path");
const fs = require("fs");

const site = path.resolve(process.argv[2] || "build/web");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
// Where things are on a 768 × 1024 page (the design area fills it exactly).
const PLAY = [411, 545], MUSIC_SWITCH = [710, 778], SMALL_DIE = [85, 955], BIG_DIE = [384, 512];
const CANDY_FILE = "/lollyvale-kept/Phase8_Candy.png", CANDY_SIZE = [40, 30];
const TILES = { 1: [64, 746], 2: [78, 714], 3: [96, 685], 4: [134, 664], 5: [172, 647], 6: [204, 626] };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    }).on("error", reject);
  });
}

async function waitForServer(port) {
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/index.html`);
      if (r.ok) return;
    } catch (e) { /* not up yet */ }
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error("the static server did not start");
}

// Share of the shown pixels that are black, and of those that are green (the board's meadow).
async function pictureShares(page) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, c.width, c.height).data;
    let black = 0, green = 0;
    const n = px.length / 4;
    for (let i = 0; i < px.length; i += 4) {
      const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
      if (r + g + b < 30) ++black;
      if (g > r + 15 && g > b + 15) ++green;
    }
    return { black: black / n, green: green / n };
  }, png);
}

function near(got, wanted) {
  return got.length === wanted.length && got.every((v, i) => Math.abs(v - wanted[i]) <= 2);
}

function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log("ok - " + what);
}

async function main() {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site],
                       { stdio: "ignore" });
  const chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const errors = [];
  try {
    await waitForServer(port);
    const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true });
    const page = await context.newPage();
    page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", e => errors.push(e.message));
    const look = async name => { if (shots) await page.screenshot({ path: path.join(shots, name + ".png") }); };
    const shown = (scene, after = 0) => page.waitForFunction(
      ([s, n]) => window.lollyvale && window.lollyvale.scenes.filter(x => x.name === s).length > n,
      [scene, after], { timeout: 60000 });
    const tap = ([x, y]) => page.touchscreen.tap(x, y);
    const click = ([x, y]) => page.mouse.click(x, y);
    if (shots) fs.mkdirSync(shots, { recursive: true });

    // The board's part is held back: a station's part asked for comes all the same, ahead of it, but
    // the station waits for the board's too (a file both open lies in the board's).
    let releaseBoard;
    const boardHeld = new Promise(resolve => { releaseBoard = resolve; });
    await page.route(/\/pack\/board\.pack(\.gz)?$/, async route => { await boardHeld; await route.continue(); });
    const packRequests = [];
    page.on("request", r => { if (r.url().includes("/pack/")) packRequests.push(r.url()); });
    await page.goto(`http://127.0.0.1:${port}/?seed=5`);
    await shown("MainScreen");
    const asked = await page.evaluate(() => [Module.packPartIn("station3"), Module.packPartIn("no such part")]);
    check(asked[0] === 0 && asked[1] === 1, "a station's part is not in before it comes; an unknown part holds nothing");
    await page.waitForFunction(() => window.lollyvale.partsLoaded.some(p => p.name === "station3"), null,
                               { timeout: 10000 });
    check(!(await page.evaluate(() => window.lollyvale.partsLoaded.some(p => p.name === "board"))) &&
          (await page.evaluate(() => Module.packPartIn("station3"))) === 0,
          "a station's part asked for comes ahead of the others, and waits for the board's");
    releaseBoard();
    await page.waitForFunction(() => Module.packPartIn("station3") === 1, null, { timeout: 20000 });
    check(!packRequests.some(url => /\/pack\/[a-z0-9]+-[a-z_A-Z]+\.pack/.test(url)),
          "an English browser fetches no language's part");
    await page.waitForTimeout(3500); // the buttons come in
    let shares = await pictureShares(page);
    check(shares.black < 0.05, `the title is drawn (${(shares.black * 100).toFixed(1)} % black)`);
    await look("title");
    check((await page.evaluate(() => window.lollyvale.switches.music)) === 1, "the music starts on");

    // A hidden page (another tab, a locked tablet) sends the game to the background: it stands still
    // (and is silent) until the page is shown again.
    const setHidden = hidden => page.evaluate(h => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(300);
    const hiddenShot = await page.screenshot();
    await page.waitForTimeout(700);
    check(hiddenShot.equals(await page.screenshot()), "the game stands still while the page is hidden");
    await setHidden(false);
    await page.waitForTimeout(700);
    check(!hiddenShot.equals(await page.screenshot()), "the game goes on when the page is shown again");

    await tap(MUSIC_SWITCH);
    await page.waitForFunction(() => window.lollyvale.switches.music === 0, null, { timeout: 5000 });
    // A candy picture, written as the kitchen writes it, is kept over the reload as well.
    const candyWritten = await page.evaluate(([file, w, h]) => {
      if (Module._lollyvaleWriteTestCandy(w, h) !== 0) return null;
      return Array.from(FS.readFile(file));
    }, [CANDY_FILE, CANDY_SIZE[0], CANDY_SIZE[1]]);
    check(candyWritten && candyWritten.length > 0, "a candy picture is written into the kept folder");
    await page.waitForTimeout(1500); // kept in the browser's storage within a quarter of a second
    await page.reload();
    await shown("MainScreen");
    check((await page.evaluate(() => window.lollyvale.switches.music)) === 0,
          "the music switch turned off is still off after a reload");
    const candyKept = await page.evaluate(async file => {
      let bytes;
      try { bytes = FS.readFile(file); } catch (e) { return null; }
      const picture = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const c = new OffscreenCanvas(picture.width, picture.height);
      const ctx = c.getContext("2d");
      ctx.drawImage(picture, 0, 0);
      return { bytes: Array.from(bytes), width: picture.width, height: picture.height,
               middle: Array.from(ctx.getImageData(picture.width / 2, picture.height / 2, 1, 1).data) };
    }, CANDY_FILE);
    check(candyKept && candyKept.bytes.join() === candyWritten.join() && candyKept.width === CANDY_SIZE[0] &&
          candyKept.height === CANDY_SIZE[1] && near(candyKept.middle, [127, 127, 128, 255]),
          "the candy picture is still there after a reload, the same picture" +
          (candyKept ? ` (${candyKept.width} × ${candyKept.height}, middle ${candyKept.middle})` : ": no file"));
    await page.waitForTimeout(3500);

    await tap(PLAY);
    await shown("Phase1");
    await shown("LevelScreen");
    await page.waitForTimeout(2500); // the figures come to their places
    shares = await pictureShares(page);
    check(shares.black < 0.05 && shares.green > 0.3,
          `the board is drawn (${(shares.black * 100).toFixed(1)} % black, ${(shares.green * 100).toFixed(0)} % meadow)`);
    await look("board");
    await page.waitForTimeout(14500); // the heroine's welcome and "First of all tap on the dice"

    await click(SMALL_DIE);
    await page.waitForTimeout(1500); // the big die opens
    await look("die");
    await click(BIG_DIE);
    await page.waitForFunction(() => window.lollyvale.board && window.lollyvale.board.heroineTarget > 0, null,
                               { timeout: 5000 });
    const target = await page.evaluate(() => window.lollyvale.board.heroineTarget);
    check(target >= 1 && target <= 6, `the die rolled ${target}`);
    await page.waitForTimeout(3000); // the die turns, the overlay closes, the tile blinks
    await look("roll");
    await tap(TILES[target]);
    await page.waitForFunction(t => window.lollyvale.board.heroineReached === t, target, { timeout: 15000 });
    check(true, `the heroine walked to tile ${target}`);
    await page.waitForTimeout(500);
    await look("walked");

    // An Italian browser gets the game in Italian from the title on: the Italian catalogue before the
    // program starts, the title's Italian picture with the title's part, and no other language.
    const italian = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true, locale: "it-IT" });
    const italianPage = await italian.newPage();
    italianPage.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    italianPage.on("pageerror", e => errors.push(e.message));
    const italianParts = [];
    italianPage.on("request", r => { const got = /\/pack\/([\w-]+)\.pack/.exec(r.url()); if (got) italianParts.push(got[1]); });
    await italianPage.goto(`http://127.0.0.1:${port}/?seed=5`);
    await italianPage.waitForFunction(() => window.lollyvale && window.lollyvale.scenes.some(s => s.name === "MainScreen"),
                                      null, { timeout: 60000 });
    const italianState = await italianPage.evaluate(() => ({
      language: window.lollyvale.language,
      ribbon: FS.analyzePath("/lollyvale/assets/images/it/MS_Title_Part2.png").exists,
      catalogue: FS.analyzePath("/lollyvale/assets/locale/it.mo").exists,
    }));
    check(italianState.language === "it" && italianState.ribbon && italianState.catalogue &&
          italianParts.includes("first-it") && italianParts.includes("title-it") &&
          !italianParts.some(name => /-(ca|cs|fi)$/.test(name)),
          "an Italian browser has the Italian catalogue and title before the title shows, and no other language: " +
          italianParts.join(" "));
    if (shots) {
      await italianPage.waitForTimeout(3500);
      await italianPage.screenshot({ path: path.join(shots, "title-it.png") });
    }
    await italian.close();

    // A browser that cannot unpack gzip itself is sent the plain files, and starts the same.
    const plain = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true });
    const plainPage = await plain.newPage();
    plainPage.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    plainPage.on("pageerror", e => errors.push(e.message));
    const gzipped = [];
    plainPage.on("request", r => { if (r.url().endsWith(".gz")) gzipped.push(r.url()); });
    await plainPage.addInitScript(() => { delete window.DecompressionStream; });
    await plainPage.goto(`http://127.0.0.1:${port}/`);
    await plainPage.waitForFunction(() => window.lollyvale && window.lollyvale.scenes.some(s => s.name === "MainScreen"),
                                    null, { timeout: 60000 });
    check(gzipped.length === 0, "a browser without an unpacker fetches the plain files and shows the title");
    await plain.close();
    check(errors.length === 0, "no error in the console" + (errors.length ? ": " + errors.join(" | ") : ""));
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch(e => {
  console.error("FAILED: " + e.message);
  process.exit(1);
});
