// tools/serve-web.js, the real server on a free port, against a folder of
// awkward things: hidden folders and files, links out of the folder and
// within it, a pipe, a subfolder without index.html, names that cannot be
// decoded. Every request must be answered in time with the status it
// should get, and the server must still be there at the end.
//
// usage: node tests/web/serve_test.js [SERVER_SCRIPT]   (tools/serve-web.js by default)
"use strict";
const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const script = path.resolve(process.argv[2] || path.join(__dirname, "../../tools/serve-web.js"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "korvanix-serve-"));
const folder = path.join(work, "page");
let failed = 0;
function check(name, ok, detail) {
  if (!ok) failed++;
  console.log((ok ? "ok   " : "FAIL ") + name + (ok || detail === undefined ? "" : ": " + detail));
}

const files = {
  "index.html": "<p>the page</p>\n", "game.js": "let game;\n", "sub/inner.txt": "inner\n",
  "manifest.webmanifest": "{\"name\": \"the page\"}\n", "icon-192.png": "PNG\n",
  ".hidden/key.txt": "key\n", ".dotfile": "dot\n", "../outside.txt": "outside\n"
};
const links = {
  "host-link.txt": "/etc/hostname", "out-link.txt": "../outside.txt",
  "in-link.txt": "sub/inner.txt", "hidden-link.txt": ".hidden/key.txt"
};
fs.mkdirSync(path.join(folder, "sub"), { recursive: true });
fs.mkdirSync(path.join(folder, ".hidden"));
for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), text);
for (const [name, target] of Object.entries(links)) fs.symlinkSync(target, path.join(folder, name));
if (spawnSync("mkfifo", [path.join(folder, "pipe")]).status !== 0) throw new Error("mkfifo failed");

// One request on a connection of its own, written as it is (no clean-up of
// the path): { status, headers, body } or { error }.
function request(method, target, port, timeout = 2000) {
  return new Promise((resolve) => {
    const req = http.request({ host: "127.0.0.1", port, method, path: target, agent: false }, (res) => {
      let body = "";
      res.setEncoding("utf8");
      res.on("data", (chunk) => body += chunk);
      res.on("end", () => { clearTimeout(timer); resolve({ status: res.statusCode, headers: res.headers, body }); });
    });
    const timer = setTimeout(() => { req.destroy(); resolve({ error: `no answer in ${timeout} ms` }); }, timeout);
    req.on("error", (e) => { clearTimeout(timer); resolve({ error: e.message }); });
    req.end();
  });
}

// The server on FOLDER and PORT: { child, port } once it printed its
// address, or { child, stderr, code } if it ended first.
function start(folder, port = 0) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [script, folder, String(port)]);
    let stdout = "", stderr = "";
    child.stderr.on("data", (d) => stderr += d);
    child.stdout.on("data", (d) => {
      stdout += d;
      const m = /^http:\/\/127\.0\.0\.1:(\d+)\/\n/.exec(stdout);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on("exit", (code) => resolve({ child, stderr, code }));
  });
}

const alive = (child) => child.exitCode === null && child.signalCode === null;

// [method, target, status, body (or null for any), content type (or null),
//  Content-Length of a 200 (the body's length unless given)]
const cases = [
  ["GET", "/", 200, files["index.html"], "text/html; charset=utf-8"],
  ["GET", "/index.html", 200, files["index.html"], "text/html; charset=utf-8"],
  ["GET", "/game.js", 200, files["game.js"], "text/javascript; charset=utf-8"],
  ["HEAD", "/game.js", 200, "", "text/javascript; charset=utf-8", files["game.js"].length],
  ["GET", "/manifest.webmanifest", 200, files["manifest.webmanifest"], "application/manifest+json"],
  ["GET", "/icon-192.png", 200, files["icon-192.png"], "image/png"],
  ["GET", "/sub/inner.txt", 200, files["sub/inner.txt"], "text/plain; charset=utf-8"],
  ["GET", "/in-link.txt", 200, files["sub/inner.txt"], "text/plain; charset=utf-8"],
  ["GET", "/missing.txt", 404, null, null],
  ["GET", "/sub/", 404, null, null],
  ["GET", "/sub", 404, null, null],
  ["GET", "/.hidden/key.txt", 404, null, null],
  ["GET", "/%2ehidden/key.txt", 404, null, null],
  ["GET", "/.dotfile", 404, null, null],
  ["GET", "/hidden-link.txt", 404, null, null],
  ["GET", "/host-link.txt", 404, null, null],
  ["GET", "/out-link.txt", 404, null, null],
  ["GET", "/a/../../outside.txt", 404, null, null],
  ["GET", "/..%2foutside.txt", 404, null, null],
  ["GET", "/%2e%2e/outside.txt", 404, null, null],
  ["GET", "/%zz", 400, null, null],
  ["GET", "/%00", 400, null, null],
  ["GET", "/game.js%00.txt", 400, null, null],
  ["POST", "/", 405, "", null],
  ["PUT", "/game.js", 405, "", null],
];

async function main() {
  const server = await start(folder);
  if (!server.port) throw new Error(`the server did not start: ${server.stderr}`);
  const { child, port } = server;
  try {
    for (const [method, target, status, body, type, length = body && body.length] of cases) {
      const got = await request(method, target, port);
      const problems = [];
      if (got.error) problems.push(got.error);
      else {
        if (got.status !== status) problems.push(`status ${got.status}, not ${status}`);
        if (body !== null && got.body !== body) problems.push(`body ${JSON.stringify(got.body)}`);
        if (type !== null && got.headers["content-type"] !== type)
          problems.push(`type ${got.headers["content-type"]}`);
        if (status === 200 && got.headers["cache-control"] !== "no-cache") problems.push("cached");
        if (status === 200 && Number(got.headers["content-length"]) !== length)
          problems.push(`length ${got.headers["content-length"]}`);
        if (status === 405 && got.headers.allow !== "GET, HEAD") problems.push(`Allow ${got.headers.allow}`);
      }
      check(`${method} ${target} is ${status}`, !problems.length, problems.join(", "));
    }

    // More pipe requests at once than node has threads for its files.
    const pipes = await Promise.all(Array.from({ length: 6 }, () => request("GET", "/pipe", port)));
    check("six requests at once for a pipe are each 404",
          pipes.every((got) => got.status === 404), JSON.stringify(pipes.map((got) => got.status || got.error)));
    const after = await request("GET", "/game.js", port, 1000);
    check("a file after them is served at once", after.status === 200, after.error || after.status);
    check("the server is still running", alive(child), `exit ${child.exitCode} ${child.signalCode}`);

    // Started on a link to the folder, and on a port taken.
    fs.symlinkSync("page", path.join(work, "page-link"));
    const linked = await start(path.join(work, "page-link"));
    const got = linked.port ? await request("GET", "/game.js", linked.port) : { error: linked.stderr };
    check("on a link to the folder its files are served", got.status === 200, got.error || got.status);
    if (linked.port) linked.child.kill("SIGKILL");
    const taken = await start(folder, port);
    check("a port taken: exit 1 and why",
          taken.code === 1 && taken.stderr.includes(`serve-web: cannot serve on 127.0.0.1:${port}: `),
          taken.port ? "it served on it" : `exit ${taken.code}, ${JSON.stringify(taken.stderr)}`);
    if (taken.port) taken.child.kill("SIGKILL");
  } finally {
    child.kill("SIGKILL");
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`serve-web: ${cases.length + 5 - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error("serve_test:", e);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(1);
});
