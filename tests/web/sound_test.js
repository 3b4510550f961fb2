// The page's sound end to end, in Debian's Chromium (headless, whose audio
// output is real but goes nowhere) driven by playwright-core: the mixer
// built for the web makes the check run's samples; no audio context exists
// before the first key, one is made by it (once, at the mixer's rate) and
// its node plays the shots fired; the boss page suspends it, and nothing
// mixed before it sounds after it; "m" turns the sound off and on and the
// page's local storage keeps it as it changes. Then a game played with real
// keys (shots, thrust, turns) in the page's step mode with the capture on:
// its samples, mixed at each frame tick, equal those `korvanix-sim --replay
// REC --audio` makes of its recording, byte for byte; and the recording
// watched in the page gives the very same samples.
//
// usage: node tests/web/sound_test.js PAGE_FOLDER KORVANIX_SIM
"use strict";
const { launchChromium, servePage, checks } = require("./browser");
const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [pageFolder, simulator] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvanix-sound-"));
const check = checks.check.bind(checks);
const FRAME_SAMPLES = 50 * 24;  // a frame of 50 ms at 24000 samples a second

const step = (page, n) => page.evaluate((count) => Korvanix.step(count), n);
async function hold(page, key, frames) {
  await page.keyboard.down(key);
  await step(page, frames);
  await page.keyboard.up(key);
}

// A page of a new context in step mode (and what more the address says),
// the licence read, every audio context it makes counted.
async function openPage(browser, address, query = "", settings = {}) {
  const context = await browser.newContext({ viewport: { width: 640, height: 496 } });
  await context.addInitScript(() => {
    const Made = window.AudioContext;
    window.audioContextsMade = 0;
    window.AudioContext = class extends Made {
      constructor(...args) { super(...args); window.audioContextsMade++; }
    };
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => check("no error in the page", false, e.message));
  await page.goto(address + "not-the-game");
  await page.evaluate((settings) => localStorage.setItem("korvanix-settings",
      JSON.stringify({ Korvanix: { LicenseRead: 1, ...settings } })), settings);
  await page.goto(address + "?step" + query);
  await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
  return { context, page };
}

// The blocks the audio node plays from now on: how many, and the loudest
// sample among them past the first `skip` (which may hold the 4 ms fade of
// a silent hand-over).
const listen = (page, skip = 0) => page.evaluate((skip) => {
  const K = Korvanix, fill = K.fillAudio.original || K.fillAudio;
  window.heard = { blocks: 0, peak: 0 };
  K.fillAudio = function (out) {
    fill.call(K, out);
    const data = out.getChannelData(0);
    if (window.heard.blocks++ < skip) return;
    for (let i = 0; i < data.length; i++) window.heard.peak = Math.max(window.heard.peak, Math.abs(data[i]));
  };
  K.fillAudio.original = fill;
}, skip);
const heard = (page) => page.evaluate(() => window.heard);
const until = (page, condition, arg) =>
  page.waitForFunction(condition, arg, { timeout: 10000 }).then(() => true, () => false);

// The data of a 16-bit PCM WAV file (its "data" chunk).
function wavData(file) {
  const b = fs.readFileSync(file);
  for (let at = 12; at + 8 <= b.length;) {
    const size = b.readUInt32LE(at + 4);
    if (b.toString("latin1", at, at + 4) === "data") return b.subarray(at + 8, at + 8 + size);
    at += 8 + size + (size & 1);
  }
  return null;
}
const loudest = (data) => {
  let peak = 0;
  for (let i = 0; i + 1 < data.length; i += 2) peak = Math.max(peak, Math.abs(data.readInt16LE(i)));
  return peak;
};
// Where two sample buffers first differ (as a sample index), -1 if nowhere.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) if (a[i] !== b[i]) return i >> 1;
  return a.length === b.length ? -1 : n >> 1;
}

async function liveSound(browser, address) {
  const { context, page } = await openPage(browser, address);
  check("the page's mixer makes the samples of the check run every build makes",
        await page.evaluate(() => Korvanix.game._korvanix_mixer_check()) === 1);
  await step(page, 20);
  let state = await page.evaluate(() => ({ made: window.audioContextsMade, audio: !!Korvanix.audio }));
  check("no audio context exists before the first key", state.made === 0 && !state.audio, JSON.stringify(state));
  await page.keyboard.press("ArrowLeft");
  const running = await until(page, () => Korvanix.audio && Korvanix.audio.state === "running");
  state = await page.evaluate(() => ({ made: window.audioContextsMade, rate: Korvanix.audio.sampleRate,
                                      base: Korvanix.audio.baseLatency, output: Korvanix.audio.outputLatency }));
  check("the first key makes one, which plays at 24000 samples a second",
        running && state.made === 1 && state.rate === 24000, JSON.stringify(state));
  console.log(`     the context's own latency: base ${(state.base * 1000).toFixed(1)} ms, ` +
              `output ${(state.output * 1000).toFixed(1)} ms, besides the node's 2 blocks of 1024 samples (85.3 ms)`);

  await listen(page);
  await hold(page, "Space", 3);
  const shot = await until(page, () => window.heard.peak > 0.01);
  check("a shot fired is played by the audio node", shot, JSON.stringify(await heard(page)));

  // Behind the boss page the context is suspended; back, it plays on with
  // nothing of what was mixed before.
  await page.keyboard.press("Space");
  await step(page, 1);
  await page.keyboard.press("Escape");
  const suspended = await until(page, () => Korvanix.audio.state === "suspended");
  check("the boss page suspends the audio context", suspended,
        await page.evaluate(() => Korvanix.audio.state));
  await page.click("#boss");
  await until(page, () => Korvanix.audio.state === "running");
  await listen(page);
  const blocks = await until(page, () => window.heard.blocks >= 4);
  const after = await heard(page);
  check("  back from it, nothing mixed before it sounds", blocks && after.peak === 0, JSON.stringify(after));
  await page.mouse.click(300, 300);  // a pointer on the field: no second context
  await hold(page, "Space", 2);
  const again = await until(page, () => window.heard.peak > 0.01);
  check("  and the next shot is heard", again, JSON.stringify(await heard(page)));

  // "m": the sound off, kept in local storage as it changes, and on again.
  const sound = () => page.evaluate(() => (JSON.parse(localStorage.getItem("korvanix-settings")).Korvanix || {}).Sound);
  await page.keyboard.press("KeyM");
  const off = await sound();
  const stopped = await until(page, () => Korvanix.audio.state === "suspended");
  await step(page, 2);
  await listen(page, 0);
  await hold(page, "Space", 3);
  await page.waitForTimeout(500);
  const silent = await heard(page);
  check('"m" turns the sound off, stored as "0" at once; the context stops, shots are not heard',
        off === "0" && stopped && silent.peak === 0, off + " " + JSON.stringify(silent));
  await page.keyboard.press("KeyM");
  const on = await sound();
  await step(page, 2);
  await listen(page);
  await hold(page, "Space", 3);
  const loud = await until(page, () => window.heard.peak > 0.01);
  check('  "m" again turns it on, stored as "1"', on === "1" && loud, on);
  state = await page.evaluate(() => window.audioContextsMade);
  check("  every key and click after the first made no other context", state === 1, state);
  await context.close();
}

