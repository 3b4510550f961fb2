// The page end to end, in Debian's Chromium driven by playwright-core and
// served on 127.0.0.1: the first-run notice and the settings across a
// reload, real keys held across frames in the page's step mode, the About
// box and its help, boss mode, the status strip's cells, the canvas against
// the simulator's snapshot of the same frame pixel for pixel, the
// recording downloaded from the page replayed by korvanix-sim, local
// storage that holds garbage or is full, the boxes and the strip at
// 800 x 600 and on a phone, the touch controls on phones held upright and
// turned sideways with real touches, game controllers (their mapping on
// recorded states: headless Chromium has no pad), the page installable
// and played offline, a new release taking over its cache, the left and
// right Shift, Ctrl and Alt keys and F13-F24.
//
// usage: node tests/web/page_test.js PAGE_FOLDER KORVANIX_SIM
"use strict";
const { launchChromium, servePage, litPixels, checks } = require("./browser");
const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [pageFolder, simulator] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvanix-page-"));
const check = checks.check.bind(checks);

// The snapshot's pixels as RGB, top row first.
function readBmp(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const rowBytes = (width + 3) & ~3;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    const row = offset + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; x++) {
      const entry = 54 + 4 * b[row + x];
      const at = 3 * (y * width + x);
      rgb[at] = b[entry + 2];
      rgb[at + 1] = b[entry + 1];
      rgb[at + 2] = b[entry];
    }
  }
  return { width, height, rgb };
}

// Wide enough for the status row on one line of the strip.
const FIELD = { width: 640, height: 480 }, STRIP = 16;

async function openPage(context, address) {
  const page = await context.newPage();
  page.on("pageerror", (e) => check("no error in the page", false, e.message));
  await page.goto(address + "?step");
  await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
  return page;
}

const dialogs = (page) => page.$$eval("dialog.box[open]", (all) =>
  all.map((d) => ({ title: d.querySelector("h3").textContent,
                    buttons: [...d.querySelectorAll("button")].map((b) => b.textContent) })));

// The dialogs open once the one just closed has had its say (its close
// event comes a moment later).
async function nextDialogs(page) {
  await page.waitForFunction(() => document.querySelector("dialog.box[open]"), null,
                             { timeout: 2000 }).catch(() => {});
  return dialogs(page);
}

async function hold(page, key, frames) {
  await page.keyboard.down(key);
  await page.evaluate((n) => Korvanix.step(n), frames);
  await page.keyboard.up(key);
}

const step = (page, n) => page.evaluate((count) => Korvanix.step(count), n);

async function downloadRecording(page, file) {
  await page.click("#menu-button");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  await download.saveAs(file);
  return fs.readFileSync(file, "utf8");
}

// The tile each cell of a line of the strip shows, by comparing its pixels
// with the game's tiles (index + 50 is the tile's code; -1 for none).
const stripCells = (page, line = 0) => page.evaluate((y) => {
  const ctx = Korvanix.stripContext, cells = [];
  for (let x = Korvanix.CELLS_FROM; x + 16 <= Korvanix.strip.width; x += 16) {
    const got = ctx.getImageData(x, y, 16, 16).data;
    cells.push(Korvanix.tiles.findIndex((t) => t.data.every((v, i) => v === got[i])));
  }
  return cells.map((i) => (i < 0 ? -1 : i + 50));
}, 16 * line);

// The cells the status line shows first: LEVEL, the level, blank, SIZE,
// the sign and digit of the size, blank, SCORE, seven digits.
function expectedCells(level, size, score) {
  const digit = (d) => 54 + d;
  const levelText = String(level).padStart(2, "0"), scoreText = String(score).padStart(7, "0");
  return [52, digit(+levelText[0]), digit(+levelText[1]), 50, 67, size < 0 ? 68 : size > 0 ? 69 : 50,
          digit(Math.abs(size)), 50, 65, ...[...scoreText].map((c) => digit(+c))];
}

// The whole row: those cells, blank, then the lives, shields and bombs.
function expectedRow(level, size, score, lives, shields, bombs) {
  const group = (code, n) => (n > 5 ? [code, code, code, code, 64] :
                              [...Array(5)].map((_, i) => (i < n ? code : 50)));
  return [...expectedCells(level, size, score), 50, ...group(53, lives), ...group(66, shields),
          ...group(51, bombs)];
}

function lastCheck(text) {
  const lines = text.trim().split("\n").filter((l) => / check /.test(l));
  const words = lines[lines.length - 1].split(" ");
  return { frame: +words[0], score: +words[words.indexOf("score") + 1],
           level: +words[words.indexOf("level") + 1],
           lives: Math.abs(+words[words.indexOf("life") + 1]) };
}

const recordingText = (page) => page.evaluate(() => Korvanix.recordingBlob().text());

// The open box as drawn: whether it and its buttons lie within the window
// and the page does not widen, whether its text scrolls sideways, where
// each character of each of its lines (split at line feeds) is drawn, and
// its picture.
const boxShown = (page) => page.evaluate(() => {
  const box = document.querySelector("dialog.box[open]");
  const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
  const body = box.querySelector("h3").nextElementSibling;
  const lines = [[]], range = document.createRange();
  const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    for (let i = 0; i < node.data.length; i++) {
      if (node.data[i] === "\n") { lines.push([]); continue; }
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const r = range.getBoundingClientRect();
      lines[lines.length - 1].push({ c: node.data[i], left: r.left, right: r.right, top: r.top, bottom: r.bottom });
    }
  }
  const picture = box.querySelector("img:not([hidden])"), r = box.getBoundingClientRect();
  return {
    fits: inside(r) && [...box.querySelectorAll("button")].every((b) => inside(b.getBoundingClientRect())) &&
          document.documentElement.scrollWidth <= innerWidth,
    scrollsSideways: body.scrollWidth > body.clientWidth,
    centre: (r.left + r.right) / 2, lines,
    picture: picture && { src: picture.src, icon: picture.src === Korvanix.icons[0], complete: picture.complete,
                          width: picture.naturalWidth, height: picture.naturalHeight,
                          rect: picture.getBoundingClientRect().toJSON() } };
});

