// Plays the browser build the way a person on a phone would, in headless Chromium: loads the page,
// waits for the title, types a name, presses Play with a touch, plays a match with touch drags
// until the result (its sound must reach the page's audio), goes back to the title, reloads the
// page, and checks that the saved record survived the reload (the files the match wrote come back
// from IndexedDB byte for byte). Each step is saved as a picture. The game tells which state its
// flow is in (its log on the console) and where its buttons sit (the layout report in its file
// system); the script aims at those rectangles and never calls into the game.
//
//   node play.mjs [--out DIR] [--page DIR] [--seed N]
//
// Exit 0 when every step passed; 1 naming the step that failed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { launch, option, root, serve } from "./browser.mjs";

const out = path.resolve(option("out", fs.mkdtempSync(path.join(os.tmpdir(), "web-play-"))));
const pageDir = path.resolve(option("page", path.join(root, "build-web/page")));
let seed = Number(option("seed", Date.now() % 100000));
const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
const VIEW = { width: 405, height: 720 };
const NAME = "Frosty";
const MAX_BLACK_SHARE = 0.005;
// Real-time limits for a page that stopped: no frame at all since the page began loading (the
// download, the compile and the start), and none for this long once it drew.
const LOAD_SECONDS = 300;
const STALL_SECONDS = 60;

class Failed extends Error {}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// A page whose main thread is stuck (a blocking call in the game) answers nothing at all.
const within = (seconds, promise, what) =>
  Promise.race([promise, sleep(seconds * 1000).then(() => { throw new Failed(`the page has not answered for ${seconds} s ${what}: its main thread is stuck`); })]);
const log = (text) => console.log(`web-play: ${text}`);

