// Runs the browser platform's checks (platform_check.cpp, built by scripts/web-build into
// build-web/checks) in headless Chromium and passes on their verdict: each check's line, then
// "N passed, N failed". Exit 0 only when none failed.
//
//   node platform.mjs [--dir build-web/checks]
import fs from "node:fs";
import path from "node:path";

import { launch, option, root, serve } from "./browser.mjs";

const dir = path.resolve(option("dir", path.join(root, "build-web/checks")));
if (!fs.existsSync(path.join(dir, "platform.html"))) {
  console.error(`web-platform: no checks in ${dir}; run bash scripts/web-build first`);
  process.exit(1);
}
const { server, url } = await serve(dir, ["--sample-config", "--test-answers"]);
const browser = await launch();
let verdict = null;
try {
  const page = await browser.newPage();
  page.on("console", (m) => {
    const text = m.text();
    console.log(`web-platform: ${text}`);
    const v = /^(\d+) passed, (\d+) failed/.exec(text);
    if (v) verdict = { passed: +v[1], failed: +v[2] };
  });
  page.on("pageerror", (e) => console.log(`web-platform: page error: ${e.message}`));
  await page.goto(`${url}platform.html`, { waitUntil: "load" });
  const end = Date.now() + 180000; // real time: the checks time fetches and timers
  while (!verdict && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
} finally {
  await browser.close();
  server.kill();
}
if (!verdict) {
  console.error("web-platform: FAILED: the checks gave no verdict within 180 s");
  process.exit(1);
}
console.log(`${verdict.passed} passed, ${verdict.failed} failed`);
process.exit(verdict.failed === 0 && verdict.passed > 0 ? 0 : 1);