// What a box's lines show: where a word was broken (other than after a
// hyphen), how far the middle of
// a line drawn lies from the box's, and for a fixed-width font, whether
// every character has the same width and each column of the lines set out
// in columns (those that begin with a space) has one place, unwrapped.
function boxText(shown) {
  const ink = (c) => !/\s/.test(c.c);
  let broken = 0, offCentre = 0;
  const widths = [], origins = [];
  for (const line of shown.lines) {
    const rows = new Map();
    line.forEach((c, i) => {
      const before = line[i - 1];
      if (i > 0 && ink(c) && ink(before) && before.c !== "-" && c.top > before.bottom - 1) broken++;
      if (!ink(c)) return;
      widths.push(c.right - c.left);
      const row = rows.get(c.top) || { left: c.left, right: c.right };
      rows.set(c.top, { left: Math.min(row.left, c.left), right: Math.max(row.right, c.right) });
    });
    for (const row of rows.values()) offCentre = Math.max(offCentre, Math.abs((row.left + row.right) / 2 - shown.centre));
    if (/^\s/.test(line.length ? line[0].c : "x")) {
      const advance = (line[line.length - 1].right - line[0].left) / line.length;
      line.forEach((c, column) => origins.push({ x: c.left - column * advance, top: c.top === line[0].top }));
    }
  }
  const xs = origins.map((o) => o.x);
  return { broken, offCentre, fixedWidth: Math.max(...widths) - Math.min(...widths) < 0.1,
           columnsLineUp: origins.length > 0 && origins.every((o) => o.top) &&
                          Math.max(...xs) - Math.min(...xs) < 0.5 };
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The keys of the controls held from the recording's last hold line on,
// in order.
function lastHold(text) {
  const holds = text.split("\n").filter((l) => / hold( |$)/.test(l));
  return holds.length ? holds[holds.length - 1].split(" ").slice(2).map(Number).sort((a, b) => a - b) : [];
}

// Controls bound to keys of the player's own, as local storage holds
// them, and the keys that controls of those names hold.
const BOUND = { Shield: 81, Clockwise: 65, CtrClockwise: 68, Thrust: 87, RevThrust: 88, Fire: 17, Bomb: 66 };
const boundKeys = (names) => names.map((n) => BOUND[n]).sort((a, b) => a - b);
const boundSettings = (more) => JSON.stringify({
  Korvanix: { LicenseRead: 1 }, Keys: Object.fromEntries(Object.entries(BOUND).map(([n, k]) => [n, String(k)])), ...more });

// A page of a new context started in step mode with the controls bound as
// above, after storing what more local storage is to hold.
async function openBound(context, address, more = {}) {
  const page = await context.newPage();
  page.on("pageerror", (e) => check("no error in the page", false, e.message));
  await page.goto(address + "not-the-game");
  await page.evaluate(([settings, more]) => {
    localStorage.setItem("korvanix-settings", settings);
    for (const [key, text] of Object.entries(more)) localStorage.setItem(key, text);
  }, [boundSettings(), more]);
  await page.goto(address + "?step");
  await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
  return page;
}

// Fingers on the touch screen through CDP: a touchStart or touchMove
// names every finger down (Chromium presses the new ones and moves the
// others), a touchEnd the one lifted; a touchCancel loses them all.
function fingers(cdp) {
  const down = new Map();
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: [...points].map(([id, [x, y]]) => ({ id, x, y })) });
  return {
    start: (id, x, y) => { down.set(id, [x, y]); return send("touchStart", down); },
    move: (id, x, y) => { down.set(id, [x, y]); return send("touchMove", down); },
    end: (id) => { const lifted = [[id, down.get(id)]]; down.delete(id); return send("touchEnd", lifted); },
    cancel: () => { down.clear(); return send("touchCancel", down); }
  };
}

// Each thing the fingers do (f: the fingers, at: the places on the screen,
// focus: gives the page the focus or takes it), and the controls held in
// the frame after it.
const touchSteps = [
  ["a finger on the fire zone fires", (f, at) => f.start(1, ...at.fire), ["Fire"]],
  ["  lifted, it stops", (f) => f.end(1), []],
  ["a finger down on the left holds nothing yet", (f, at) => f.start(2, ...at.stick), []],
  ["  dragged left and up, it turns left and thrusts",
   (f, at) => f.move(2, at.stick[0] - 25, at.stick[1] - 25), ["Clockwise", "Thrust"]],
  ["  with a second finger on the fire zone, both at once",
   (f, at) => f.start(3, ...at.fire), ["Clockwise", "Thrust", "Fire"]],
  ["  dragged right and down, it turns right and thrusts backwards",
   (f, at) => f.move(2, at.stick[0] + 25, at.stick[1] + 25), ["CtrClockwise", "RevThrust", "Fire"]],
  ["  back in the dead zone, it holds nothing", (f, at) => f.move(2, at.stick[0] + 6, at.stick[1] - 6), ["Fire"]],
  ["  lifted, the other finger fires on", (f) => f.end(2), ["Fire"]],
  ["  that one lifted too", (f) => f.end(3), []],
  ["a finger on Shield raises the shield", (f, at) => f.start(4, ...at.shield), ["Shield"]],
  ["  slid off it, it lets it go", (f, at) => f.move(4, ...at.away), []],
  ["  lifted", (f) => f.end(4), []],
  ["fingers on Bomb and on the fire zone",
   async (f, at) => { await f.start(5, ...at.bomb); await f.start(6, ...at.fire); }, ["Fire", "Bomb"]],
  ["  a lost pointer lets everything go", (f) => f.cancel(), []],
  ["a finger on the fire zone again fires", (f, at) => f.start(7, ...at.fire), ["Fire"]],
  ["  the page loses the focus: nothing is held", (f, at, focus) => focus(false), []],
  ["  the focus back, the finger still down and moving stays let go",
   async (f, at, focus) => { await focus(true); await f.move(7, at.fire[0] - 5, at.fire[1] - 5); }, []],
  ["  lifted and put down again, it fires",
   async (f, at) => { await f.end(7); await f.start(8, ...at.fire); }, ["Fire"]],
  ["  lifted", (f) => f.end(8), []]
];

// Where the touch controls stand, as the player sees them: the problems
// found (none when they show, semi-transparent, below the strip and within
// the field; the fire zone over the point 70 px in from the lower right,
// Shield and Bomb 140 to 420 px above the bottom and 20 to 170 px in from
// the right, apart from it and from each other; "Full screen"; the menu's
// button at least 44 x 44; the field touch-action none, drawn at two
// pixels of the screen a canvas pixel above a density of 2, pixelated).
const touchLayoutProblems = (page) => page.evaluate(() => {
  const rect = (id) => document.getElementById(id).getBoundingClientRect();
  const W = innerWidth, H = innerHeight, bar = rect("bar"), menu = rect("menu-button");
  const fire = rect("touch-fire"), shield = rect("touch-shield"), bomb = rect("touch-bomb");
  const full = document.getElementById("full-screen"), field = Korvanix.field, problems = [];
  const band = (r) => H - r.bottom >= 140 && H - r.top <= 420 && W - r.right >= 20 && W - r.left <= 170;
  const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  if (document.getElementById("touch").hidden) problems.push("the controls are hidden");
  for (const [name, r] of [["fire", fire], ["shield", shield], ["bomb", bomb], ["full screen", full.getBoundingClientRect()]])
    if (r.top < bar.bottom || r.bottom > H || r.left < 0 || r.right > W) problems.push(name + " off the field");
  if (!(fire.left <= W - 70 && W - 70 < fire.right && fire.top <= H - 70 && H - 70 < fire.bottom))
    problems.push("the fire zone misses the point 70 px in");
  if (!band(shield) || !band(bomb)) problems.push("Shield or Bomb outside their band");
  if (!apart(shield, fire) || !apart(bomb, fire) || !apart(shield, bomb)) problems.push("the buttons overlap");
  const alpha = +(getComputedStyle(document.getElementById("touch-fire")).backgroundColor.match(/[\d.]+(?=\))/) || [1])[0];
  if (!(alpha > 0 && alpha < 1)) problems.push("the fire zone is not semi-transparent");
  if (full.hidden || full.textContent !== "Full screen") problems.push("no Full screen button");
  if (menu.width < 44 || menu.height < 44) problems.push("the menu's button is " + menu.width + " x " + menu.height);
  const css = field.getBoundingClientRect(), scale = devicePixelRatio > 2 ? devicePixelRatio / 2 : devicePixelRatio;
  if (getComputedStyle(field).touchAction !== "none") problems.push("touch-action " + getComputedStyle(field).touchAction);
  if (field.width !== Math.round(css.width * scale) || field.height !== Math.round(css.height * scale) ||
      getComputedStyle(field).imageRendering !== "pixelated")
    problems.push("the canvas is " + field.width + " x " + field.height + " for " + css.width + " x " + css.height);
  return problems;
});