// ---- what the game tells ----
class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.states = [];
    this.console = [];
    this.shots = 0;
    page.on("console", (m) => {
      const text = m.text();
      this.console.push(text);
      const s = /state: (\w+)/.exec(text);
      if (s) this.states.push(s[1]);
    });
    page.on("pageerror", (e) => this.console.push(`page error: ${e.message}`));
  }

  state() { return this.states.at(-1); }

  // The page's clock: the frames drawn and the seconds of game they covered (each frame's step
  // capped as the game caps it, whatever the time scale); and the page's own message when the game
  // could not load or stopped.
  clock() {
    return within(STALL_SECONDS, this.page.evaluate(() => ({
      frames: Module.snowballFramesDrawn || 0, seconds: Module.snowballClockSeconds || 0,
      problem: document.getElementById("nowebgl").hidden ? null : document.getElementById("problem").textContent,
    })), `(state ${this.state()})`);
  }

  // Waits until `ready` holds, for up to `seconds` of game time: a busy machine draws fewer frames
  // and the wait lasts longer in real time. A page that draws nothing for STALL_SECONDS (or, before
  // its first frame, LOAD_SECONDS) has stopped, and fails the wait at once.
  async wait(ready, seconds, what) {
    const start = await this.clock();
    let frames = start.frames, since = Date.now();
    for (;;) {
      if (await ready()) return;
      const now = await this.clock();
      if (now.problem) throw new Failed(`the page says: ${now.problem} (state ${this.state()})`);
      if (now.frames !== frames) [frames, since] = [now.frames, Date.now()];
      if (now.seconds - start.seconds >= seconds)
        throw new Failed(`waited ${seconds} s of game time for ${what} (state ${this.state()})`);
      const stall = now.frames === 0 ? LOAD_SECONDS : STALL_SECONDS;
      if (Date.now() - since > stall * 1000)
        throw new Failed(`the page drew no frame for ${stall} s while waiting for ${what} (state ${this.state()})`);
      await sleep(100);
    }
  }

  // Lets `seconds` of game time pass (an animation to settle).
  async settle(seconds) {
    const start = (await this.clock()).seconds;
    await this.wait(async () => (await this.clock()).seconds - start >= seconds, seconds + 1, "the screen to settle");
  }

  async waitState(names, seconds) {
    await this.wait(() => names.includes(this.state()), seconds, names.join(" or "));
    return this.state();
  }

  async layout() {
    const text = await this.page.evaluate(() => {
      try { return Module.FS.readFile("/tmp/layout.jsonl", { encoding: "utf8" }); } catch (e) { return ""; }
    });
    const lines = text.trim().split("\n").filter(Boolean);
    return lines.length ? JSON.parse(lines.at(-1)) : { buttons: [], fields: [], keys: [] };
  }

  async widget(name) {
    const lay = await this.layout();
    return [...lay.buttons, ...lay.fields].find((w) => w.name === name) || null;
  }

  async waitWidget(name, seconds) {
    await this.wait(async () => (await this.widget(name)) !== null, seconds, `the ${name} button`);
    await this.settle(0.6); // its pop-in, before aiming
    return this.widget(name);
  }

  // ---- a person's finger ----
  async touch(type, x, y) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  }

  async tap(w) {
    const x = w.x + w.w / 2, y = w.y + w.h / 2;
    log(`tap ${w.name} at ${Math.round(x)},${Math.round(y)} (state ${this.state()})`);
    await this.touch("touchStart", x, y);
    await sleep(120);
    await this.touch("touchEnd", x, y);
    await sleep(300);
  }

  async press(name, seconds = 15) { await this.tap(await this.waitWidget(name, seconds)); }

  // Puts a finger down in the middle, slides it by (dx, dy), holds, lifts it (a shot).
  async drag(dx, dy, holdMs, picture) {
    const cx = VIEW.width / 2, cy = VIEW.height * 0.62;
    await this.touch("touchStart", cx, cy);
    for (let i = 1; i <= 6; ++i) {
      await this.touch("touchMove", cx + (dx * i) / 6, cy + (dy * i) / 6);
      await sleep(40);
    }
    if (picture && this.state() === "Game") {
      const share = await this.blackShare(await this.picture(picture));
      log(`${(share * 100).toFixed(2)} % of the match picture is black`);
      if (share > MAX_BLACK_SHARE) throw new Failed(`surfaces draw black: ${(share * 100).toFixed(1)} % of the match picture`);
    }
    const end = Date.now() + holdMs;
    while (Date.now() < end && this.state() === "Game") await sleep(50);
    await this.touch("touchEnd", cx + dx, cy + dy);
  }

  async picture(label) {
    const file = path.join(out, `${String(++this.shots).padStart(2, "0")}-${label}.png`);
    await this.page.screenshot({ path: file });
    log(`picture ${file}`);
    return file;
  }

  // The share of a picture's pixels that are black or nearly (every channel below 8), counted in a
  // page of its own. A lit surface is never that dark here, so a large share is a surface drawn
  // without its colour (the snowballs once drew black in WebGL alone).
  async blackShare(file) {
    const counter = await this.page.browser().newPage();
    try {
      const data = `data:image/png;base64,${fs.readFileSync(file).toString("base64")}`;
      return await counter.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const px = context.getImageData(0, 0, image.width, image.height).data;
        let black = 0;
        for (let i = 0; i < px.length; i += 4) if (px[i] < 8 && px[i + 1] < 8 && px[i + 2] < 8) ++black;
        return black / (px.length / 4);
      }, data);
    } finally {
      await counter.close();
    }
  }

  // The data folder as IndexedDB holds it, once every requested write has reached it.
  async savedFiles() {
    await this.wait(() => this.page.evaluate(() => !(Module.snowballSaves && Module.snowballSaves.busy)), 20,
                    "the saves to reach IndexedDB");
    return this.page.evaluate(() => {
      const files = {};
      const walk = (dir) => {
        for (const name of Module.FS.readdir(dir)) {
          if (name === "." || name === ".." || name === ".lock") continue;
          const p = `${dir}/${name}`;
          if (Module.FS.isDir(Module.FS.stat(p).mode)) walk(p);
          else files[p] = Array.from(Module.FS.readFile(p)).join(",");
        }
      };
      walk("/data");
      return files;
    });
  }

  // From now on, the loudest sample the game hands the page's Web Audio (SDL's audio node).
  async listen() {
    const listening = await this.page.evaluate(() => {
      const audio = Module.SDL2 && Module.SDL2.audio, node = audio && audio.scriptProcessorNode;
      if (!node) return false;
      const fill = node.onaudioprocess;
      window.snowballLoudest = 0;
      node.onaudioprocess = (e) => {
        fill(e);
        for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
          for (const v of e.outputBuffer.getChannelData(c)) window.snowballLoudest = Math.max(window.snowballLoudest, Math.abs(v));
      };
      return true;
    });
    if (!listening) throw new Failed("the game opened no sound device in the page");
  }

  async sound() {
    return this.page.evaluate(() => ({ state: Module.SDL2.audioContext.state, loudest: window.snowballLoudest }));
  }
}

