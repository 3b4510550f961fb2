// Takes docs/screenshots/web.png: the page in headless Chromium (served on
// 127.0.0.1, step mode), restarted at level 5 (F5), flown and fired for a
// while; the liveliest turn's shot is kept.
//
// usage: node tools/screenshot-web.js PAGE_FOLDER   (after tools/build-web.sh and
//        tools/setup.sh test)
"use strict";
const fs = require("fs");
const path = require("path");
const { launchChromium, servePage, litPixels } = require(path.join(__dirname, "../tests/web/browser"));

const folder = path.resolve(process.argv[2] || "build/web/page");
const out = path.join(__dirname, "../docs/screenshots/web.png");

(async () => {
  const { server, address } = await servePage(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 640, height: 496 } });
    await page.goto(address + "not-the-game");
    await page.evaluate(() => localStorage.setItem("korvanix-settings",
                                                   JSON.stringify({ Korvanix: { LicenseRead: 1 } })));
    await page.goto(address + "?step");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    await page.keyboard.press("F5");
    let best = -1, bestTurn = 0, shot = null;
    const turns = [["ArrowLeft", 6], ["ArrowUp", 5], ["ArrowRight", 9], ["Space", 4]];
    for (let turn = 0; turn < 160; turn++) {
      const [key, frames] = turns[turn % turns.length];
      await page.keyboard.down(key);
      await page.keyboard.down("Space");
      await page.evaluate((n) => Korvanix.step(n), frames + (turn % 7));
      await page.keyboard.up("Space");
      await page.keyboard.up(key);
      // The game's state as its recording checks it: a lost game is no show.
      const level = await page.evaluate(async () => {
        const lines = (await Korvanix.recordingBlob().text()).trim().split("\n");
        const check = lines.filter((l) => / check /.test(l)).pop() || "";
        return +(check.split(" level ")[1] || " 0").split(" ")[0];
      });
      const n = level >= 5 ? await litPixels(page) : -1;
      if (n > best) {
        best = n;
        bestTurn = turn;
        shot = await page.screenshot();
      }
    }
    fs.writeFileSync(out, shot);
    console.log(`screenshot-web: ${out}, turn ${bestTurn} (${best} pixels lit)`);
  } finally {
    await browser.close();
    server.kill();
  }
})();
