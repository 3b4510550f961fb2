// Debian's Chromium (or the one on PATH, or KORVANIX_CHROMIUM) through
// playwright-core, headless, with the flags a closed network and root need:
// for the page tests and tools/measure-web.js.
"use strict";
const { chromium } = require("playwright-core");
const { spawnSync } = require("child_process");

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

module.exports = { launchChromium };
