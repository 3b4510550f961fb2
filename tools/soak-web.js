// The page's soak: SECONDS (default 600) of random real key events from
// Chromium (held ship controls, F-keys, "+", "-", "n", Esc into boss mode
// and back) on its own clock, served on 127.0.0.1, recorded as every game
// in the page is. Every 5 s it asks the page a question (how many frames
// ran) and samples its counts: DOM nodes, event listeners, documents, the
// JavaScript heap after a collection less the recording it holds (which
// grows with the game by design, up to the 64 MiB a replay takes), and the
// game's memory. It passes when
// the page answered every time and its frames went on, boss mode came and
// went each time, the counts at the end are within 5 % of their values
// after the first minute, and korvanix-sim replays the page's recording
// with every check agreeing.
//
// usage: node tools/soak-web.js PAGE_FOLDER KORVANIX_SIM [SECONDS]
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const { spawnSync } = require("child_process");
const { launchChromium, servePage } = require(path.join(__dirname, "../tests/web/browser"));

const [folder, simulator] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const seconds = Number(process.argv[4] || 600);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvanix-soak-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let seed = 11;
const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return (seed >>> 16) % n; };

(async () => {
  const { server, address } = await servePage(folder);
  const browser = await launchChromium();
  const problems = [];
  try {
    const context = await browser.newContext({ viewport: { width: 640, height: 496 },
                                               acceptDownloads: true });
    const page = await context.newPage();
    await page.goto(address + "not-the-game");
    await page.evaluate(() => localStorage.setItem("korvanix-settings",
                                                   JSON.stringify({ Korvanix: { LicenseRead: 1 } })));
    await page.goto(address);
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const frames = () => page.evaluate(async () => {
      const lines = (await Korvanix.recordingBlob().text()).trim().split("\n");
      return +lines[lines.length - 1].split(" ")[1];
    });
    const sample = async (t) => {
      const asked = Date.now(), ran = await frames(), answer = Date.now() - asked;
      await cdp.send("HeapProfiler.collectGarbage");
      const { metrics } = await cdp.send("Performance.getMetrics");
      const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
      const [wasm, recorded] = await page.evaluate(() => [Korvanix.game.HEAPU8.length,
          Korvanix.recording.reduce((n, piece) => n + piece.length, 0)]);
      return { t, ran, answer, nodes: m.Nodes, listeners: m.JSEventListeners, documents: m.Documents,
               heap: m.JSHeapUsedSize - recorded, recorded, wasm };
    };
    const controls = ["Tab", "ArrowLeft", "ArrowRight", "ArrowDown", "ArrowUp", "Space", "KeyS"];
    const others = ["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
                    "Shift+Equal", "Minus", "KeyN"];
    const held = new Set();
    const title = () => page.title();
    const waitTitle = async (want) => {
      for (let i = 0; i < 50; i++) { if (await title() === want) return true; await sleep(100); }
      return false;
    };
    let bossOk = 0, bossFailed = 0, presses = 0;
    const samples = [];
    const start = Date.now();
    let next = start;
    while (Date.now() - start < seconds * 1000) {
      if (Date.now() >= next) {
        samples.push(await sample(Math.round((Date.now() - start) / 1000)));
        next += 5000;
      }
      const r = random(100);
      if (r < 70) {
        const key = controls[random(controls.length)];
        if (held.has(key)) { await page.keyboard.up(key); held.delete(key); }
        else { await page.keyboard.down(key); held.add(key); }
      } else if (r < 97) {
        await page.keyboard.press(others[random(others.length)]);
      } else {
        for (const key of held) await page.keyboard.up(key);
        held.clear();
        await page.keyboard.press("Escape");
        let ok = await waitTitle("Windows Help");
        await sleep(1000);
        await page.keyboard.press("Escape");
        ok = ok && await waitTitle("Korvanix");
        if (ok) bossOk++; else bossFailed++;
      }
      presses++;
      await sleep(100 * (random(4) + 1));
    }
    for (const key of held) await page.keyboard.up(key);
    samples.push(await sample(Math.round((Date.now() - start) / 1000)));

    // The counts after the first minute against the end: a run without a
    // sample at 60 s or later and one after it is too short to compare.
    const last = samples[samples.length - 1];
    const first = samples.find((s) => s.t >= 60) || last;
    const comparable = first !== last;
    console.log(`the recording held in the page: ${first.recorded} bytes after the first minute, ` +
                `${last.recorded} at the end`);
    console.log(`input events: ${presses} over ${seconds} s; frames run ${last.ran}`);
    console.log(`boss mode on and off: ${bossOk} times, failed ${bossFailed}`);
    const slowest = Math.max(...samples.map((s) => s.answer));
    console.log(`the page answered ${samples.length} of ${samples.length} questions, slowest ${slowest} ms`);
    const stalled = samples.slice(1).filter((s, i) => s.ran <= samples[i].ran).length;
    if (stalled) problems.push(`the frames stood still at ${stalled} samples`);
    if (bossFailed) problems.push(`boss mode failed ${bossFailed} times`);
    if (!comparable) {
      console.log(`the counts: too short to compare (it takes a sample at 60 s or later and one ` +
                  `after it; ${samples.length} samples in all)`);
      problems.push("too short to compare the counts");
    }
    for (const name of comparable ? ["nodes", "listeners", "documents", "heap", "wasm"] : []) {
      const change = 100 * (last[name] - first[name]) / first[name];
      console.log(`${name}: ${first[name]} after the first minute, ${last[name]} at the end ` +
                  `(${change >= 0 ? "+" : ""}${change.toFixed(1)} %)`);
      if (Math.abs(change) > 5) problems.push(`${name} moved ${change.toFixed(1)} %`);
    }
    await page.click("#menu-button");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    const file = path.join(work, "soak.txt");
    await download.saveAs(file);
    const text = fs.readFileSync(file, "utf8");
    console.log(`recording: ${text.length} bytes, ${text.split("\n").length - 1} lines, ` +
                `${text.trim().split("\n").pop()}`);
    const replay = spawnSync(simulator, ["--replay", file, "--max-frames", String(100 * (seconds + 60)),
                                         "--every", "1000000000"],
                             { encoding: "utf8" });
    if (replay.status === 0 && replay.stderr === "") console.log("korvanix-sim replays it: every check agrees");
    else problems.push(`the replay: exit ${replay.status} ${replay.stderr.trim()}`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (problems.length) {
    console.log("soak FAILED: " + problems.join("; "));
    process.exit(1);
  }
  console.log("soak passed");
})();
