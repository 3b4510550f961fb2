// The page's side of the game (hosts/web): the canvas and the status
// strip, the keys as Windows virtual-key codes, the loop on the page's
// clock, the dialogs, the boss screen, and the settings in local storage.
var Korvanix = {
  field: null, strip: null, image: null, view: null, storageKey: "korvanix-settings",
  sections: ["Korvanix", "Keys", "Palette"],

  present: function (pixels, width, height) {
    var ctx = this.field.getContext("2d");
    if (!this.image || this.image.width !== width || this.image.height !== height)
      this.image = ctx.createImageData(width, height);
    if (!this.view || this.view.buffer !== HEAPU8.buffer || this.view.byteOffset !== pixels)
      this.view = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    this.image.data.set(this.view);
    ctx.putImageData(this.image, 0, 0);
  },
  // Each tile's picture made into an image once, by its place in memory.
  tiles: {},
  tile: function (cell, pixels) {
    var ctx = this.strip.getContext("2d");
    var image = this.tiles[pixels];
    if (!image) {
      image = this.tiles[pixels] = ctx.createImageData(16, 16);
      image.data.set(new Uint8ClampedArray(HEAPU8.buffer, pixels, 16 * 16 * 4));
    }
    ctx.putImageData(image, 20 + 16 * cell, 0);
  },
  hide: function (title) {
    document.title = title;
    document.getElementById("boss").hidden = false;
    document.getElementById("game").hidden = true;
    Module._korvanix_minimized(1);
  },
  unhide: function (title) {
    document.title = title;
    document.getElementById("boss").hidden = true;
    document.getElementById("game").hidden = false;
    Module._korvanix_minimized(document.hidden ? 1 : 0);
  },
  notice: function (title, text, about) {
    var box = document.getElementById("notice");
    document.getElementById("notice-title").textContent = title;
    document.getElementById("notice-text").textContent = text;
    document.getElementById("notice-help").hidden = !about;
    box.show();
  },
  store: function (section, name, text, isNumber, number) {
    var all = this.load();
    all[section] = all[section] || {};
    all[section][name] = isNumber ? number : text;
    try { localStorage.setItem(this.storageKey, JSON.stringify(all)); } catch (e) {}
  },
  load: function () {
    try { return JSON.parse(localStorage.getItem(this.storageKey) || "{}") || {}; }
    catch (e) { return {}; }
  },
  close: function () { document.getElementById("game").hidden = true; }
};

// Keys by the position they have on the keyboard, as virtual-key codes.
var keyCodes = {
  Backspace: 8, Tab: 9, Enter: 13, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17,
  ControlRight: 17, AltLeft: 18, AltRight: 18, Escape: 27, Space: 32, ArrowLeft: 37,
  ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Equal: 187, Minus: 189, NumpadAdd: 107,
  NumpadSubtract: 109
};
for (var c = 0; c < 26; c++) keyCodes["Key" + String.fromCharCode(65 + c)] = 65 + c;
for (var d = 0; d < 10; d++) keyCodes["Digit" + d] = 48 + d;
for (var f = 1; f <= 12; f++) keyCodes["F" + f] = 111 + f;

var Module = {
  onRuntimeInitialized: function () {
    Korvanix.field = document.getElementById("field");
    Korvanix.strip = document.getElementById("strip");
    var stored = Korvanix.load();
    Korvanix.sections.forEach(function (section, index) {
      var values = stored[section] || {};
      Object.keys(values).forEach(function (name) {
        var v = values[name], isNumber = typeof v === "number";
        Module.ccall("korvanix_setting", null, ["number", "string", "string", "number", "number"],
                     [index, name, isNumber ? "" : String(v), isNumber ? 1 : 0, isNumber ? v >>> 0 : 0]);
      });
    });
    var emblem = document.getElementById("emblem");
    korvanixLayOut();
    if (!Module._korvanix_start(Korvanix.field.width, Korvanix.field.height, performance.now())) return;
    korvanixLoop();
  }
};

function korvanixLayOut() {
  var w = Math.max(16, Math.floor(window.innerWidth)), h = Math.max(32, Math.floor(window.innerHeight) - 24);
  Korvanix.field.width = w;
  Korvanix.field.height = h;
  Korvanix.strip.width = w;
  var ctx = Korvanix.strip.getContext("2d");
  ctx.fillStyle = "#c0c0c0";
  ctx.fillRect(0, 0, w, 16);
}

var korvanixTimer = 0;
function korvanixLoop() {
  var wait = Module._korvanix_run(performance.now());
  korvanixTimer = setTimeout(korvanixLoop, Math.max(1, wait));
}

window.addEventListener("resize", function () {
  korvanixLayOut();
  Module._korvanix_resize(Korvanix.field.width, Korvanix.field.height);
});
window.addEventListener("focus", function () { Module._korvanix_focus(1); });
window.addEventListener("blur", function () { Module._korvanix_focus(0); });
document.addEventListener("visibilitychange", function () {
  Module._korvanix_minimized(document.hidden || !document.getElementById("boss").hidden ? 1 : 0);
});
window.addEventListener("keydown", function (e) {
  var vk = keyCodes[e.code] || 0;
  if (e.ctrlKey && (e.code === "KeyN" || e.code === "KeyA")) {
    Module._korvanix_command(e.code === "KeyN" ? 200 : 201);
    e.preventDefault();
    return;
  }
  if (vk) Module._korvanix_key(vk, 1);
  if (e.key === "Escape") Module._korvanix_char(27);
  else if (e.key.length === 1 && !e.ctrlKey && !e.altKey) Module._korvanix_char(e.key.charCodeAt(0));
  if (vk && vk !== 16 && vk !== 17 && vk !== 18) e.preventDefault();
});
window.addEventListener("keyup", function (e) {
  var vk = keyCodes[e.code] || 0;
  if (vk) Module._korvanix_key(vk, 0);
});
document.addEventListener("click", function () {
  if (!document.getElementById("boss").hidden) Module._korvanix_open();
  window.focus();
});
