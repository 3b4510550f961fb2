// The page served by a real score board, in Debian's Chromium: "Today's
// game" starts a fresh game from the board's daily seed; after its game
// over "Submit this game" sends the first game's recording under the name
// the player gives (kept for the next time) and shows the board's answer;
// the run is on the board, and ?replay= of its recording watches it in the
// page, while a recording of another site is refused.
//
// usage: node tests/web/board_page_test.js KORVANIX_BOARD PAGE_FOLDER
"use strict";
const { launchChromium, checks } = require("./browser");
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [boardProgram, pageFolder] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvanix-board-page-"));
const check = checks.check.bind(checks);

// The board on a free port, with its database in the work folder.
function startBoard() {
  return new Promise((resolve, reject) => {
    const board = spawn(boardProgram, ["--listen", "127.0.0.1:0", "--db",
                                       "sqlite:" + path.join(work, "board.db"),
                                       "--page", path.resolve(pageFolder)]);
    let said = "";
    board.stderr.on("data", (d) => { said += d; });
    board.stdout.on("data", (d) => {
      const m = /listening on (http:\/\/[^\s]+)/.exec(d.toString());
      if (m) resolve({ board, address: m[1] });
    });
    board.once("exit", (code) => reject(new Error(`the board ended (${code}): ${said.trim()}`)));
  });
}

const boxTexts = (page) => page.$$eval("dialog.box[open] p", (all) => all.map((p) => p.textContent));
const closeBoxes = (page) => page.$$eval("dialog.box[open]", (all) => all.forEach((d) => d.close()));

async function run() {
  const { board, address } = await startBoard();
  const browser = await launchChromium();
  try {
    const page = await (await browser.newContext()).newPage();
    page.on("pageerror", (e) => check("no error in the page", false, e.message));
    await page.goto(address + "play/?step");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.board);
    await closeBoxes(page);
    check("the Game menu has Today's game, and no Submit before a game over",
          await page.evaluate(() => !document.getElementById("daily").hidden &&
                                    document.getElementById("submit").hidden));

    const daily = await (await fetch(address + "api/daily")).json();
    const starts = await page.evaluate(() => Korvanix.starts);
    await page.click("#menu-button");
    await page.click("#daily");
    await page.waitForFunction((n) => Korvanix.starts === n + 1, starts);
    await closeBoxes(page);
    // No key: the ship is lost three times within a few thousand frames.
    for (let i = 0; i < 60 && await page.evaluate(() => !Korvanix.gameOver); i++)
      await page.evaluate(() => Korvanix.step(100));
    const recorded = await page.evaluate(async () => (await Korvanix.recordingBlob().text()));
    check("Today's game starts from the board's daily seed",
          new RegExp("\nseed " + daily.seed + "\n").test(recorded), daily.seed);
    check("after its game over the menu offers Submit this game",
          await page.evaluate(() => !document.getElementById("submit").hidden));

    await page.click("#menu-button");
    await page.click("#submit");
    await page.fill("#board-name", "Tester <b>");
    await page.click("dialog.box button[value=Submit]");
    await page.waitForFunction(() => document.querySelector("dialog.box[open] p"));
    let shown = await boxTexts(page);
    check("a name the board does not take: its answer is shown",
          shown.some((t) => /did not take it/.test(t)), JSON.stringify(shown));
    await closeBoxes(page);

    await page.click("#menu-button");
    await page.click("#submit");
    check("the name given is offered again", await page.inputValue("#board-name") === "Tester <b>");
    await page.fill("#board-name", "Tester");
    await page.click("dialog.box button[value=Submit]");
    await page.waitForFunction(() => [...document.querySelectorAll("dialog.box[open] p")]
      .some((p) => /On the board/.test(p.textContent)));
    shown = await boxTexts(page);
    check("a submitted game: the board's score shown, in today's game",
          shown.some((t) => /On the board as Tester: \d+ points, level \d+, \d+ frames, in the daily game of /
            .test(t)), JSON.stringify(shown));
    await closeBoxes(page);

    const runs = (await (await fetch(address + "api/runs?daily=" + daily.date)).json()).runs;
    check("the run is on today's board", runs.length === 1 && runs[0].name === "Tester" &&
          runs[0].seed === daily.seed, JSON.stringify(runs));

    // Watched through its link, as the board's page gives it.
    await page.goto(address + "play/?step&replay=/api/runs/" + runs[0].id + "/recording");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game, null, { timeout: 10000 });
    check("?replay= watches the run's recording", await page.title() === "Korvanix - playing a recording");
    await page.goto(address + "play/?step&replay=http://example.invalid/a.rec");
    await page.waitForFunction(() => Korvanix.starts > 0 && Korvanix.game);
    shown = await boxTexts(page);
    check("a recording of another site is refused and the player's own game starts",
          shown.some((t) => /only a recording from this page's own site/i.test(t)) &&
          await page.title() === "Korvanix", JSON.stringify(shown));
  } finally {
    await browser.close();
    board.kill("SIGTERM");
    fs.rmSync(work, { recursive: true, force: true });
  }
}

run().then(() => {
  console.log(`board page: ${checks.passed} passed, ${checks.failed} failed`);
  process.exit(checks.failed ? 1 : 0);
}, (e) => {
  console.error(e);
  process.exit(1);
});
