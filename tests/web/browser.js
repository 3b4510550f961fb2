// What the page's tests and tools share: Debian's Chromium (or the one on
// PATH, or KORVANIX_CHROMIUM) through playwright-core, headless, with the
// flags a closed network and root need; the page's folder served on
// 127.0.0.1; the field's lit pixels; and a counter of checks.
"use strict";
const { chromium } = require("playwright-core");
const { spawn, spawnSync } = require("child_process");
const path = require("path");

function chromiumPath() {
  if (process.env.KORVANIX_CHROMIUM) return process.env.KORVANIX_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  throw new Error("no Chromium on PATH (set KORVANIX_CHROMIUM)");
}

// Chromium will not start as root without --no-sandbox; other users keep it.
function launchChromium() {
  const root = process.getuid && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", ...(root ? ["--no-sandbox"] : [])]
  });
}

// tools/serve-web.js on a free port: { server, address }.
function servePage(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath,
                         [path.join(__dirname, "../../tools/serve-web.js"), folder, "0"]);
    let said = "";
    server.stderr.on("data", (data) => { said += data; });
    server.stdout.once("data", (data) => resolve({ server, address: data.toString().trim() }));
    server.once("error", reject);
    // A server that ends before it gives its address fails the caller
    // instead of leaving it waiting.
    server.once("exit", (code) => reject(new Error(`serve-web ended (${code}): ${said.trim()}`)));
  });
}

// How many pixels of the field are not black.
const litPixels = (page) => page.evaluate(() => {
  const data = Korvanix.fieldContext.getImageData(0, 0, Korvanix.field.width, Korvanix.field.height).data;
  let lit = 0;
  for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit++;
  return lit;
});

// One line a check; the counts for the summary.
const checks = {
  passed: 0, failed: 0,
  check(name, ok, detail) {
    if (ok) this.passed++;
    else this.failed++;
    console.log((ok ? "ok   " : "FAIL ") + name + (ok || detail === undefined ? "" : ": " + detail));
  }
};

module.exports = { launchChromium, servePage, litPixels, checks };
