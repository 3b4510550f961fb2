// Serves the page's folder on 127.0.0.1 and prints its address: for
// tools/play.sh --web and the page's tests. Only the folder's own regular
// files are served, read-only: nothing whose real path (links followed)
// lies outside the folder, nothing with a part of its name beginning with a
// dot, never a pipe or a device (they are not waited on). Every request is
// answered: 400 for a name that cannot be one, 404, 405 for other methods.
//
// usage: node tools/serve-web.js FOLDER [PORT]   (port 0, the default, is any free one)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const folder = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 0);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".png": "image/png", ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json"
};
const hidden = (name) => name.split("/").some((part) => part.startsWith("."));
const { O_RDONLY, O_NONBLOCK, O_NOFOLLOW } = fs.constants;

// The bytes of the regular file at NAME (from "/") in the folder, or null.
// It is looked at before it is opened and again once it is open (without
// blocking), so that a pipe put in its place in between is let go at once.
async function readInside(name) {
  let file;
  try {
    const top = await fs.promises.realpath(folder);
    const real = await fs.promises.realpath(path.join(top, name));
    if (!real.startsWith(top + path.sep) || hidden(real.slice(top.length + 1))) return null;
    if (!(await fs.promises.stat(real)).isFile()) return null;
    file = await fs.promises.open(real, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    return (await file.stat()).isFile() ? await file.readFile() : null;
  } catch (error) {
    return null;
  } finally {
    if (file) file.close().catch(() => {});
  }
}

const server = http.createServer(async (request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, {Allow: "GET, HEAD"}).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  } catch (e) {
    name = "\0";
  }
  if (name.includes("\0")) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const data = hidden(name) ? null : await readInside(name);
  if (data === null) {
    response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
    return;
  }
  response.writeHead(200, {
    "Content-Type": types[path.extname(name)] || "application/octet-stream",
    "Content-Length": data.length, "Cache-Control": "no-cache"
  });
  response.end(request.method === "HEAD" ? undefined : data);
});

server.on("error", (error) => {
  console.error(`serve-web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