// A game of real keys with the capture on, against the simulator's replay
// of its recording; then the recording watched in the page.
async function capturedGame(browser, address) {
  const frames = 420;
  const { context, page } = await openPage(browser, address, "&capture=" + (frames + 40) * FRAME_SAMPLES);
  await page.keyboard.press("ArrowRight");  // the audio context, as a player's first key makes it
  await until(page, () => Korvanix.audio && Korvanix.audio.state === "running");
  for (let round = 0; round < 6; round++) {
    await hold(page, "ArrowLeft", 2 + round);
    await hold(page, "ArrowUp", 5);  // thrust
    await page.keyboard.down("Space");
    await hold(page, "ArrowUp", 4);  // shots while thrusting
    await page.keyboard.up("Space");
    await hold(page, "Space", 3);
    await step(page, 40);
  }
  await step(page, frames - await page.evaluate(() => Korvanix.game._korvanix_capture_count() / 1200));
  const recording = await page.evaluate(() => Korvanix.recordingBlob().text());
  const captured = Buffer.from(await page.evaluate(() => Korvanix.captured()) || "", "base64");
  const file = path.join(work, "game.txt"), wav = path.join(work, "game.wav");
  fs.writeFileSync(file, recording);
  const replay = spawnSync(simulator, ["--replay", file, "--audio", wav, "--max-frames", "1000000"],
                           { encoding: "utf8" });
  const simulated = replay.status === 0 ? wavData(wav) : null;
  const differs = simulated ? firstDifference(captured, simulated) : -2;
  check(`the page's samples of a played game (${captured.length / 2} samples, loudest ${loudest(captured)}) ` +
        "equal korvanix-sim --replay --audio of its recording",
        replay.status === 0 && differs === -1 && captured.length === frames * FRAME_SAMPLES * 2 &&
        loudest(captured) > 1000,
        `exit ${replay.status} ${replay.stderr.trim()}; first differing sample ${differs} ` +
        `of ${captured.length / 2} and ${simulated ? simulated.length / 2 : "none"}`);
  const thrusts = (recording.match(/ hold( \d+)* 38( |\n)/g) || []).length;
  const shots = (recording.match(/ hold( \d+)* 32( |\n)/g) || []).length;
  check("  a game with thrust and shots held", thrusts > 0 && shots > 0, `${thrusts} thrust, ${shots} shots`);

  // Watched: the game's sounds again, as the watcher's setting (on) lets
  // them be heard.
  const starts = await page.evaluate(() => Korvanix.starts);
  await page.setInputFiles("#watch-file", file);
  await page.waitForFunction((n) => Korvanix.starts > n && Korvanix.game, starts);
  await step(page, frames);
  const watched = Buffer.from(await page.evaluate(() => Korvanix.captured()) || "", "base64");
  const watchDiffers = simulated ? firstDifference(watched, simulated) : -2;
  check("  watching the recording in the page gives the very same samples", watchDiffers === -1,
        `first differing sample ${watchDiffers} of ${watched.length / 2}`);
  await context.close();
}

// With "Sound" 0 stored, keys make no audio context until "m" turns the
// sound on.
async function silentStart(browser, address) {
  const { context, page } = await openPage(browser, address, "", { Sound: "0" });
  await page.keyboard.press("Space");
  await step(page, 5);
  await page.waitForTimeout(300);
  const made = await page.evaluate(() => window.audioContextsMade);
  check('with "Sound" 0 a key makes no audio context', made === 0, made);
  await page.keyboard.press("KeyM");
  const running = await until(page, () => Korvanix.audio && Korvanix.audio.state === "running");
  check('  "m" makes it, playing', running && await page.evaluate(() => window.audioContextsMade) === 1);
  await context.close();
}

async function run() {
  const { server, address } = await servePage(pageFolder);
  const browser = await launchChromium();
  try {
    await liveSound(browser, address);
    await silentStart(browser, address);
    await capturedGame(browser, address);
  } finally {
    await browser.close();
    server.kill();
  }
}

run().then(() => {
  console.log(`sound: ${checks.passed} passed, ${checks.failed} failed`);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(checks.failed ? 1 : 0);
}, (e) => {
  console.log("FAIL " + (e && e.stack || e));
  process.exit(1);
});
