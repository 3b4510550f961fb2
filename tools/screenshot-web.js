// Takes the page's screenshots in headless Chromium (served on 127.0.0.1,
// step mode), each restarted at level 5 (F5), flown and fired for a while,
// the liveliest turn's shot kept: docs/screenshots/web.png at 640 x 496
// with the keys, and phone-portrait.png and phone-landscape.png on a
// phone (390 x 844 and 844 x 390 at 3 pixels of the screen a CSS pixel,
// touch) with the touch controls held by real touches: a thumb on the
// stick, the other on the fire zone.
//
// usage: node tools/screenshot-web.js PAGE_FOLDER   (after tools/build-web.sh and
//        tools/setup.sh test)
"use strict";
const fs = require("fs");
const path = require("path");
const { launchChromium, servePage, litPixels } = require(path.join(__dirname, "../tests/web/browser"));

const folder = path.resolve(process.argv[2] || "build/web/page");
const shots = path.join(__dirname, "../docs/screenshots");

// Whether the state the recording checked last is worth a show: level 5
// or later with the ship in play (a lost game is no show).
const worthShowing = (page) => page.evaluate(async () => {
  const lines = (await Korvanix.recordingBlob().text()).trim().split("\n");
  const words = (lines.filter((l) => / check /.test(l)).pop() || "").split(" ");
  const value = (name) => +(words[words.indexOf(name) + 1] || 0);
  return value("level") >= 5 && value("life") > 0;
});

// The page in a new context, the notice read, at level 5.
async function open(browser, address, context) {
  const page = await browser.newPage(context);
  await page.goto(address + "not-the-game");
  await page.evaluate(() => localStorage.setItem("korvanix-settings",
                                                 JSON.stringify({ Korvanix: { LicenseRead: 1 } })));
  await page.goto(address + "?step");
  await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
  await page.keyboard.press("F5");
  return page;
}

// Plays turn after turn (play(turn) holds what the turn holds and runs its
// frames); the shot of the turn worth showing with the most pixels lit
// goes to the file.
async function liveliest(page, turns, play, file) {
  let best = -1, bestTurn = 0, shot = null;
  for (let turn = 0; turn < turns; turn++) {
    await play(turn);
    const n = (await worthShowing(page)) ? await litPixels(page) : -1;
    if (n > best) {
      best = n;
      bestTurn = turn;
      shot = await page.screenshot();
    }
  }
  fs.writeFileSync(file, shot);
  console.log(`screenshot-web: ${file}, turn ${bestTurn} (${best} pixels lit)`);
}

async function withKeys(browser, address) {
  const page = await open(browser, address, { viewport: { width: 640, height: 496 } });
  const turns = [["ArrowLeft", 6], ["ArrowUp", 5], ["ArrowRight", 9], ["Space", 4]];
  await liveliest(page, 160, async (turn) => {
    const [key, frames] = turns[turn % turns.length];
    await page.keyboard.down(key);
    await page.keyboard.down("Space");
    await page.evaluate((n) => Korvanix.step(n), frames + (turn % 7));
    await page.keyboard.up("Space");
    await page.keyboard.up(key);
  }, path.join(shots, "web.png"));
  await page.close();
}

// The stick's thumb pushed one way a turn (left, right, and up for thrust
// now and then), the fire zone held throughout.
async function withTouch(browser, address, width, height, file) {
  const page = await open(browser, address, { viewport: { width, height }, deviceScaleFactor: 3,
                                              isMobile: true, hasTouch: true });
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const top = await page.evaluate(() => Korvanix.field.getBoundingClientRect().top);
  const stick = { id: 1, x: Math.round(width * 0.18), y: Math.round(top + (height - top) * 0.6) };
  const fire = { id: 2, x: width - 70, y: height - 70 };
  await touch("touchStart", [stick]);
  await touch("touchStart", [stick, fire]);
  const pushes = [[-30, 0, 6], [-22, -22, 5], [30, 0, 9], [0, -30, 4]];
  await liveliest(page, 120, async (turn) => {
    const [dx, dy, frames] = pushes[turn % pushes.length];
    await touch("touchMove", [{ ...stick, x: stick.x + dx, y: stick.y + dy }, fire]);
    await page.evaluate((n) => Korvanix.step(n), frames + (turn % 7));
  }, file);
  await touch("touchEnd", []);
  await page.close();
}

(async () => {
  const { server, address } = await servePage(folder);
  const browser = await launchChromium();
  try {
    await withKeys(browser, address);
    await withTouch(browser, address, 390, 844, path.join(shots, "phone-portrait.png"));
    await withTouch(browser, address, 844, 390, path.join(shots, "phone-landscape.png"));
  } finally {
    await browser.close();
    server.kill();
  }
})();
