// The page end to end, in Debian's Chromium driven by playwright-core and
// served on 127.0.0.1: the first-run notice and the settings across a
// reload, real keys held across frames in the page's step mode, the About
// box and its help, boss mode, the status strip's cells, the canvas against
// the simulator's snapshot of the same frame pixel for pixel, the
// recording downloaded from the page replayed by korvanix-sim, local
// storage that holds garbage or is full, the boxes and the strip at
// 800 x 600 and on a phone, and the left and right Shift, Ctrl and Alt
// keys and F13-F24.
//
// usage: node tests/web/page_test.js PAGE_FOLDER KORVANIX_SIM
"use strict";
const { launchChromium, servePage, checks } = require("./browser");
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
    check("the key lines' dots lead to one column", whatColumns.length === 9 &&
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
                 pixels: Korvanix.field.height, ratio: devicePixelRatio,
                 drawnFor: Korvanix.image.width === Korvanix.field.width && Korvanix.image.height === Korvanix.field.height };
      });
      const height = 16 * lines.length;
      return { ok: wrong.length === 0 && at.height === height && at.cssHeight === height && at.right <= at.width &&
                   at.fieldTop === height && at.fieldBottom === at.windowHeight &&
                   at.pixels === Math.round((at.windowHeight - height) * at.ratio) && at.drawnFor,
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
