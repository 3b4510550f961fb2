// Serves the page's folder on 127.0.0.1 and prints its address: for
// tools/play.sh --web and the page's tests. Only the folder's own files are
// served (nothing above it, nothing hidden), read-only.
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
  ".wasm": "application/wasm", ".png": "image/png", ".txt": "text/plain; charset=utf-8"
};

const server = http.createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, {Allow: "GET, HEAD"}).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  } catch (e) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(folder, path.normalize(name));
  if (!file.startsWith(folder + path.sep) || path.basename(file).startsWith(".")) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": data.length, "Cache-Control": "no-cache"
    });
    response.end(request.method === "HEAD" ? undefined : data);
  });
});

server.on("error", (error) => {
  console.error(`serve-web: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