// A pad of the standard mapping as the Gamepad API reports it: 17 buttons,
// each pressed or not with its value (a trigger's value lies between 0 and
// 1, and it counts as pressed from about 0.12), and 4 axes.
function padState(pressed = [], axes = [0, 0, 0, 0], values = {}, mapping = "standard") {
  const value = (i) => (values[i] !== undefined ? values[i] : pressed.includes(i) ? 1 : 0);
  return { connected: true, mapping, axes,
           buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: value(i) > 0.12, value: value(i) })) };
}

// Button states and the controls they hold.
const padCases = [
  ["nothing pressed", padState(), []],
  ["A fires", padState([0]), ["Fire"]],
  ["B raises the shield", padState([1]), ["Shield"]],
  ["X thrusts", padState([2]), ["Thrust"]],
  ["Y sets off a smartbomb", padState([3]), ["Bomb"]],
  ["the left shoulder thrusts backwards", padState([4]), ["RevThrust"]],
  ["the right shoulder thrusts", padState([5]), ["Thrust"]],
  ["the left trigger half down thrusts backwards", padState([], undefined, { 6: 0.5 }), ["RevThrust"]],
  ["the right trigger fully down thrusts", padState([], undefined, { 7: 1 }), ["Thrust"]],
  ["a trigger at 0.2, pressed but within the dead zone, holds nothing", padState([], undefined, { 7: 0.2 }), []],
  ["the d-pad up and left", padState([12, 14]), ["Clockwise", "Thrust"]],
  ["the d-pad down and right", padState([13, 15]), ["CtrClockwise", "RevThrust"]],
  ["the stick left and up", padState([], [-0.8, -0.6, 0, 0]), ["Clockwise", "Thrust"]],
  ["the stick right and down", padState([], [0.5, 0.9, 0, 0]), ["CtrClockwise", "RevThrust"]],
  ["the stick within its dead zone", padState([], [0.3, -0.35, 0, 0]), []],
  ["the right stick holds nothing", padState([], [0, 0, -1, 1]), []],
  ["the left stick pressed raises the shield", padState([10]), ["Shield"]],
  ["Back, Start, the right stick pressed and the home button hold nothing", padState([8, 9, 11, 16]), []],
  ["A, B, X and Y at once", padState([0, 1, 2, 3]), ["Shield", "Thrust", "Fire", "Bomb"]]
];

// What the pads report frame after frame (null: nothing in that place),
// and the controls held in that frame.
const padSteps = [
  ["no pad", [], []],
  ["a pad plugged in during play, A down: it fires in that very frame", [padState([0])], ["Fire"]],
  ["a second pad, its d-pad left: both count", [padState([0]), padState([14])], ["Clockwise", "Fire"]],
  ["the first pad unplugged", [null, padState([14])], ["Clockwise"]],
  ["Start pressed", [null, padState([9])], []],
  ["Start held", [null, padState([9])], []],
  ["a pad of no standard mapping is not read", [padState([0], undefined, {}, "")], []],
  ["every pad unplugged", [], []]
];

// The places the fingers go: 70 px in from the lower right (the fire
// zone), the middles of Shield and Bomb, a fifth of the way across the
// field (the stick) and well off the buttons.
const touchPlaces = (page) => page.evaluate(() => {
  const middle = (id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  };
  const field = Korvanix.field.getBoundingClientRect(), y = field.top + field.height / 2;
  return { fire: [innerWidth - 70, innerHeight - 70], shield: middle("touch-shield"), bomb: middle("touch-bomb"),
           stick: [field.width * 0.2, y], away: [field.width * 0.6, y] };
});

