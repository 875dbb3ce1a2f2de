// Measures the page's frame rate in a match: loads it with ?autoplay&stats, waits for the match and
// counts the frames the game draws over a stretch of it, several times over, each run in a fresh
// browser, beside a page that only clears a WebGL 2 canvas (what the machine allows at that
// moment). Optionally records a Chromium trace of the first run and a picture of the last.
//
//   node frames.mjs [--page DIR] [--runs N] [--seconds S] [--query "a&b"] [--trace FILE] [--shot PNG]
//                   [--size WxH] [--dpr R]
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

import { launch, option, root, serve } from "./browser.mjs";

const pageDir = path.resolve(option("page", path.join(root, "build-web/page")));
const runs = Number(option("runs", 3));
const seconds = Number(option("seconds", 12));
const extra = option("query", "");
const trace = option("trace", "");
const [width, height] = option("size", "405x720").split("x").map(Number);
const dpr = Number(option("dpr", 1));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The same browser's pace for a page that only clears a WebGL 2 canvas of the same size each
// animation frame: what the machine allows at all, at this moment.
const EMPTY_PAGE = `<canvas id=c style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
  const c = document.getElementById("c"); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
  const gl = c.getContext("webgl2", { alpha: false, antialias: false, depth: false }); window.frames_ = 0;
  (function f() { gl.clearColor(Math.random(), 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT); ++window.frames_; requestAnimationFrame(f); })();
</script>`;

async function empty() {
  const browser = await launch({ width, height });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
                         userAgent: await browser.userAgent() });
    await page.setContent(EMPTY_PAGE);
    await sleep(2000);
    const f0 = await page.evaluate(() => window.frames_), t0 = Date.now();
    await sleep(seconds * 1000);
    const f1 = await page.evaluate(() => window.frames_), t1 = Date.now();
    return (f1 - f0) / ((t1 - t0) / 1000);
  } finally {
    await browser.close();
  }
}

async function once(url, traceFile) {
  const browser = await launch({ width, height });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
                         userAgent: await browser.userAgent() });
    const lines = [];
    let state = "";
    page.on("console", (m) => {
      const t = m.text();
      lines.push(t);
      const s = /state: (\w+)/.exec(t);
      if (s) state = s[1];
    });
    await page.goto(url, { waitUntil: "load" });
    const end = Date.now() + 120000;
    while (state !== "Game" && Date.now() < end) await sleep(100);
    if (state !== "Game") throw new Error(`no match within 120 s (state ${state})`);
    await sleep(2000);
    if (traceFile) await page.tracing.start({ path: traceFile, categories: ["devtools.timeline", "gpu", "cc", "viz", "toplevel", "disabled-by-default-devtools.timeline.frame"] });
    const frames0 = await page.evaluate(() => Module.snowballFramesDrawn);
    const t0 = Date.now();
    await sleep(seconds * 1000);
    const frames1 = await page.evaluate(() => Module.snowballFramesDrawn);
    const t1 = Date.now();
    if (traceFile) await page.tracing.stop();
    if (option("shot", "")) await page.screenshot({ path: option("shot") });
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, JSON.stringify(Module.ctx.getContextAttributes())]);
    return { fps: (frames1 - frames0) / ((t1 - t0) / 1000), canvas, still: state };
  } finally {
    await browser.close();
  }
}

const { server, url } = await serve(pageDir);
const results = [], emptyResults = [];
try {
  for (let i = 0; i < runs; ++i) {
    emptyResults.push(await empty());
    console.log(`frames: run ${i + 1}: an empty WebGL 2 page ${emptyResults.at(-1).toFixed(1)} frames a second`);
    const r = await once(`${url}?autoplay&stats&verbose&lang=en&seed=7${extra ? "&" + extra : ""}`, i === 0 && trace ? trace : "");
    const load = os.loadavg()[0].toFixed(1);
    console.log(`frames: run ${i + 1}: ${r.fps.toFixed(1)} frames a second, canvas ${r.canvas.join(" ")}, load ${load}`);
    results.push(r.fps);
  }
} finally {
  server.kill();
}
console.log(`frames: median ${median(results).toFixed(1)} frames a second over ${runs} runs of ${seconds} s ` +
            `(an empty WebGL 2 page: ${median(emptyResults).toFixed(1)})`);
