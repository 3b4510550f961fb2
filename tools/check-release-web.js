// The page of a release as a player meets it, for tools/check-release.sh:
// the unpacked folder served by tools/serve-web.js and opened in headless
// Chromium on its own clock (no step mode): every file it asks for is
// there, the game starts, the first-run notice shows, the field is drawn,
// the About box names the version, the manifest's icons are there, and the
// service worker keeps every file of the page (its cache is filled only
// when each is there) under the version.
//
// usage: node tools/check-release-web.js FOLDER VERSION
"use strict";
const { launchChromium, servePage, litPixels, checks } = require("../tests/web/browser");

const [folder, version] = process.argv.slice(2);
const check = checks.check.bind(checks);

const dialogs = (page) => page.$$eval("dialog.box[open]", (all) =>
  all.map((d) => ({ title: d.querySelector("h3").textContent, text: d.querySelector("p").textContent })));

async function run() {
  const { server, address } = await servePage(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 480, height: 376 } });
    const missing = [], errors = [];
    page.on("response", (r) => { if (r.status() >= 400) missing.push(r.status() + " " + r.url()); });
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(address);
    const started = await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game, null,
                                               { timeout: 20000 }).then(() => true, () => false);
    check("the page starts a game", started);
    if (!started) {
      check("every file the page asks for is there", missing.length === 0, missing.join(", "));
      return;
    }
    let shown = await dialogs(page);
    check("the first-run notice shows", shown.length === 1 && shown[0].title === "Korvanix License",
          JSON.stringify(shown));
    let lit = 0;
    for (let tries = 0; tries < 100 && (lit = await litPixels(page)) <= 100; tries++) {
      await page.waitForTimeout(100);
    }
    check("the field is drawn (" + lit + " pixels lit)", lit > 100);
    await page.click("dialog.box button");
    await page.mouse.click(200, 200);
    await page.keyboard.press("Control+KeyA");
    await page.waitForFunction(() => document.querySelector("dialog.box[open]"), null,
                               { timeout: 2000 }).catch(() => {});
    shown = await dialogs(page);
    const lines = shown.length ? shown[0].text.split("\n") : [];
    check("the About box says \"Version " + version + "\"",
          shown.length === 1 && shown[0].title === "About" && lines.includes("Version " + version),
          JSON.stringify(shown));
    const installable = await page.evaluate(async () => {
      const manifest = await (await fetch("manifest.webmanifest")).json();
      const icons = await Promise.all(manifest.icons.map(async (i) => (await fetch(i.src)).ok));
      return icons.length === 2 && icons.every((ok) => ok);
    }).catch(() => false);
    check("the manifest and its icons are there", installable);
    const kept = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => caches.keys()),
      new Promise((resolve) => setTimeout(() => resolve([]), 10000))]));
    check("the service worker keeps every file of the page for version " + version,
          kept.some((name) => name.startsWith("korvanix-" + version + "-")), kept.join());
    check("every file the page asks for is there", missing.length === 0, missing.join(", "));
    check("no error in the page", errors.length === 0, errors.join("; "));
  } finally {
    await browser.close();
    server.kill();
  }
}

run().then(() => {
  console.log(`web: ${checks.passed} passed, ${checks.failed} failed`);
  process.exit(checks.failed ? 1 : 0);
}, (e) => {
  console.log("FAIL " + (e && e.stack || e));
  process.exit(1);
});
