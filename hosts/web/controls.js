// The page's touch controls and game controllers (hosts/web), in index.js
// before page.js. Each counts as its control's bound key held: the game
// is told which of its seven controls they hold (korvanix_hold, one bit
// each in the order of its controls, whose names it gives), and the frame
// sees the keys the player bound, so a recording shows them.
//
// Touch: a stick that appears where a finger lands on the left part of
// the field, read as four digital keys; a fire zone at the lower right,
// Shield and Bomb buttons above it; several fingers at once (Pointer
// Events). A finger that slides off a button lets it go; a lost pointer,
// the page hidden or the focus gone lets everything go, and a finger still
// down then does nothing until it is lifted. Shown on a device whose
// pointer is coarse, or from the first touch. The layout's own settings
// (size, mirrored for the left hand) are kept in local storage under a
// key of their own, apart from the game's.
//
// Game controllers: the Gamepad API's pads of the standard mapping, read
// before the game's due timers run, so before every frame's controls are
// sampled; a pad plugged in or out during play is seen at the next frame.
"use strict";

// Where the touch controls stand for a right-handed player at size 1, in
// CSS pixels: the stick lands anywhere on the left share of the field (a
// drag past the dead zone holds a direction's control; past the reach the
// stick follows the finger); each button's box is measured from the
// field's lower-right corner. A left-handed layout is this one mirrored.
var korvanixTouchLayout = {
  stickShare: 0.4, deadZone: 16, reach: 40,
  stick: { left: "Clockwise", right: "CtrClockwise", up: "Thrust", down: "RevThrust" },
  buttons: [
    { id: "touch-fire", control: "Fire", right: 12, bottom: 12, width: 124, height: 124 },
    { id: "touch-shield", control: "Shield", right: 100, bottom: 164, width: 64, height: 64 },
    { id: "touch-bomb", control: "Bomb", right: 24, bottom: 164, width: 64, height: 64 }
  ],
  sizes: [0.8, 1, 1.2]
};

// The standard mapping's buttons, and the left stick's directions past the
// dead zone, that hold each control, as the Linux program reads its pads;
// a trigger counts past the same dead zone. Start is New Game.
var korvanixPadMap = {
  deadZone: 12000 / 32767, start: 9,
  controls: [
    { control: "Shield", buttons: [1, 10] },
    { control: "Clockwise", buttons: [14], axis: 0, sign: -1 },
    { control: "CtrClockwise", buttons: [15], axis: 0, sign: 1 },
    { control: "Thrust", buttons: [2, 12, 5], trigger: 7, axis: 1, sign: -1 },
    { control: "RevThrust", buttons: [13, 4], trigger: 6, axis: 1, sign: 1 },
    { control: "Fire", buttons: [0] },
    { control: "Bomb", buttons: [3] }
  ]
};