async function run() {
  const { server, address } = await servePage(pageFolder);
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({
      viewport: { width: FIELD.width, height: FIELD.height + STRIP }, acceptDownloads: true
    });
    // Every image the page makes, counted: none a frame.
    await context.addInitScript(() => {
      const Made = window.ImageData;
      window.imagesMade = 0;
      window.ImageData = function (...args) { window.imagesMade++; return new Made(...args); };
      window.ImageData.prototype = Made.prototype;
    });

    // ---- First start: the notice; a reload keeps its marker and the size.
    let page = await openPage(context, address);
    let shown = await dialogs(page);
    check("the first-run notice shows at the first start",
          shown.length === 1 && shown[0].title === "Korvanix License" &&
          shown[0].buttons.join() === "OK", JSON.stringify(shown));
    await step(page, 5);
    await page.click("dialog.box button");
    check("the notice closes with its button", (await dialogs(page)).length === 0);
    await page.mouse.click(200, 200);  // the game has the keys again
    await page.keyboard.press("Minus");
    await step(page, 2);
    const sizeCells = (await stripCells(page)).slice(4, 7);
    check("the strip shows the smaller field", sizeCells.join() === "67,68,55", sizeCells.join());
    await page.reload();
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    await step(page, 2);
    const stored = await page.evaluate(() => localStorage.getItem("korvanix-settings"));
    check("a reload shows no notice", (await dialogs(page)).length === 0, stored);
    check("the field size survives the reload",
          (await stripCells(page)).slice(4, 7).join() === "67,68,55", stored);
    const main = (JSON.parse(stored || "{}").Korvanix) || {};
    check("the settings are one JSON object: texts as strings, numbers as numbers",
          main.FieldSize === "-1" && main.LicenseRead === 1, stored);

    // ---- A game of real keys held across frames, with the About box, its
    // help and boss mode in it.
    await page.keyboard.press("Shift+Equal");  // "+"
    const imagesAtStart = await page.evaluate(() => window.imagesMade);
    for (let round = 0; round < 6; round++) {
      await hold(page, "ArrowLeft", 3 + round);
      await hold(page, "ArrowUp", 4);
      await hold(page, "Space", 2);
      await step(page, 6);
    }
    await page.keyboard.press("Control+KeyA");
    shown = await dialogs(page);
    check("Ctrl+A shows the About box with Ok! and Help",
          shown.length === 1 && shown[0].title === "About" && shown[0].buttons.join() === "Ok!,Help",
          JSON.stringify(shown));
    await step(page, 10);  // the game goes on behind it
    await page.click("dialog.box button[value=Help]");
    const helps = [], helpTexts = [];
    for (let i = 0; i < 3 && (shown = await nextDialogs(page)).length; i++) {
      helps.push(shown[0].title);
      helpTexts.push(await page.$eval("dialog.box[open] p", (p) => p.textContent));
      await page.click("dialog.box button");
    }
    check("Help shows the two help texts one after the other", helps.length === 2 &&
          helps.every((t) => t.length > 0), JSON.stringify(helps));
    // The page's own help: the dots of the key lines lead to one column,
    // and the settings are those of its local storage.
    const whatColumns = (helpTexts[0] || "").split("\n").filter((l) => /^ {4}\S.* \.\.+ /.test(l))
      .map((l) => l.search(/\.+ \S/) + l.match(/\.+ /)[0].length);
    check("the key lines' dots lead to one column", whatColumns.length === 10 &&
          whatColumns.every((c) => c === whatColumns[0]), JSON.stringify(whatColumns));
    check("the settings help names local storage and its key, not the registry",
          /local storage/.test(helpTexts[1] || "") && /korvanix-settings/.test(helpTexts[1]) &&
          !/HKEY_LOCAL_MACHINE|subkey/.test(helpTexts[1]) && /FieldSize = <sz>/.test(helpTexts[1]),
          helpTexts[1]);
    await page.mouse.click(200, 200);
    await page.keyboard.press("Escape");
    const boss = await page.evaluate(() => ({
      title: document.title, boss: !document.getElementById("boss").hidden,
      game: !document.getElementById("game").hidden, icon: document.getElementById("icon").href,
      icons: Korvanix.icons }));
    check("Esc shows the boss page titled Windows Help with its icon",
          boss.title === "Windows Help" && boss.boss && !boss.game && boss.icon === boss.icons[1] &&
          boss.icons[0] !== boss.icons[1], JSON.stringify({ ...boss, icons: undefined }).slice(0, 200));
    await step(page, 10);  // no frames run behind the boss page
    await page.click("#boss");
    const back = await page.evaluate(() => ({ title: document.title,
      game: !document.getElementById("game").hidden, icon: document.getElementById("icon").href,
      icons: Korvanix.icons }));
    check("a click brings the game back", back.title === "Korvanix" && back.game &&
          back.icon === back.icons[0]);
    await page.keyboard.press("Escape");
    await step(page, 3);
    await page.keyboard.press("Escape");
    check("Esc brings it back too", await page.evaluate(() => !document.getElementById("game").hidden));
    for (let round = 0; round < 4; round++) {
      await hold(page, "ArrowRight", 5);
      await hold(page, "ArrowUp", 3);
      await hold(page, "Space", 1 + round);
      await step(page, 4);
    }
    // Firing while turning, twelve rounds and on until the strip shows a
    // score (step mode plays the same game each time, so the number of
    // rounds is the same each time too).
    const scoreShown = async () => (await stripCells(page)).slice(9, 16).some((c) => c > 54 && c <= 63);
    await page.keyboard.down("Space");
    for (let round = 0; round < 12 || (round < 80 && !(await scoreShown())); round++)
      await hold(page, "ArrowLeft", 12);
    await page.keyboard.up("Space");
    check("no image is made a frame", await page.evaluate(() => window.imagesMade) === imagesAtStart);

    // ---- The canvas against the simulator's snapshot of the same frame,
    // and the recording replayed. A banner timer that falls after the last
    // frame at the same moment would draw after the snapshot: a frame more.
    let text, last;
    const file = path.join(work, "page.txt");
    for (let tries = 0; tries < 5; tries++) {
      text = await downloadRecording(page, file);
      last = +text.trim().split("\n").pop().split(" ")[1];
      if (!text.includes("\n" + (last + 1) + " ")) break;
      await step(page, 1);
    }
    check("the recording holds the keys held", /\n\d+ hold 37\n/.test(text) &&
          /\n\d+ hold 38\n/.test(text) && / char 27\n/.test(text) && / command 201\n/.test(text));
    const canvas = await page.evaluate(() => Array.from(
        Korvanix.fieldContext.getImageData(0, 0, Korvanix.field.width, Korvanix.field.height).data));
    const shot = path.join(work, "shot.bmp");
    const replay = spawnSync(simulator, ["--replay", file, "--max-frames", "1000000", "--client", FIELD.width + "x" + FIELD.height,
                                         "--trace", path.join(work, "trace.txt"),
                                         "--snapshot", last + ":" + shot], { encoding: "utf8" });
    check("korvanix-sim replays the page's recording exactly", replay.status === 0 &&
          replay.stderr === "", "exit " + replay.status + ": " + replay.stderr);
    const bmp = readBmp(shot);
    let differ = 0, lit = 0;
    for (let i = 0; i < bmp.width * bmp.height; i++) {
      const same = canvas[4 * i] === bmp.rgb[3 * i] && canvas[4 * i + 1] === bmp.rgb[3 * i + 1] &&
                   canvas[4 * i + 2] === bmp.rgb[3 * i + 2];
      if (!same) differ++;
      if (bmp.rgb[3 * i] || bmp.rgb[3 * i + 1] || bmp.rgb[3 * i + 2]) lit++;
    }
    check("the canvas is the snapshot of frame " + last + " pixel for pixel",
          bmp.width === FIELD.width && bmp.height === FIELD.height && differ === 0 && lit > 100,
          differ + " pixels differ, " + lit + " lit");
    // The status line is drawn as a tick begins: the next one shows the
    // state the recording checked last.
    const state = lastCheck(text);
    await step(page, 1);
    const cells = (await stripCells(page)).slice(0, 16);
    const expected = expectedCells(state.level, 0, state.score);
    check("the strip's cells show level, size and score", state.score > 0 && cells.join() === expected.join(),
          cells.join() + " against " + expected.join());

    // ---- A recording watched in the page: it plays to its end, then a
    // game of the player's own starts.
    const starts = await page.evaluate(() => Korvanix.starts);
    await page.click("#menu-button");
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#watch")]);
    await chooser.setFiles(file);
    await page.waitForFunction((n) => Korvanix.starts === n + 1, starts);
    check("a loaded recording plays under its own title",
          await page.title() === "Korvanix - playing a recording");
    await step(page, last + 5);
    await page.waitForFunction((n) => Korvanix.starts === n + 2, starts);
    shown = await dialogs(page);
    check("at its end it says so and a new game starts",
          shown.some((d) => /^Korvanix$/.test(d.title)) && await page.title() === "Korvanix",
          JSON.stringify(shown));

    // ---- A file that is no recording: the reason, and the game plays on.
    const before = await page.evaluate(() => Korvanix.starts);
    await page.click("#menu-button");
    const [badChooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#watch")]);
    await badChooser.setFiles({ name: "bad.txt", mimeType: "text/plain",
                                buffer: Buffer.from("korvanix-recording 1\nseed x\n") });
    await page.waitForFunction((n) => Korvanix.starts === n + 1, before);
    const why = await page.$$eval("dialog.box[open] p", (all) => all.map((p) => p.textContent));
    check("a file that is no recording is refused with its line",
          why.some((t) => /cannot be played: recording line 2/.test(t)) &&
          await page.title() === "Korvanix", JSON.stringify(why));
    await page.$$eval("dialog.box[open]", (all) => all.forEach((d) => d.close()));

    // ---- The largest recording the limits allow plays, within about twice
    // its size of the game's memory; one byte more is refused before it is
    // read, and the game being played goes on.
    const header = "korvanix-recording 1\nseed 7\nhigh 0\n";
    const lines = Math.floor(((64 << 20) - header.length - 7) / 7);
    const largest = path.join(work, "largest.rec");
    fs.writeFileSync(largest, header + "1 open\n".repeat(lines) + "end 99\n");
    const watch = async (name) => {
      const n = await page.evaluate(() => Korvanix.starts);
      await page.click("#menu-button");
      const [c] = await Promise.all([page.waitForEvent("filechooser"), page.click("#watch")]);
      await c.setFiles(name);
      return n;
    };
    let n = await watch(largest);
    await page.waitForFunction((k) => Korvanix.starts === k + 1, n, { timeout: 60000 });
    const memory = await page.evaluate(() => Korvanix.game.HEAPU8.length);
    check("the largest recording plays", await page.title() === "Korvanix - playing a recording");
    check("  within twice its size and the game's first 32 MiB (" + (memory >> 20) + " MiB)",
          memory <= 2 * (64 << 20) + (32 << 20), memory);
    await step(page, 105);
    await page.waitForFunction((k) => Korvanix.starts === k + 2, n);
    const ended = await page.$$eval("dialog.box[open] p", (all) => all.map((p) => p.textContent));
    check("  to its end", ended.some((t) => /played to the end: 99 frames/.test(t)),
          JSON.stringify(ended));
    await page.$$eval("dialog.box[open]", (all) => all.forEach((d) => d.close()));
    fs.appendFileSync(largest, "#".repeat(13) + "\n");
    n = await watch(largest);
    await page.waitForSelector("dialog.box[open]");
    const refused = await page.$$eval("dialog.box[open] p", (all) => all.map((p) => p.textContent));
    check("a file larger than 64 MiB is refused and the game plays on",
          refused.some((t) => /cannot be played: it is larger than 64 MiB/.test(t)) &&
          await page.evaluate((k) => Korvanix.starts === k && !!Korvanix.game, n) &&
          await page.title() === "Korvanix", JSON.stringify(refused));
    await page.$$eval("dialog.box[open]", (all) => all.forEach((d) => d.close()));
    fs.unlinkSync(largest);

    // ---- Without step mode the page runs on its own clock.
    await page.goto(address);
    await page.waitForFunction(async () => {
      const blob = Korvanix.recordingBlob();
      return blob && / check /.test(await blob.text());
    }, null, { timeout: 20000 }).then(() => check("the page's own clock runs the frames", true),
                                      (e) => check("the page's own clock runs the frames", false, e.message));

    // ---- Settings that local storage cannot give back, stored from a page
    // of the same place without the game (whose end would save over them).
    const storeThenStart = async (text) => {
      await page.goto(address + "not-the-game");
      await page.evaluate((t) => localStorage.setItem("korvanix-settings", t), text);
      await page.goto(address + "?step");
      await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    };
    await storeThenStart("{not json");
    await step(page, 3);
    await page.evaluate(() => Korvanix.game._korvanix_save());
    check("garbage in local storage: defaults, and it is not written over",
          await page.evaluate(() => localStorage.getItem("korvanix-settings")) === "{not json" &&
          (await dialogs(page)).some((d) => d.title === "Korvanix License"));
    await storeThenStart(JSON.stringify({ Korvanix: { DrawDelay: "70", FieldSize: 3 } }));
    check("a stored text is read as the registry's text would be",
          await page.evaluate(() => Korvanix.game._korvanix_frame_delay()) === 70);

    // ---- Local storage that is full (a filler takes every byte left), so
    // that the game's writes fail: it plays on, warns once, and what was
    // stored stays as it was until there is room again.
    const storedBefore = JSON.stringify({ Korvanix: { LicenseRead: 1, HiScore: 4321, Mine: "keep me" },
                                          Keys: { Fire: "17" } });
    await storeThenStart(storedBefore);
    const warnings = [];
    page.on("console", (m) => {
      if (m.type() === "warning" && m.text().startsWith("korvanix:")) warnings.push(m.text());
    });
    const filler = await page.evaluate(() => {
      let low = 0, high = 64 << 20;
      while (low < high) {
        const mid = Math.ceil((low + high) / 2);
        try { localStorage.setItem("filler", "x".repeat(mid)); low = mid; } catch (e) { high = mid - 1; }
      }
      localStorage.setItem("filler", "x".repeat(low));
      try { localStorage.setItem("one-more", "x"); return -1; } catch (e) { return e.name === "QuotaExceededError" ? low : -2; }
    });
    check("local storage is full", filler > 0, filler);
    await page.evaluate(() => Korvanix.game._korvanix_save());  // "FieldSize" is new: it does not fit
    await page.mouse.click(200, 200);
    await page.keyboard.press("Minus");
    await step(page, 2);
    check("full storage: the game plays on", (await stripCells(page)).slice(4, 7).join() === "67,68,55");
    await page.evaluate(() => Korvanix.game._korvanix_save());
    await step(page, 1);
    const kept = await page.evaluate(() => [localStorage.getItem("korvanix-settings"),
                                            localStorage.getItem("filler").length]);
    check("full storage: what was stored stays as it was", kept[0] === storedBefore && kept[1] === filler,
          kept[0]);
    check("full storage: one warning however often the game saves",
          warnings.length === 1 && /^korvanix: the settings could not be stored: /.test(warnings[0]),
          JSON.stringify(warnings));
    await page.evaluate(() => { localStorage.removeItem("filler"); Korvanix.game._korvanix_save(); });
    const saved = await page.evaluate(() => JSON.parse(localStorage.getItem("korvanix-settings")));
    check("with room again the settings are stored, the earlier ones with them",
          saved.Korvanix.FieldSize === "-1" && saved.Korvanix.HiScore === 4321 &&
          saved.Korvanix.Mine === "keep me" && saved.Korvanix.LicenseRead === 1 && saved.Keys.Fire === "17",
          JSON.stringify(saved));
    await context.close();

    // ---- The boxes and the strip in a small window and on a phone: every
    // box within the window, its text wrapped at word boundaries (the help
    // in a fixed-width font, its columns unwrapped: it may scroll sideways
    // instead), the About box's lines centred beside the emblem; every cell
    // of the status row on the strip, whole groups on further lines of it
    // (the cells of the row on each line), the field in the rest, the game
    // drawing for its size.
    const screens = [
      { name: "800 x 600", context: { viewport: { width: 800, height: 600 } }, lines: [[0, 32]] },
      { name: "a 390 px phone", context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                          isMobile: true, hasTouch: true }, lines: [[0, 17], [17, 32]] }
    ];
    const stripShows = async (page, lines) => {
      const state = lastCheck(await recordingText(page));
      await step(page, 1);  // the status line of the state checked last
      const row = expectedRow(state.level, 0, state.score, state.lives, 3, 3), wrong = [];
      for (let l = 0; l < lines.length; l++) {
        const [from, to] = lines[l], got = (await stripCells(page, l)).slice(0, to - from);
        if (got.join() !== row.slice(from, to).join()) wrong.push("line " + l + ": " + got.join());
      }
      const at = await page.evaluate(() => {
        const strip = Korvanix.strip.getBoundingClientRect(), field = Korvanix.field.getBoundingClientRect();
        return { height: Korvanix.strip.height, cssHeight: strip.height, right: strip.right, width: innerWidth,
                 fieldTop: field.top, fieldBottom: field.bottom, windowHeight: innerHeight,
                 pixels: Korvanix.field.height, ratio: devicePixelRatio, touch: !document.getElementById("touch").hidden,
                 drawnFor: Korvanix.image.width === Korvanix.field.width && Korvanix.image.height === Korvanix.field.height };
      });
      // The bar is as high as the strip, or as the menu's button on a
      // touch device; above a density of 2, a canvas pixel is two pixels
      // of the screen.
      const height = 16 * lines.length, bar = Math.max(height, at.touch ? 44 : 16);
      const scale = at.ratio > 2 ? at.ratio / 2 : at.ratio;
      return { ok: wrong.length === 0 && at.height === height && at.cssHeight === height && at.right <= at.width &&
                   at.fieldTop === bar && at.fieldBottom === at.windowHeight &&
                   at.pixels === Math.round((at.windowHeight - bar) * scale) && at.drawnFor,
               detail: wrong.join("; ") + " " + JSON.stringify(at) };
    };
    let phone, phoneContext;
    for (const screen of screens) {
      const small = await browser.newContext(screen.context);
      page = await openPage(small, address);
      let shown = await boxShown(page), text = boxText(shown);
      check(screen.name + ": the first-run notice fits, wrapped at word boundaries",
            shown.fits && !shown.scrollsSideways && text.broken === 0, JSON.stringify({ ...text, ...shown, lines: 0 }));
      await page.click("dialog.box button");
      await page.click("#menu-button");
      await page.click("#about");
      shown = await boxShown(page);
      text = boxText(shown);
      const picture = shown.picture;
      check(screen.name + ": the About box fits, its lines centred beside the game's emblem",
            shown.fits && !shown.scrollsSideways && text.broken === 0 && text.offCentre <= 1.5 && picture &&
            picture.icon && picture.complete && picture.width === 32 && picture.height === 32 &&
            shown.lines.flat().every((c) => !overlaps(c, picture.rect)),
            JSON.stringify({ ...text, fits: shown.fits, picture }));
      await page.click("dialog.box button[value=Help]");
      for (let i = 0; i < 2; i++) {
        await nextDialogs(page);
        shown = await boxShown(page);
        text = boxText(shown);
        check(screen.name + ": help text " + (i + 1) + " fits, in a fixed-width font, its columns unwrapped",
              shown.fits && text.broken === 0 && text.fixedWidth && text.columnsLineUp,
              JSON.stringify({ ...text, fits: shown.fits }));
        await page.click("dialog.box button");
      }
      await step(page, 40);
      const strip = await stripShows(page, screen.lines);
      check(screen.name + ": every counter on the strip, on " + screen.lines.length + " line(s), the field below",
            strip.ok, strip.detail);
      if (screen.context.isMobile) [phone, phoneContext] = [page, small];
      else await small.close();
    }
    // Turned sideways, the phone has room for the row on one line.
    await phone.setViewportSize({ width: 844, height: 390 });
    await phone.waitForFunction(() => Korvanix.strip.height === 16, null, { timeout: 2000 }).catch(() => {});
    await step(phone, 19);
    const turned = await stripShows(phone, [[0, 32]]);
    check("a resize lays the strip out again, on one line, and the field grows", turned.ok, turned.detail);
    await phoneContext.close();

    // ---- Touch on a phone held upright, turned sideways and 360 px wide
    // (mobile emulation at 3 pixels of the screen a CSS pixel; real touch
    // events through CDP), in step mode, the controls bound to keys of the
    // player's own and touch settings stored that cannot be read (the
    // defaults then): the layout, every counter on the strip, then each of
    // touchSteps and the keys held in the frame after it. The page gives up
    // the focus for real to a page brought in front of it (with Chromium's
    // focus emulation off): headless Chromium never hides a page. The
    // recording downloaded after it replays exactly.
    const phones = [
      { name: "390 x 844", width: 390, height: 844, lines: [[0, 17], [17, 32]], turned: true },
      { name: "844 x 390", width: 844, height: 390, lines: [[0, 32]] },
      { name: "360 x 740", width: 360, height: 740, lines: [[0, 17], [17, 32]] }
    ];
    for (const phone of phones) {
      const touchContext = await browser.newContext({
        viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: 3, isMobile: true,
        hasTouch: true, acceptDownloads: true });
      page = await openBound(touchContext, address, { "korvanix-touch": "{not json" });
      let problems = await touchLayoutProblems(page);
      check(phone.name + ": the touch controls show, laid out for a thumb each", problems.length === 0,
            problems.join("; "));
      await step(page, 40);
      const strip = await stripShows(page, phone.lines);
      check(phone.name + ": every counter on the strip, the field below", strip.ok, strip.detail);
      const cdp = await touchContext.newCDPSession(page);
      await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: false });
      const other = await touchContext.newPage();
      await page.bringToFront();
      const focus = async (on) => {
        await (on ? page : other).bringToFront();
        await page.waitForFunction((want) => document.hasFocus() === want, on, { timeout: 2000 });
      };
      const f = fingers(cdp), at = await touchPlaces(page), wrong = [];
      for (const [what, act, expected] of touchSteps) {
        await act(f, at, focus);
        await step(page, 1);
        const held = lastHold(await recordingText(page));
        if (held.join() !== boundKeys(expected).join()) wrong.push(what.trim() + ": " + held.join());
      }
      check(phone.name + ": each touch holds its controls' bound keys", wrong.length === 0, wrong.join("; "));
      if (phone.turned) {
        // The layout's settings: mirrored for the left hand and larger,
        // under a key of their own, never among the game's; a finger 70 px
        // in from the lower left then fires.
        await page.click("#menu-button");
        await page.click("#touch-settings");
        for (const button of ["Mirror", "Larger", "OK"]) {
          await nextDialogs(page);
          await page.click(`dialog.box button[value=${button}]`);
        }
        const stored = await page.evaluate(() => [localStorage.getItem("korvanix-touch"),
                                                  localStorage.getItem("korvanix-settings")]);
        await f.start(9, 70, phone.height - 70);
        await step(page, 1);
        const held = lastHold(await recordingText(page));
        await f.end(9);
        await step(page, 1);
        check("  mirrored and larger: kept under korvanix-touch alone; a finger at the lower left fires",
              stored[0] === JSON.stringify({ size: 1.2, leftHanded: true }) &&
              !/size|leftHanded|touch/i.test(stored[1]) && held.join() === boundKeys(["Fire"]).join(),
              stored.join(" / ") + " held " + held.join());
      }
      const touchFile = path.join(work, "touch.txt");
      text = await downloadRecording(page, touchFile);
      const neverHeld = Object.values(BOUND).filter((k) => !new RegExp(` hold( \\d+)* ${k}( |\\n)`).test(text));
      const touchReplay = spawnSync(simulator, ["--replay", touchFile, "--max-frames", "1000000"], { encoding: "utf8" });
      check("  korvanix-sim replays its recording exactly, which holds every bound key",
            touchReplay.status === 0 && touchReplay.stderr === "" && neverHeld.length === 0,
            "exit " + touchReplay.status + ": " + touchReplay.stderr + " keys never held: " + neverHeld.join());
      if (phone.turned) {
        // Turned sideways, the controls are laid out again.
        await page.evaluate(() => localStorage.removeItem("korvanix-touch"));
        await page.reload();
        await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
        await page.setViewportSize({ width: phone.height, height: phone.width });
        await page.waitForFunction((w) => Korvanix.field.getBoundingClientRect().width === w, phone.height);
        problems = await touchLayoutProblems(page);
        check("  turned sideways, the controls are laid out again", problems.length === 0, problems.join("; "));
      }
      await touchContext.close();
    }

    // ---- Game controllers. Headless Chromium has no real pad and no way
    // to attach one: the mapping is tested by its own function on button
    // states as a pad of the standard mapping reports them (padCases), and
    // the frame's reading of the pads on such states given by
    // navigator.getGamepads in place of the browser's own (padSteps): read
    // once a frame before the frame's controls are sampled, each button its
    // control's bound key, Start New Game once a press, pads plugged in and
    // unplugged during play. The recording replays exactly.
    const padContext = await browser.newContext({ viewport: { width: FIELD.width, height: FIELD.height + STRIP },
                                                  acceptDownloads: true });
    await padContext.addInitScript(() => {
      window.padStates = [];
      window.padReads = 0;
      Navigator.prototype.getGamepads = function () { window.padReads++; return window.padStates; };
    });
    page = await openBound(padContext, address);
    const mapped = await page.evaluate((cases) => cases.map(([, state]) => {
      const held = KorvanixControls.padHolds(state, KorvanixControls.bits);
      return Object.keys(KorvanixControls.bits).filter((name) => held & KorvanixControls.bits[name]);
    }), padCases);
    const mappedWrong = padCases.filter(([, , expected], i) => mapped[i].join() !== expected.join())
      .map(([what], i) => what + ": " + mapped[padCases.findIndex(([w]) => w === what)].join());
    check("a pad's buttons and stick hold the controls the Linux program's do", mappedWrong.length === 0,
          mappedWrong.join("; "));
    const padWrong = [];
    const readsBefore = await page.evaluate(() => window.padReads);
    for (const [what, states, expected] of padSteps) {
      await page.evaluate((s) => { window.padStates = s; }, states);
      await step(page, 1);
      const held = lastHold(await recordingText(page));
      if (held.join() !== boundKeys(expected).join()) padWrong.push(what + ": " + held.join());
    }
    const reads = await page.evaluate(() => window.padReads) - readsBefore;
    text = await downloadRecording(page, file);
    const newGames = (text.match(/ command 200\n/g) || []).length;
    check("the pads, read once a frame, hold their controls' bound keys in that frame",
          padWrong.length === 0 && reads === padSteps.length, padWrong.join("; ") + " reads " + reads);
    check("  Start is New Game, once a press", newGames === 1, newGames + " New Games");
    const padReplay = spawnSync(simulator, ["--replay", file, "--max-frames", "1000000"], { encoding: "utf8" });
    check("  korvanix-sim replays the recording exactly", padReplay.status === 0 && padReplay.stderr === "",
          "exit " + padReplay.status + ": " + padReplay.stderr);
    // On a screen with a mouse the touch controls show from the first
    // touch, which already fires.
    const hiddenFirst = await page.evaluate(() => document.getElementById("touch").hidden);
    await fingers(await padContext.newCDPSession(page)).start(1, FIELD.width - 70, FIELD.height + STRIP - 70);
    await step(page, 1);
    const firstTouch = lastHold(await recordingText(page));
    check("with a mouse, the touch controls show from the first touch, which fires",
          hiddenFirst && (await touchLayoutProblems(page)).length === 0 &&
          firstTouch.join() === boundKeys(["Fire"]).join(), firstTouch.join());
    await padContext.close();

    // ---- Installable and offline, on a copy of the page with a server of
    // its own: the manifest as Chromium reads it, with nothing missing for
    // installing but a window that is not incognito; its icons, the home
    // screen's and the tab's in their sizes, the tab's named by the page as
    // a file. The service worker keeps the page's files in a cache named
    // after VERSION: with the network off a reload plays. A new release
    // (another version, another page) then replaces the cache, the page
    // opened once a reload (no loop), and the next visit gets it.
    const version = fs.readFileSync(path.join(__dirname, "../../VERSION"), "utf8").split("\n")[0].trim();
    const release = path.join(work, "release");
    fs.cpSync(pageFolder, release, { recursive: true });
    const served = await servePage(release);
    const offline = await browser.newContext({ viewport: { width: FIELD.width, height: FIELD.height + STRIP } });
    try {
      page = await openBound(offline, served.address);
      const cdp = await offline.newCDPSession(page);
      const manifest = await cdp.send("Page.getAppManifest");
      const m = manifest.manifest || {}, written = JSON.parse(manifest.data || "{}");
      const installing = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors
        .map((e) => e.errorId).filter((id) => id !== "in-incognito");
      check("the manifest is valid and the page installable", manifest.errors.length === 0 &&
            m.name === "Korvanix" && written.short_name === "Korvanix" && m.display === "kStandalone" &&
            m.startUrl === served.address && m.themeColor && m.backgroundColor && installing.length === 0,
            JSON.stringify({ errors: manifest.errors, installing, m }).slice(0, 400));
      const pictures = await page.evaluate(async (icons) => {
        const named = [...icons, ...["apple-touch-icon", "icon"].map((rel) => ({
          url: document.querySelector(`link[rel=${rel}]`).href, sizes: rel === "icon" ? "32x32" : "180x180" }))];
        const page = await (await fetch("./")).text();
        return { page: /<link id="icon" rel="icon" href="favicon.png"/.test(page) && !/data:,/.test(page),
                 icons: await Promise.all(named.map(async ({ url, sizes }) => {
                   const got = await fetch(url);
                   const picture = got.ok && await createImageBitmap(await got.blob());
                   return { url, sizes, ok: got.headers.get("content-type") === "image/png" && !!picture &&
                                            picture.width + "x" + picture.height === sizes };
                 })) };
      }, m.icons || []);
      check("  its icons, the home screen's and the tab's exist in their sizes; the tab's is a file",
            pictures.page && pictures.icons.length === 4 && pictures.icons.every((i) => i.ok),
            JSON.stringify(pictures));
      const cached = await page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready.then(() => caches.keys()),
        new Promise((resolve) => setTimeout(() => resolve(["no service worker in 10 s"]), 10000))]));
      check("the service worker keeps the page in a cache named after VERSION",
            cached.length === 1 && cached[0].startsWith("korvanix-" + version + "-"), cached.join());
      await offline.setOffline(true);
      const fromWorker = [];
      page.on("response", (r) => { if (r.fromServiceWorker()) fromWorker.push(path.basename(new URL(r.url()).pathname)); });
      await page.reload().catch(() => {});  // with nothing kept, the page cannot be had
      const started = await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game, null, { timeout: 10000 })
        .then(() => true, () => false);
      await page.keyboard.down("Control");  // Fire, bound to Ctrl
      await step(page, 10);
      await page.keyboard.up("Control");
      const firing = started && (await recordingText(page)).includes(" hold 17\n");
      check("  offline, a reload plays from it", firing && (await litPixels(page)) > 100 &&
            ["index.js", "index.wasm"].every((f) => fromWorker.includes(f)), fromWorker.join());
      await offline.setOffline(false);
      const worker = path.join(release, "service-worker.js");
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(`korvanix-${version}-`, `korvanix-${version}.1-`));
      fs.appendFileSync(path.join(release, "index.html"), "<!-- the next release -->\n");
      let opened = 0;
      page.on("framenavigated", (frame) => { if (frame === page.mainFrame()) opened++; });
      await page.reload();
      let names = [];
      for (let tries = 0; tries < 100 && !(names.length === 1 && names[0].startsWith(`korvanix-${version}.1-`)); tries++) {
        await page.waitForTimeout(100);
        names = await page.evaluate(() => caches.keys());
      }
      const replaced = names.length === 1 && names[0].startsWith(`korvanix-${version}.1-`);
      await page.waitForTimeout(1000);
      const openedOnce = opened;
      await page.reload();
      await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
      const newPage = await page.evaluate(async () => (await (await fetch("./")).text()).includes("the next release"));
      check("a new release replaces the cache with no reload of its own; the next visit gets it",
            replaced && openedOnce === 1 && newPage, JSON.stringify({ names, openedOnce, newPage }));
    } finally {
      await offline.close();
      served.server.kill();
    }

    // ---- Controls bound to Shift, Ctrl and Alt are held while either of
    // their two keys is, as on Windows; the left and right keys and F13-F24
    // can be bound themselves. The key-down messages name Shift, Ctrl and
    // Alt, and the recording replays exactly.
    const keyContext = await browser.newContext({ viewport: { width: FIELD.width, height: FIELD.height + STRIP } });
    page = await keyContext.newPage();
    await page.goto(address + "not-the-game");
    await page.evaluate(() => localStorage.setItem("korvanix-settings", JSON.stringify({
      Korvanix: { LicenseRead: 1 },
      Keys: { Shield: "16", Clockwise: "17", CtrClockwise: "18", Thrust: "161", RevThrust: "162",
              Fire: "165", Bomb: "124" } })));
    await page.goto(address + "?step");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    const cdp = await keyContext.newCDPSession(page);
    const keyNames = { ShiftLeft: ["Shift", 16], ShiftRight: ["Shift", 16], ControlLeft: ["Control", 17],
                       ControlRight: ["Control", 17], AltLeft: ["Alt", 18], AltRight: ["Alt", 18],
                       F13: ["F13", 124], F24: ["F24", 135] };
    // Each key pressed (+) or let go (-), and the keys of the controls held after it.
    const keySteps = [
      ["+ShiftLeft", [16]], ["+ShiftRight", [16, 161]], ["-ShiftLeft", [16, 161]], ["-ShiftRight", []],
      ["+ControlRight", [17]], ["+ControlLeft", [17, 162]], ["-ControlRight", [17, 162]], ["-ControlLeft", []],
      ["+AltLeft", [18]], ["+AltRight", [18, 165]], ["-AltRight", [18]], ["-AltLeft", []],
      ["+F13", [124]], ["-F13", []], ["+F24", []], ["-F24", []]
    ];
    const wrongHolds = [];
    for (const [action, expected] of keySteps) {
      const code = action.slice(1), [key, vk] = keyNames[code];
      await cdp.send("Input.dispatchKeyEvent", { type: action[0] === "+" ? "rawKeyDown" : "keyUp", code, key,
                                                 windowsVirtualKeyCode: vk });
      await step(page, 1);
      const holds = (await recordingText(page)).split("\n").filter((l) => / hold( |$)/.test(l));
      const held = holds[holds.length - 1].split(" ").slice(2).map(Number).sort((a, b) => a - b);
      if (held.join() !== expected.join()) wrongHolds.push(action + ": " + held.join());
    }
    text = await recordingText(page);
    const keyDowns = [...text.matchAll(/ keydown (\d+)\n/g)].map((m) => m[1]).join();
    check("either Shift, Ctrl or Alt key holds 16, 17 or 18; each also holds its own key",
          wrongHolds.length === 0, wrongHolds.join("; "));
    check("  the key-down messages are 16, 17, 18, 124 and 135", keyDowns === "16,16,17,17,18,18,124,135", keyDowns);
    fs.writeFileSync(file, text);
    const keyReplay = spawnSync(simulator, ["--replay", file, "--max-frames", "1000000"], { encoding: "utf8" });
    check("  korvanix-sim replays the recording exactly", keyReplay.status === 0 && keyReplay.stderr === "",
          "exit " + keyReplay.status + ": " + keyReplay.stderr);
    await keyContext.close();

    // ---- Crisp pixels on a dense screen: a canvas pixel is a device pixel.
    const dense = await browser.newContext({ viewport: { width: 320, height: 256 }, deviceScaleFactor: 2 });
    page = await dense.newPage();
    await page.goto(address + "?step");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    const size = await page.evaluate(() => [Korvanix.field.width, Korvanix.field.height,
                                            Korvanix.field.getBoundingClientRect().width]);
    check("on a dense screen the field has a pixel per device pixel",
          size[0] === 640 && size[1] === 480 && size[2] === 320, size.join());
    await page.setViewportSize({ width: 300, height: 216 });
    await page.waitForFunction(() => Korvanix.field.width === 600);
    check("a resize lays the field out again",
          await page.evaluate(() => Korvanix.field.height) === 400);
    await dense.close();
  } finally {
    await browser.close();
    server.kill();
  }
}

run().then(() => {
  console.log(`page: ${checks.passed} passed, ${checks.failed} failed`);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(checks.failed ? 1 : 0);
}, (e) => {
  console.log("FAIL " + (e && e.stack || e));
  process.exit(1);
});