// ---- the run ----
async function play(game, url) {
  const { page } = game;
  await page.goto(url, { waitUntil: "load", timeout: LOAD_SECONDS * 1000 });
  await game.waitState(["Title"], 120);
  const timing = await page.evaluate(() => ({ downloaded: window.snowballDownloadedMs, first: window.snowballFirstFrameMs }));
  if (timing.downloaded && timing.first)
    log(`first frame ${Math.round(timing.first - timing.downloaded)} ms after the download`);
  await game.waitWidget("PlayerNameField", 30);
  await game.picture("title");
  const before = await game.savedFiles();

  await game.press("PlayerNameField");
  await page.keyboard.type(NAME, { delay: 80 });
  await page.keyboard.press("Enter");
  await sleep(500);
  await game.press("StartButton");
  // A new player is shown the tutorial card first.
  await game.wait(async () => game.state() !== "Title" || (await game.widget("OkButton")), 20,
                  "the match or the tutorial card");
  if (game.state() === "Title") {
    await game.settle(0.8);
    await game.picture("tutorial");
    await game.press("OkButton");
  }
  await game.waitState(["Matching"], 30);
  await game.waitState(["Game"], 60);
  await game.listen();

  // Drags in every direction with a turn now and then, so the ball rolls, grows and is shot.
  const started = Date.now(), clockAtStart = await game.clock();
  let drags = 0;
  await game.wait(async () => {
    if (game.state() !== "Game") return true;
    const angle = random() * 2 * Math.PI;
    await game.drag(70 * Math.cos(angle), 70 * Math.sin(angle), 500 + 400 * random(), drags === 0 ? "match" : null);
    ++drags;
    await sleep(150);
    return false;
  }, 300, "the match to end");
  const seconds = (Date.now() - started) / 1000, clock = await game.clock();
  log(`${drags} drags in ${seconds.toFixed(0)} s of match (${(clock.seconds - clockAtStart.seconds).toFixed(0)} s of game), ` +
      `${((clock.frames - clockAtStart.frames) / seconds).toFixed(1)} frames a second`);
  // The page may start its sound only after a touch; the taps before the match were those.
  const sound = await game.sound();
  log(`sound: the page's audio is ${sound.state}, the loudest sample of the match ${sound.loudest.toFixed(3)}`);
  if (sound.state !== "running" || sound.loudest < 0.01) throw new Failed("the match was silent");
  const end = await game.waitState(["Success", "LosePlayer", "Result"], 30);
  log(`the match ended in ${end}`);
  await game.waitState(["Result"], 30);
  await game.waitWidget("ContinueButton", 20);
  await game.settle(1.5);
  await game.picture("result");
  await game.press("ContinueButton");
  await closeCardsUntilTitle(game);

  // The record is the key/value stores; the preferences are rewritten at every start.
  const played = await game.savedFiles();
  const changed = Object.keys(played).filter((f) => f.includes("/SnowballStore/") && played[f] !== before[f]);
  if (changed.length === 0) throw new Failed("the match saved nothing to the data folder");
  log(`saved by the match: ${changed.join(", ")}`);

  await page.reload({ waitUntil: "load", timeout: LOAD_SECONDS * 1000 });
  game.states = [];
  await game.waitState(["Title"], 120);
  await game.waitWidget("PlayerNameField", 30);
  await game.settle(1);
  await game.picture("title-after-reload");
  const reloaded = await game.savedFiles();
  const lost = changed.filter((f) => reloaded[f] !== played[f]);
  if (lost.length) throw new Failed(`after the reload these differ from what was saved: ${lost.join(", ")}`);
  log(`after the reload IndexedDB gave back the ${changed.length} files the match saved, byte for byte`);
}

async function closeCardsUntilTitle(game) {
  await game.wait(async () => {
    const lay = await game.layout();
    if (game.state() === "Title" && lay.keys.includes("StartButton")) {
      await game.settle(1);
      await game.picture("title-again");
      return true;
    }
    for (const name of ["Close", "later", "RankUpCloseButton", "CloseButton"]) {
      const w = lay.buttons.find((b) => b.name === name);
      if (w && (lay.keys.includes(name) || name === "Close" || name === "later")) {
        await game.settle(1);
        await game.picture(`card-${name.toLowerCase()}`);
        await game.tap(w);
        await game.settle(1);
        break;
      }
    }
    await sleep(300);
    return false;
  }, 60, "the title again, its cards closed");
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  if (!fs.existsSync(path.join(pageDir, "index.html"))) {
    console.error(`web-play: no page in ${pageDir}; run bash scripts/web-build first`);
    return 1;
  }
  const { server, url } = await serve(pageDir, ["--sample-config"]);
  const browser = await launch(VIEW);
  let game;
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { ...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
                         userAgent: await browser.userAgent() });
    game = new Game(page, await page.createCDPSession());
    const config = `${url}config/config.json?version={0}&t={1}`;
    await play(game, `${url}?verbose&stats&layout-report&lang=en&seed=${seed}&config-url=${encodeURIComponent(config)}`);
  } catch (e) {
    console.error(`web-play: FAILED: ${e.message}; see ${out}`);
    if (game) {
      try { await within(10, game.picture("failed"), "for a picture"); } catch {}
      fs.writeFileSync(path.join(out, "console.txt"), game.console.join("\n"));
    }
    return 1;
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(out, "console.txt"), game.console.join("\n"));
  const errors = game.console.filter((l) => / Error: |page error:/.test(l));
  log(`states ${game.states.join(" → ")}`);
  for (const e of errors) log(`console: ${e}`);
  if (errors.length) {
    console.error("web-play: FAILED: the console has errors");
    return 1;
  }
  log(`passed; ${game.shots} pictures and the console in ${out}`);
  return 0;
}

process.exit(await main());