var KorvanixControls = {
  game: null,
  bits: {},                 // each control's bit, by its setting's name
  touchHeld: 0, padHeld: 0, padStart: false,
  pointers: new Map(),      // each finger down, by its pointer id: what it does
  shown: false,
  storageKey: "korvanix-touch",
  settings: { size: 1, leftHanded: false },
  top: 0, width: 0, height: 0,  // the field, in CSS pixels
  boxes: [],                // each button's box on the field as laid out
  overlay: null, stick: null, knob: null, elements: [],

  // ---- The game's side

  // A game started: its controls' bits, and what is held now.
  start: function (game) {
    this.game = game;
    this.bits = {};
    for (var i = 0; i < game._korvanix_control_count(); i++)
      this.bits[game.UTF8ToString(game._korvanix_control_name(i))] = 1 << i;
    this.touchHeld = this.touchControls();
    this.tell();
  },

  tell: function () {
    if (this.game) this.game._korvanix_hold(this.touchHeld | this.padHeld);
  },

  // ---- Game controllers

  padButton: function (pad, index) {
    var b = pad.buttons[index];
    return !!b && (typeof b === "object" ? b.pressed : b > 0.5);
  },

  // The controls a pad of the standard mapping holds (its buttons and axes
  // as the Gamepad API gives them), as bits (by the controls' names).
  padHolds: function (pad, bits) {
    var map = korvanixPadMap, held = 0;
    for (var i = 0; i < map.controls.length; i++) {
      var c = map.controls[i], on = false;
      for (var j = 0; j < c.buttons.length && !on; j++) on = this.padButton(pad, c.buttons[j]);
      if (!on && c.trigger !== undefined) {
        var t = pad.buttons[c.trigger];
        on = !!t && (typeof t === "object" ? t.value : t) > map.deadZone;
      }
      if (!on && c.axis !== undefined) on = c.sign * (pad.axes[c.axis] || 0) > map.deadZone;
      if (on) held |= bits[c.control] || 0;
    }
    return held;
  },

  // Every pad, once before the game's due timers run: the controls they
  // hold, and Start pressed (New Game).
  readPads: function (now) {
    if (!this.game || !navigator.getGamepads) return;
    var pads = navigator.getGamepads(), held = 0, start = false;
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad || !pad.connected || pad.mapping !== "standard") continue;
      held |= this.padHolds(pad, this.bits);
      start = start || this.padButton(pad, korvanixPadMap.start);
    }
    if (start && !this.padStart) this.game._korvanix_command(this.game._korvanix_new_game_id(), now);
    this.padStart = start;
    if (held !== this.padHeld) {
      this.padHeld = held;
      this.tell();
    }
  },

  // ---- Touch: the layout

  loadSettings: function () {
    var stored = null;
    try { stored = JSON.parse(localStorage.getItem(this.storageKey)); } catch (e) { stored = null; }
    var sizes = korvanixTouchLayout.sizes;
    this.settings = {
      size: stored && sizes.indexOf(stored.size) >= 0 ? stored.size : 1,
      leftHanded: !!(stored && stored.leftHanded === true)
    };
  },

  saveSettings: function () {
    try { localStorage.setItem(this.storageKey, JSON.stringify(this.settings)); } catch (e) { /* kept for this visit */ }
  },

  // The field is laid out anew (CSS pixels): so are the controls.
  layOut: function (top, width, height) {
    this.top = top;
    this.width = width;
    this.height = height;
    this.overlay.style.top = top + "px";
    var size = this.settings.size, buttons = korvanixTouchLayout.buttons;
    for (var i = 0; i < buttons.length; i++) {
      var b = buttons[i], w = b.width * size, h = b.height * size;
      var left = width - (b.right * size) - w, boxTop = height - (b.bottom * size) - h;
      if (this.settings.leftHanded) left = width - left - w;
      this.boxes[i] = { left: left, top: boxTop, right: left + w, bottom: boxTop + h };
      var style = this.elements[i].style;
      style.left = left + "px";
      style.top = boxTop + "px";
      style.width = w + "px";
      style.height = h + "px";
    }
  },

  buttonAt: function (x, y) {
    for (var i = 0; i < this.boxes.length; i++) {
      var r = this.boxes[i];
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
  },

  inStickZone: function (x) {
    var share = korvanixTouchLayout.stickShare * this.width;
    return this.settings.leftHanded ? x >= this.width - share : x < share;
  },

  show: function () {
    if (this.shown) return;
    this.shown = true;
    this.overlay.hidden = false;
    document.body.classList.add("touch");
    document.getElementById("touch-settings").hidden = false;
    Korvanix.resized();  // the menu's button grows: the field is laid out again
  },

  // ---- Touch: the fingers

  // The controls the fingers hold now, as bits.
  touchControls: function () {
    var held = 0, self = this, layout = korvanixTouchLayout;
    this.pointers.forEach(function (p) {
      if (p.lost) return;
      if (p.button >= 0) {
        var r = self.boxes[p.button];
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
          held |= self.bits[layout.buttons[p.button].control] || 0;
      } else if (p.stick) {
        var dx = p.x - p.x0, dy = p.y - p.y0, dead = layout.deadZone;
        if (dx < -dead) held |= self.bits[layout.stick.left] || 0;
        if (dx > dead) held |= self.bits[layout.stick.right] || 0;
        if (dy < -dead) held |= self.bits[layout.stick.up] || 0;
        if (dy > dead) held |= self.bits[layout.stick.down] || 0;
      }
    });
    return held;
  },

  // What the fingers hold, shown and told to the game.
  update: function () {
    var held = this.touchControls(), buttons = korvanixTouchLayout.buttons;
    for (var i = 0; i < buttons.length; i++)
      this.elements[i].classList.toggle("held", (held & (this.bits[buttons[i].control] || 0)) !== 0);
    if (held !== this.touchHeld) {
      this.touchHeld = held;
      this.tell();
    }
  },

  // The stick where finger p holds it, or hidden (p null).
  placeStick: function (p) {
    this.stick.hidden = !p;
    if (!p) return;
    this.stick.style.left = p.x0 + "px";
    this.stick.style.top = p.y0 + "px";
    this.knob.style.transform = "translate(" + (p.x - p.x0) + "px, " + (p.y - p.y0) + "px)";
  },

  stickFinger: function () {
    var found = null;
    this.pointers.forEach(function (p) { if (p.stick && !p.lost) found = p; });
    return found;
  },

  down: function (e) {
    this.show();
    window.focus();
    document.getElementById("menu-list").hidden = true;
    var x = e.clientX, y = e.clientY - this.top;
    var p = { button: this.buttonAt(x, y), stick: false, lost: false, x0: x, y0: y, x: x, y: y };
    if (p.button < 0 && this.inStickZone(x) && !this.stickFinger()) {
      p.stick = true;
      this.placeStick(p);
    }
    this.pointers.set(e.pointerId, p);
    this.update();
  },

  move: function (e) {
    var p = this.pointers.get(e.pointerId);
    if (!p || p.lost) return;
    p.x = e.clientX;
    p.y = e.clientY - this.top;
    if (p.stick) {
      var dx = p.x - p.x0, dy = p.y - p.y0, d = Math.sqrt(dx * dx + dy * dy);
      var reach = korvanixTouchLayout.reach;
      if (d > reach) {
        p.x0 = p.x - dx * reach / d;
        p.y0 = p.y - dy * reach / d;
      }
      this.placeStick(p);
    }
    this.update();
  },

  up: function (e) {
    var p = this.pointers.get(e.pointerId);
    if (!p) return;
    this.pointers.delete(e.pointerId);
    if (p.stick && !p.lost) this.placeStick(null);
    this.update();
  },

  // Everything let go; the fingers still down do nothing until lifted.
  loseAll: function () {
    this.pointers.forEach(function (p) { p.lost = true; });
    this.placeStick(null);
    this.update();
  },

  // ---- Touch: the settings' box

  settingsText: function () {
    var s = this.settings;
    return "Size: " + Math.round(s.size * 100) + " %\n" +
           (s.leftHanded ? "Left-handed: the stick at the right, the buttons at the left."
                         : "Right-handed: the stick at the left, the buttons at the right.");
  },

  settingsBox: function () {
    var self = this, sizes = korvanixTouchLayout.sizes;
    Korvanix.box("Touch controls", this.settingsText(), ["Smaller", "Larger", "Mirror", "OK"],
                 function (pressed) {
      var at = sizes.indexOf(self.settings.size);
      if (pressed === "Smaller") self.settings.size = sizes[Math.max(0, at - 1)];
      else if (pressed === "Larger") self.settings.size = sizes[Math.min(sizes.length - 1, at + 1)];
      else if (pressed === "Mirror") self.settings.leftHanded = !self.settings.leftHanded;
      else return;
      self.saveSettings();
      self.layOut(self.top, self.width, self.height);
      self.settingsBox();
    });
  },

  // ---- Setting up

  setUp: function () {
    var self = this, field = document.getElementById("field");
    this.overlay = document.getElementById("touch");
    this.stick = document.getElementById("stick");
    this.knob = document.getElementById("knob");
    this.elements = korvanixTouchLayout.buttons.map(function (b) { return document.getElementById(b.id); });
    this.loadSettings();
    var touch = function (e) { return e.pointerType !== "mouse"; };
    field.addEventListener("pointerdown", function (e) {
      if (!touch(e)) return;
      e.preventDefault();
      field.setPointerCapture(e.pointerId);
      self.down(e);
    });
    field.addEventListener("pointermove", function (e) { if (touch(e)) self.move(e); });
    field.addEventListener("pointerup", function (e) { if (touch(e)) self.up(e); });
    field.addEventListener("pointercancel", function (e) {
      if (!touch(e)) return;
      self.loseAll();
      self.pointers.delete(e.pointerId);
    });
    field.addEventListener("contextmenu", function (e) { if (self.shown) e.preventDefault(); });
    document.addEventListener("visibilitychange", function () { if (document.hidden) self.loseAll(); });
    window.addEventListener("blur", function () { self.loseAll(); });
    var full = document.getElementById("full-screen");
    full.hidden = !document.fullscreenEnabled;
    full.addEventListener("click", function () { Korvanix.toggleFullScreen(); });
    document.getElementById("touch-settings").addEventListener("click", function () { self.settingsBox(); });
    if (window.matchMedia && matchMedia("(pointer: coarse)").matches) this.show();
  }
};
