// The page's side of tools/measure-ticks.sh and tools/measure-floors.sh, in
// Debian's Chromium (headless, a 640 x 496 viewport: a 640 x 480 field
// under the strip), with keys held as a keyboard holds them: a key down,
// then after 660 ms the last one pressed again every 40 ms (X's default
// repeat), each through the DevTools protocol's Input.dispatchKeyEvent
// (autoRepeat on the repeats).
//
//   node tools/measure-page.js ticks PAGE SECONDS OUT
//       the game's frames for SECONDS, Left and Space held and Up pressed
//       at random moments 1 to 2 s apart: OUT gets "frame T" for each run
//       of the game's timers that showed something (T when its present
//       ended) and "key T" for each press of Up (the event's time stamp, as
//       the page got it), T in microseconds on the page's clock; read by
//       tools/tick_stats.py.
//   node tools/measure-page.js cpu PAGE|floor SECONDS
//       the game's page (or the floor: a page whose desynchronized canvas
//       changes one 32 x 32 square a 50 ms tick and which reads the game
//       controllers as the game does), keys held (Left and
//       Space), measured from 3 s after the keys went down for SECONDS:
//       prints "cpu NS wall NS frames N work US pads NS", the CPU time of
//       every thread of every Chromium process (/proc/PID/task/TID/schedstat,
//       its first field, in nanoseconds), the wall time, for the game the
//       frames shown and the page's own work a frame in microseconds (the
//       game's timers run and their present, timed in the page), and of the
//       CPU time the share of the browser's thread that polls game
//       controllers.
// PAGE is a built page's folder (build/web/page), served on 127.0.0.1.
"use strict";
const path = require("path");
const fs = require("fs");
const { launchChromium, servePage } = require(path.join(__dirname, "../tests/web/browser"));

const REPEAT_DELAY_MS = 660, REPEAT_EVERY_MS = 40;
const KEYS = {
  Left: { key: "ArrowLeft", code: "ArrowLeft", windowsVirtualKeyCode: 37 },
  Up: { key: "ArrowUp", code: "ArrowUp", windowsVirtualKeyCode: 38 },
  Space: { key: " ", code: "Space", windowsVirtualKeyCode: 32 },
};

// The floor: a canvas of the game's field, made as the page makes it, one
// square of which moves on every tick of a 50 ms timer kept on its due
// times; the keys the game keeps from the browser kept too, and the game
// controllers read each tick as the game reads them. From the first time
// a page asks for them, Chromium polls its controllers on a thread of the
// browser's own, 60 times a second whether or not one is plugged in (here
// 1 to 2 % of a core): a service the game's page starts, as
// korvanix-floor starts SDL's game controllers for the Linux program.
const FLOOR_PAGE = `<!doctype html><title>floor</title>
<style>html, body { margin: 0; background: #000; overflow: hidden }</style>
<div style="height: 16px; background: #c0c0c0"></div><canvas width="640" height="480"></canvas>
<script>
var context = document.querySelector("canvas").getContext("2d", { alpha: false, desynchronized: true });
context.fillStyle = "#000"; context.fillRect(0, 0, 640, 480);
var square = 0, due = performance.now() + 50;
window.addEventListener("keydown", function (e) { if (e.code.startsWith("Arrow") || e.code === "Space") e.preventDefault(); });
function tick() {
  navigator.getGamepads();
  var now = performance.now();
  if (now >= due) {
    context.fillStyle = "#000"; context.fillRect((square % 20) * 32, ((square / 20) | 0) % 15 * 32, 32, 32);
    square++;
    context.fillStyle = "#fff"; context.fillRect((square % 20) * 32, ((square / 20) | 0) % 15 * 32, 32, 32);
    due += 50;
    if (due <= now) due = now + 50;
  }
  setTimeout(tick, Math.max(1, Math.ceil(due - performance.now())));
}
tick();
</script>`;

// Keys held as a keyboard holds them, until release().
function holdKeys(cdp, names) {
  let stopped = false, timer = null;
  const send = (type, name, repeat) => cdp.send("Input.dispatchKeyEvent",
      { type, ...KEYS[name], autoRepeat: repeat }).catch(() => {});
  (async () => {
    for (const name of names) await send("keyDown", name, false);
    const last = names[names.length - 1];
    const repeat = () => {
      if (stopped) return;
      send("keyDown", last, true);
      timer = setTimeout(repeat, REPEAT_EVERY_MS);
    };
    timer = setTimeout(repeat, REPEAT_DELAY_MS);
  })();
  return async () => {
    stopped = true;
    clearTimeout(timer);
    for (const name of names) await send("keyUp", name, false);
  };
}

// The pids of the browser's processes: those below this one running Chromium.
function chromiumPids() {
  const parents = new Map(), names = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      parents.set(+pid, +stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      names.set(+pid, fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"));
    } catch (e) { /* gone meanwhile */ }
  }
  const pids = [];
  for (const [pid, parent] of parents) {
    let below = false;
    for (let p = parent; p; p = parents.get(p)) if (p === process.pid) { below = true; break; }
    if (below && /chrom/i.test(names.get(pid) || "")) pids.push(pid);
  }
  return pids;
}

