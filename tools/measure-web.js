// The page's figures, in Debian's Chromium (headless) on 127.0.0.1: its
// size gzipped, its start-up, the cost of a frame in the page (the game's
// work, and showing it: PresentWeb's conversion and the putImageData calls,
// with the rectangles and pixels a frame shows), and the CPU share of
// Chromium playing against an empty page that runs a 50 ms timer, measured
// alike.
//
// usage: node tools/measure-web.js PAGE_FOLDER [SECONDS]   (after tools/build-web.sh
//        and tools/setup.sh test, which installs playwright-core in tests/web;
//        SECONDS 0 measures the frame only)
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const { launchChromium, servePage } = require(path.join(__dirname, "../tests/web/browser"));

const folder = path.resolve(process.argv[2] || "build/web/page");
const seconds = Number(process.argv[3] || 30);
const ticksPerSecond = Number(spawnSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).stdout) || 100;

function pageSize() {
  let raw = 0, gzipped = 0;
  for (const name of ["index.html", "index.js", "index.wasm"]) {
    const data = fs.readFileSync(path.join(folder, name));
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gzipped };
}

// The CPU seconds so far of every process below this one (Chromium's).
function childrenCpu() {
  const parents = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(+pid, +fields[1]);
      cpu.set(+pid, (+fields[11] + +fields[12]) / ticksPerSecond);
    } catch (e) { /* gone meanwhile */ }
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = parents.get(pid); p; p = parents.get(p))
      if (p === process.pid) { total += seconds; break; }
  }
  return total;
}

async function cpuShare(url) {
  const browser = await launchChromium();
  const page = await browser.newPage({ viewport: { width: 640, height: 496 } });
  await page.goto(url);
  await page.waitForTimeout(3000);
  const before = childrenCpu(), start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const share = (childrenCpu() - before) / ((Date.now() - start) / 1000);
  await browser.close();
  return share;
}

async function frameCost(address) {
  const browser = await launchChromium();
  const page = await browser.newPage({ viewport: { width: 640, height: 496 } });
  const opened = Date.now();
  await page.goto(address + "?step");
  await page.waitForFunction(() => Korvanix.starts > 0);
  const startUp = await page.evaluate(() => ({
    started: Korvanix.startedAt,
    loaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd }));
  const cost = await page.evaluate(() => {
    const K = Korvanix, present = K.present;
    let presentTime = 0, presentCalls = 0;
    K.present = function () {
      const t = performance.now();
      present.apply(K, arguments);
      presentTime += performance.now() - t;
      presentCalls += arguments[6];  // the rectangles, one putImageData each
    };
    // The clock's step: what one reading can tell apart.
    let step = Infinity;
    for (let i = 0, last = performance.now(); i < 100000 && step > 0.001; i++) {
      const t = performance.now();
      if (t > last) step = Math.min(step, t - last);
      last = t;
    }
    const frames = 3000, keys = [32, 37, 38];
    K.game._korvanix_count_presents(1);
    const t0 = performance.now();
    for (let i = 0; i < frames; i += 10) {
      const vk = keys[(i / 10) % 3];
      K.game._korvanix_key(vk, 1, K.clock);
      K.step(10);
      K.game._korvanix_key(vk, 0, K.clock);
    }
    const total = performance.now() - t0;
    const [shown, showing, rects, pixels] = [0, 1, 2, 3].map(K.game._korvanix_presents_counted);
    K.game._korvanix_count_presents(0);
    K.present = present;
    return { frames, totalUs: 1000 * total / frames, presentUs: 1000 * presentTime / frames,
             showingUs: 1000 * showing / frames, calls: presentCalls / frames, shownFrames: shown,
             rects: rects / (shown || 1), pixels: pixels / (shown || 1), clockUs: 1000 * step };
  });
  await browser.close();
  return { ...startUp, wall: Date.now() - opened, ...cost };
}

(async () => {
  const size = pageSize();
  console.log(`page: ${size.raw} bytes, ${size.gzipped} gzipped (index.html, index.js, index.wasm)`);
  const { server, address } = await servePage(folder);
  const empty = path.join(os.tmpdir(), "korvanix-empty-timer.html");
  fs.writeFileSync(empty, "<!doctype html><title>empty</title><script>" +
                   "function tick() { setTimeout(tick, 50); } tick();</script>");
  try {
    const f = await frameCost(address);
    console.log(`start-up: game running ${f.started.toFixed(0)} ms after navigation ` +
                `(DOM ready at ${f.loaded.toFixed(0)} ms)`);
    console.log(`frame at 640x480 over ${f.frames} frames: ${f.totalUs.toFixed(1)} us, of which ` +
                `the game ${(f.totalUs - f.showingUs).toFixed(1)} us and showing it ` +
                `${f.showingUs.toFixed(1)} us: PresentWeb ${(f.showingUs - f.presentUs).toFixed(1)} us ` +
                `and putImageData ${f.presentUs.toFixed(1)} us in ${f.calls.toFixed(1)} calls`);
    console.log(`shown: ${f.shownFrames} frames, ${f.rects.toFixed(1)} rectangles and ` +
                `${f.pixels.toFixed(0)} pixels each (the clock's step ${f.clockUs.toFixed(1)} us)`);
    if (seconds <= 0) return;
    const game = await cpuShare(address), idle = await cpuShare("file://" + empty);
    console.log(`CPU over ${seconds} s: the page ${(100 * game).toFixed(2)} %, an empty 50 ms timer ` +
                `page ${(100 * idle).toFixed(2)} %, ratio ${(game / idle).toFixed(2)}`);
  } finally {
    server.kill();
    fs.rmSync(empty, { force: true });
  }
})();