// Nanoseconds on a CPU of every thread of the processes, and of those the
// browser's controller polling thread's (named "Gamepad polling").
function threadsCpu(pids) {
  let total = 0n, pads = 0n;
  for (const pid of pids) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch (e) { continue; }
    for (const tid of tasks) {
      try {
        const used = BigInt(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8").split(" ")[0]);
        total += used;
        if (fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").startsWith("Gamepad")) pads += used;
      } catch (e) { /* gone meanwhile */ }
    }
  }
  return { total, pads };
}

// The game's frames timed in the page: each run of its timers that
// presented something, when it ended and how long it took.
const hookFrames = () => {
  const K = Korvanix, game = K.game, run = game._korvanix_run, present = K.present;
  const log = window.korvanixFrames = { frames: [], work: 0, keys: [] };
  let presented = false;
  K.present = function () { presented = true; return present.apply(K, arguments); };
  game._korvanix_run = function (now) {
    presented = false;
    const start = performance.now();
    const wait = run.call(game, now);
    if (presented) {
      const end = performance.now();
      log.frames.push(end);
      log.work += end - start;
    }
    return wait;
  };
  window.addEventListener("keydown", (e) => {
    if (e.code === "ArrowUp" && !e.repeat) log.keys.push(e.timeStamp);
  }, true);
};

// KORVANIX_SOUND (tools/measure-floors.sh) is the "Sound" setting the
// game starts with; unset, the page's own (none: on). With KORVANIX_SEED
// the game is started anew from that seed, as the board's game of the day
// is.
async function openPage(browser, address) {
  const page = await browser.newPage({ viewport: { width: 640, height: 496 } });
  const sound = process.env.KORVANIX_SOUND, seed = process.env.KORVANIX_SEED;
  if (sound !== undefined)
    await page.addInitScript((text) => {
      localStorage.setItem("korvanix-settings", JSON.stringify({ Korvanix: { Sound: text } }));
    }, sound);
  await page.goto(address);
  await page.waitForFunction(() => window.Korvanix && Korvanix.game);
  if (seed !== undefined) {
    const starts = await page.evaluate((n) => { Korvanix.begin(null, n); return Korvanix.starts; }, +seed);
    await page.waitForFunction((n) => Korvanix.starts > n && Korvanix.game, starts);
  }
  await page.evaluate(hookFrames);
  return page;
}

async function ticks(folder, seconds, out) {
  const { server, address } = await servePage(folder);
  const browser = await launchChromium();
  try {
    const page = await openPage(browser, address);
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    const release = holdKeys(cdp, ["Left", "Space"]);
    const end = Date.now() + seconds * 1000;
    let seed = 7;
    while (Date.now() < end) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      await page.waitForTimeout(1000 + seed % 1000);
      await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...KEYS.Up });
      await page.waitForTimeout(120);
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...KEYS.Up });
    }
    await release();
    const log = await page.evaluate(() => window.korvanixFrames);
    const lines = log.frames.map((t) => "frame " + Math.round(1000 * t))
        .concat(log.keys.map((t) => "key " + Math.round(1000 * t)));
    fs.writeFileSync(out, lines.join("\n") + "\n");
  } finally {
    await browser.close();
    server.kill();
  }
}

async function cpu(what, seconds) {
  const floor = what === "floor";
  const served = floor ? null : await servePage(what);
  const browser = await launchChromium();
  try {
    let page;
    if (floor) {
      page = await browser.newPage({ viewport: { width: 640, height: 496 } });
      await page.setContent(FLOOR_PAGE);
    } else {
      page = await openPage(browser, served.address);
    }
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    const release = holdKeys(cdp, ["Left", "Space"]);
    await page.waitForTimeout(3000);
    const pids = chromiumPids();
    const before = floor ? null : await page.evaluate(() =>
        ({ frames: korvanixFrames.frames.length, work: korvanixFrames.work }));
    const c0 = threadsCpu(pids), t0 = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const c1 = threadsCpu(pids), t1 = process.hrtime.bigint();
    const after = floor ? null : await page.evaluate(() =>
        ({ frames: korvanixFrames.frames.length, work: korvanixFrames.work }));
    await release();
    const frames = floor ? 0 : after.frames - before.frames;
    const work = floor || !frames ? 0 : 1000 * (after.work - before.work) / frames;
    console.log(`cpu ${c1.total - c0.total} wall ${t1 - t0} frames ${frames} work ${work.toFixed(1)} ` +
                `pads ${c1.pads - c0.pads}`);
  } finally {
    await browser.close();
    if (served) served.server.kill();
  }
}

(async () => {
  const [mode, what, seconds, out] = process.argv.slice(2);
  if (mode === "ticks" && what && seconds && out) return ticks(path.resolve(what), Number(seconds), out);
  if (mode === "cpu" && what && seconds) return cpu(what === "floor" ? what : path.resolve(what), Number(seconds));
  console.error("usage: node tools/measure-page.js ticks PAGE SECONDS OUT | cpu PAGE|floor SECONDS");
  process.exit(2);
})().catch((e) => { console.error(e); process.exit(1); });
