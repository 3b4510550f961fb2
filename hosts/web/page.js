// The page's side of the game (hosts/web), after the game's own script in
// index.js: the canvas and the status strip (on as many 16-pixel lines as
// the game lays its row out on), keys as Windows virtual-key
// codes, the loop on the page's clock, the dialogs, the boss screen, the
// settings in local storage, the recording of the game being played, the
// sound, and the service worker that keeps the page for playing offline.
// The touch controls and game controllers are controls.js's, before this
// in index.js.
//
// With "?step" in its address the page runs no clock of its own: the
// frames run when Korvanix.step(n) is called, and the game's tick count is
// that clock's, so that a test sees exact frames of the same game. With
// "?capture=N" as well, every game started keeps up to N samples of its
// sound, mixed at each frame tick as the simulator mixes them, in place of
// the audio node's (Korvanix.captured()).
"use strict";

var Korvanix = {
  game: null,              // the running game (an instance of index.js's KorvanixGame)
  stepMode: /[?&]step\b/.test(location.search),
  clock: 0,                // the step mode's clock
  timer: 0,
  field: null, fieldContext: null, strip: null, stripContext: null, bar: null,
  image: null,             // the frame's pixels in the game's memory, as an image
  tiles: [], emblem: null, icons: [null, null],
  recording: [], recordingOn: false,
  storageKey: "korvanix-settings",
  settings: {},            // what local storage holds, as read at start-up
  settingsWritable: true,  // false when what it held could not be read: never written over
  warned: {},
  starts: 0,               // games started so far (a test waits for the next)
  startedAt: 0,            // when the last one started, on the page's clock
  STRIP: 16, CELLS_FROM: 20,

  // The sound: the audio context (none before the first key or touch), its
  // node, the game's buffer of mixed samples as an array, whether the game
  // is shown (not the boss page), and when the browser plays at another
  // rate than the mixer's, the mixer's samples an output sample and where
  // the resampling stands.
  audio: null, audioNode: null, audioView: null, audioShown: true,
  audioStep: 1, audioAt: 0, audioOlder: 0, audioLast: 0,
  capture: +(new URLSearchParams(location.search).get("capture") || 0),
  AUDIO_RATE: 24000,       // the mixer's (hosts/sound/mixer.h MIXER_RATE)
  AUDIO_BLOCK: 1024,       // samples the node asks for at a time: 43 ms

  now: function () { return this.stepMode ? this.clock : performance.now(); },
  // The tick count the game takes its seed from: the wall clock, or in step
  // mode the step clock, so that a test plays the same game every time.
  ticks: function () { return (this.stepMode ? this.clock : Date.now()) >>> 0; },

  // ---- What the game calls (EM_JS in platform.cpp and main.cpp)

  // The frame's changed rectangles (count of them, x, y, width and height
  // each, from heap32[rects]) from the frame as shown to the canvas.
  present: function (heap, pixels, width, height, heap32, rects, count) {
    var image = this.image;
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== pixels ||
        image.width !== width || image.height !== height) {
      image = this.image = new ImageData(
          new Uint8ClampedArray(heap.buffer, pixels, width * height * 4), width, height);
    }
    for (var i = rects, end = rects + 4 * count; i < end; i += 4)
      this.fieldContext.putImageData(image, 0, 0, heap32[i], heap32[i + 1], heap32[i + 2],
                                     heap32[i + 3]);
  },

  // A picture of the game's, copied once: a tile, the strip's emblem, or
  // one of the tab's two icons.
  picture: function (heap, kind, index, pixels, width, height) {
    var image = new ImageData(new Uint8ClampedArray(heap.slice(pixels, pixels + width * height * 4)),
                              width, height);
    if (kind === 0) this.tiles[index] = image;
    else if (kind === 1) this.stripContext.putImageData(this.emblem = image, 0, 0);
    else {
      var canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      canvas.getContext("2d").putImageData(image, 0, 0);
      this.icons[kind - 2] = canvas.toDataURL();
    }
  },

  tile: function (line, column, index) {
    var tile = this.tiles[index];
    if (tile) this.stripContext.putImageData(tile, this.CELLS_FROM + this.STRIP * column, this.STRIP * line);
  },

  // The game's row takes lines lines of the strip now: the strip is drawn
  // anew and the field gets the rest of the window. 1 when the field's size
  // changed; its width and height go to size.
  stripLines: function (heap32, lines, size) {
    var changed = this.layOut(lines);
    this.fillStrip();
    heap32[size >> 2] = this.field.width;
    heap32[(size >> 2) + 1] = this.field.height;
    return changed ? 1 : 0;
  },

  boss: function (on, title) {
    this.audioShown = !on;
    this.audioChanged();
    document.title = title;
    document.getElementById("boss").hidden = !on;
    document.getElementById("game").hidden = on;
    this.showIcon(on ? 1 : 0);
  },

  showIcon: function (which) {
    if (this.icons[which]) document.getElementById("icon").href = this.icons[which];
  },

  notice: function (title, text, about) {
    var self = this;
    if (about) {
      this.box(title, text, ["Ok!", "Help"], function (pressed) {
        if (pressed === "Help") self.help(0);
      }, "about");
    } else {
      this.box(title, text, ["OK"], null);
    }
  },

  // The help texts one after the other, as the Windows program shows them.
  help: function (index) {
    var game = this.game, self = this;
    if (!game || index >= game._korvanix_help_count()) return;
    this.box(game.UTF8ToString(game._korvanix_help_title(index)),
             game.UTF8ToString(game._korvanix_help_text(index)), ["OK"],
             function () { self.help(index + 1); }, "help");
  },

  // A dialog that does not hold the page: the game goes on behind it. It
  // fits the window, its text wrapped at word boundaries; kind "about" has
  // the lines centred beside the game's emblem, and kind "help" a
  // fixed-width font, in which the lines that begin with a space are set
  // out in columns: those are never wrapped, and where the window is too
  // narrow for them the box's text scrolls sideways.
  box: function (title, text, buttons, done, kind) {
    var box = document.getElementById("box").content.firstElementChild.cloneNode(true);
    if (kind) box.classList.add(kind);
    box.querySelector("h3").textContent = title;
    var p = box.querySelector("p");
    text.replace(/\r\n/g, "\n").split("\n").forEach(function (line, i) {
      if (i) p.appendChild(document.createTextNode("\n"));
      if (kind === "help" && /^\s/.test(line)) {
        var columns = document.createElement("span");
        columns.className = "columns";
        columns.textContent = line;
        p.appendChild(columns);
      } else {
        p.appendChild(document.createTextNode(line));
      }
    });
    var emblem = box.querySelector(".emblem");
    if (kind === "about" && this.icons[0]) {
      emblem.src = this.icons[0];
      emblem.hidden = false;
    }
    var form = box.querySelector("form");
    buttons.forEach(function (label) {
      var button = document.createElement("button");
      button.value = button.textContent = label;
      form.appendChild(button);
    });
    box.addEventListener("close", function () {
      box.remove();
      if (done) done(box.returnValue);
    });
    document.body.appendChild(box);
    box.show();
    return box;
  },

  // The settings as the registry keeps them: a text as its bytes with the
  // terminator, a 32-bit number as its four bytes. Anything else stored
  // under a name reads as the text it shows.
  readSetting: function (heap, section, name, bytes, size, length) {
    var values = this.settings[section];
    if (!values || typeof values !== "object" || !Object.prototype.hasOwnProperty.call(values, name))
      return 0;
    var v = values[name];
    var view = new DataView(heap.buffer);
    if (typeof v === "number" && Number.isInteger(v) && v >= -0x80000000 && v <= 0xffffffff) {
      view.setUint32(bytes, v >>> 0, true);
      view.setUint32(length, 4, true);
      return 1;
    }
    var text = typeof v === "string" ? v : JSON.stringify(v);
    var encoded = new TextEncoder().encode(text);
    var n = Math.min(encoded.length, size - 1);
    heap.set(encoded.subarray(0, n), bytes);
    heap[bytes + n] = 0;
    view.setUint32(length, encoded.length + 1, true);
    return 1;
  },

  store: function (section, name, text, isNumber, number) {
    var values = this.settings[section];
    if (!values || typeof values !== "object" || Array.isArray(values))
      values = this.settings[section] = {};
    values[name] = isNumber ? number >>> 0 : text;
    if (!this.settingsWritable) return this.warn("unreadable", "the stored settings could not be read, so they are not written over");
    try {
      localStorage.setItem(this.storageKey, JSON.stringify(this.settings));
    } catch (e) {
      this.warn("full", "the settings could not be stored: " + e.message);
    }
  },

  loadSettings: function () {
    var text = null;
    try { text = localStorage.getItem(this.storageKey); } catch (e) { text = null; }
    this.settings = {};
    this.settingsWritable = true;
    if (text === null) return;
    try {
      var all = JSON.parse(text);
      if (all && typeof all === "object" && !Array.isArray(all)) { this.settings = all; return; }
    } catch (e) { /* below */ }
    this.settingsWritable = false;
    this.warn("unreadable", "the stored settings could not be read; the game plays with its defaults");
  },

  warn: function (what, message) {
    if (this.warned[what]) return;
    this.warned[what] = true;
    console.warn("korvanix: " + message);
  },

  // Each piece of the recording as it is pushed out; the game keeps it
  // short of what a replay takes.
  record: function (heap, bytes, length) {
    this.recording.push(heap.slice(bytes, bytes + length));
    return 1;
  },

  closed: function () {
    var self = this;
    setTimeout(function () { self.begin(null); }, 0);
  },

  // ---- The page's side

  stripWidth: function () { return Math.max(0, Math.floor(this.strip.getBoundingClientRect().width)); },

  // How many cells a line of the strip holds, right of the emblem.
  lineCells: function () { return Math.max(1, Math.floor((this.stripWidth() - this.CELLS_FROM) / this.STRIP)); },

  // The canvas's pixels a CSS pixel: one a pixel of the screen up to a
  // density of 2; above it, half the density, each canvas pixel two pixels
  // of the screen (shown larger without smoothing), so that the game's
  // lines stay visible on a phone.
  fieldScale: function () {
    var density = window.devicePixelRatio || 1;
    return density > 2 ? density / 2 : density;
  },

  // The strip's lines at the top (the bar as high as its menu's button),
  // the field in the rest of the window with the touch controls over it.
  // True when the field's size changed.
  layOut: function (lines) {
    var stripWidth = this.stripWidth(), stripHeight = this.STRIP * lines;
    if (this.strip.width !== stripWidth || this.strip.height !== stripHeight) {
      this.strip.width = stripWidth;
      this.strip.height = stripHeight;
      this.strip.style.height = stripHeight + "px";
      this.fillStrip();
    }
    var barHeight = Math.max(stripHeight, Math.ceil(this.bar.getBoundingClientRect().height));
    var scale = this.fieldScale();
    var cssWidth = Math.max(1, document.documentElement.clientWidth);
    var cssHeight = Math.max(1, document.documentElement.clientHeight - barHeight);
    var width = Math.round(cssWidth * scale), height = Math.round(cssHeight * scale);
    this.field.style.width = width / scale + "px";
    this.field.style.height = height / scale + "px";
    KorvanixControls.layOut(barHeight, width / scale, height / scale);
    if (this.field.width === width && this.field.height === height) return false;
    this.field.width = width;
    this.field.height = height;
    return true;
  },

  fillStrip: function () {
    this.stripContext.fillStyle = "#c0c0c0";
    this.stripContext.fillRect(0, 0, this.strip.width, this.strip.height);
    if (this.emblem) this.stripContext.putImageData(this.emblem, 0, 0);
  },

  // A new width of the window lays the game's row out again, on the lines
  // the strip then needs.
  resized: function () {
    var game = this.game;
    if (this.layOut(game ? game._korvanix_strip(this.lineCells()) : 1) && game)
      game._korvanix_resize(this.field.width, this.field.height);
  },

  // The next wake-up falls on the next timer's due time: a timeout counts
  // whole milliseconds from when it is set, and one of less than 4 in a
  // chain of timeouts is held to 4, so it is counted from after the run
  // and rounded up, never waking the page before the tick and so 4 ms
  // after it.
  loop: function () {
    var self = Korvanix;
    if (!self.game) return;
    var now = performance.now();
    var due = now + self.run(now);
    self.timer = setTimeout(self.loop, Math.max(1, Math.ceil(due - performance.now())));
  },

  // The game's timers due at now, the game controllers read first.
  run: function (now) {
    KorvanixControls.readPads(now);
    var wait = this.game._korvanix_run(now);
    this.watchForGameOver();
    return wait;
  },

  // The step mode's frames: the clock goes on by the frame delay, and what
  // is due then runs.
  step: function (count) {
    for (var i = 0; i < count && this.game; i++) {
      this.clock += this.game._korvanix_frame_delay();
      this.run(this.clock);
    }
  },

  // A complete copy of the recording so far.
  recordingBlob: function () {
    if (!this.game || !this.recordingOn) return null;
    var end = this.game._korvanix_recording_end();
    if (!end) return null;
    return new Blob(this.recording.concat([this.game.UTF8ToString(end)]), {type: "text/plain"});
  },

  download: function () {
    var blob = this.recordingBlob();
    if (!blob) return this.box("Korvanix", "Nothing is being recorded now.", ["OK"], null);
    var stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "korvanix-" + stamp + ".txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  },

  // ---- The score board, when one serves the page (its /api answers on
  // the page's own origin): today's game, the first game's recording
  // submitted after its game over, and ?replay=URL.
  board: false, gameOver: false, nameKey: "korvanix-board-name",

  findBoard: function () {
    var self = this;
    fetch("/api/health", { cache: "no-store" }).then(function (r) {
      return r.ok ? r.json() : null;
    }).then(function (answer) {
      if (!answer || answer.ok !== true) return;
      self.board = true;
      document.getElementById("daily").hidden = false;
      document.getElementById("submit").hidden = !self.gameOver;
    }, function () {});
  },

  // A fresh game from today's seed.
  daily: function () {
    var self = this;
    fetch("/api/daily", { cache: "no-store" }).then(function (r) { return r.json(); })
      .then(function (day) { self.begin(null, day.seed); }, function (e) {
        self.box("Korvanix", "Today's game cannot be had from the board: " + e.message, ["OK"], null);
      });
  },

  // A game is over once its level is 0 (what is left is played out).
  watchForGameOver: function () {
    if (this.gameOver || !this.recordingOn || !this.game || this.game._korvanix_level() !== 0) return;
    this.gameOver = true;
    document.getElementById("submit").hidden = !this.board;
  },

  // The recording so far, under the name the player gives (remembered in
  // local storage), to the board; its answer in a box.
  submit: function () {
    var self = this, blob = this.recordingBlob();
    if (!blob) return this.box("Korvanix", "Nothing is being recorded now.", ["OK"], null);
    var box = this.box("Submit this game", "Your name on the board (1 to 16 letters, digits, " +
                       "spaces, -, _ or .):", ["Submit", "Cancel"], function (answer) {
      if (answer !== "Submit") return;
      var name = input.value;
      try { localStorage.setItem(self.nameKey, name); } catch (e) { /* the name is not kept */ }
      fetch("/api/runs?name=" + encodeURIComponent(name), {
        method: "POST", headers: { "Content-Type": "text/plain" }, body: blob
      }).then(function (r) {
        return r.json().then(function (run) { self.boardAnswer(r.status, run); });
      }).catch(function (e) {
        self.box("Korvanix", "The board cannot be reached: " + e.message, ["OK"], null);
      });
    });
    var input = document.createElement("input");
    input.type = "text";
    input.maxLength = 16;
    input.id = "board-name";
    try { input.value = localStorage.getItem(this.nameKey) || ""; } catch (e) { input.value = ""; }
    box.querySelector("form").insertBefore(input, box.querySelector("form").firstChild);
    input.focus();
  },

  boardAnswer: function (status, run) {
    if (status === 200 || status === 201)
      this.box("Korvanix", "On the board as " + run.name + ": " + run.score + " points, level " +
               run.level + ", " + run.frames + " frames" +
               (run.daily ? ", in the daily game of " + run.daily : "") + ".", ["OK"], null);
    else
      this.box("Korvanix", "The board did not take it: " + (run && run.error || status), ["OK"], null);
  },

  // ?replay=URL: a recording of the page's own origin, watched.
  replayFromAddress: function () {
    var self = this, wanted = new URLSearchParams(location.search).get("replay");
    if (!wanted) return false;
    var url = new URL(wanted, location.href);
    if (url.origin !== location.origin || !/^https?:$/.test(url.protocol)) {
      this.box("Korvanix", "Only a recording from this page's own site can be watched.", ["OK"], null);
      return false;
    }
    fetch(url.href).then(function (r) {
      if (!r.ok) throw new Error("the board answered " + r.status);
      return r.arrayBuffer();
    }).then(function (buffer) { self.begin(new Uint8Array(buffer)); }, function (e) {
      self.box("Korvanix", "The recording cannot be played: " + e.message, ["OK"], null);
      self.begin(null);
    });
    return true;
  },

  // Ends the game that runs, if one does, and starts another: a recording
  // to watch (its bytes), or a game of the player's own, recorded (from a
  // seed when one is given).
  begin: function (playback, seed) {
    var self = this;
    clearTimeout(this.timer);
    if (this.game) {
      this.game._korvanix_stop();
      this.game = null;
    }
    this.recording = [];
    this.recordingOn = false;
    this.image = null;
    this.tiles = [];
    this.gameOver = false;
    document.getElementById("submit").hidden = true;
    this.loadSettings();
    KorvanixGame({}).then(function (game) { self.started(game, playback, seed); });
  },

  started: function (game, playback, seed) {
    if (playback) {
      // The game reads the recording's events from its text as they play:
      // the text stays in the game's memory, which goes with the game.
      var at = game._malloc(Math.max(1, playback.length));
      var why = "it is too large to be held in memory";
      if (at) {
        game.HEAPU8.set(playback, at);
        if (game._korvanix_play(at, playback.length)) why = null;
        else why = game.UTF8ToString(game._korvanix_error());
      }
      if (why) {
        if (at) game._free(at);
        this.box("Korvanix", "The recording cannot be played: " + why, ["OK"], null);
        return this.begin(null);
      }
    } else {
      game._korvanix_record();
      this.recordingOn = true;
      if (seed !== undefined) game._korvanix_choose_seed(seed >>> 0);
    }
    if (this.capture) game._korvanix_capture_begin(this.capture);
    this.game = game;
    this.layOut(game._korvanix_strip(this.lineCells()));
    this.fillStrip();
    if (!game._korvanix_start(this.field.width, this.field.height, this.now())) {
      this.game = null;
      return this.box("Korvanix", "The game cannot start in this browser.", ["OK"], null);
    }
    document.title = playback ? game.UTF8ToString(game._korvanix_playback_title()) : "Korvanix";
    this.showIcon(0);
    game._korvanix_focus(document.hasFocus() ? 1 : 0);
    game._korvanix_tab_hidden(document.hidden ? 1 : 0);
    this.audioShown = true;
    this.audioChanged();
    KorvanixControls.start(game);
    this.startedAt = performance.now();
    if (!this.stepMode) this.loop();
    this.starts++;
    if (this.starts === 1) this.keepOffline();
  },

  // Once the first game runs: the service worker, which keeps the page's
  // files so that it plays offline (where the browser has one: not for a
  // file opened from the disk).
  keepOffline: function () {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("service-worker.js").catch(function (e) {
      console.warn("korvanix: the page cannot be kept for playing offline: " + e.message);
    });
  },

  // ---- Sound. Browsers let a page make sound from a key or touch of the
  // player's on: the audio context is made at the first one, at the
  // mixer's rate (or at the browser's own, resampled, if it refuses that),
  // and fed by a ScriptProcessorNode whose handler calls the game's mixer
  // in the game's own memory on the page's thread, where the game hands
  // its frames' sounds over (an AudioWorklet would need the mixer on the
  // audio thread and every hand-over posted to it). It holds at most two
  // blocks (85 ms) mixed ahead; the context is suspended while the game is
  // not shown (the boss page, the tab hidden), whose sounds stop with it,
  // and while the game's "Sound" is off, when none is made until it is on.
  startAudio: function () {
    if (this.audio) return this.audioChanged();  // a context the browser held back plays now
    if (!this.game || !this.game._korvanix_sound_on()) return;
    var Context = window.AudioContext || window.webkitAudioContext, self = this, audio;
    if (!Context) return this.warn("audio", "this browser has no Web Audio: the game plays silent");
    try {
      audio = new Context({ sampleRate: this.AUDIO_RATE });
    } catch (e) {
      try { audio = new Context(); } catch (e2) {
        return this.warn("audio", "no sound can be played (" + e2.message + "): the game plays silent");
      }
    }
    if (audio.sampleRate !== this.AUDIO_RATE)
      this.warn("rate", "the browser plays sound at " + audio.sampleRate + " samples a second, " +
                "not the game's " + this.AUDIO_RATE + ": the sound is resampled");
    this.audioStep = this.AUDIO_RATE / audio.sampleRate;
    var node = audio.createScriptProcessor(this.AUDIO_BLOCK, 0, 1);
    node.onaudioprocess = function (e) { self.fillAudio(e.outputBuffer); };
    node.connect(audio.destination);
    audio.onstatechange = function () { self.audioChanged(); };
    this.audio = audio;
    this.audioNode = node;
    this.audioChanged();
  },

  // The context plays while the game is shown; the game hands its sounds
  // to the mixer while it plays.
  audioChanged: function () {
    var audio = this.audio;
    if (!audio) return;
    var wanted = this.audioShown && !document.hidden && !!this.game && this.game._korvanix_sound_on() !== 0;
    if (wanted && audio.state === "suspended") audio.resume().catch(function () {});
    else if (!wanted && audio.state === "running") audio.suspend().catch(function () {});
    if (this.game) this.game._korvanix_audio_listen(wanted && audio.state === "running" ? 1 : 0);
  },

  // The game's buffer of mixed samples as an array, made anew for another
  // game or when its memory has grown.
  audioSamples: function (game, at) {
    var view = this.audioView;
    if (!view || view.buffer !== game.HEAPF32.buffer || view.byteOffset !== at)
      view = this.audioView = new Float32Array(game.HEAPF32.buffer, at, game._korvanix_audio_room());
    return view;
  },

  // A block of the node's: the mixer's next samples, or at another rate
  // the line between the two of them around each output sample, a sample
  // late.
  fillAudio: function (out) {
    var game = this.game, n = out.length;
    if (!game) return out.getChannelData(0).fill(0);
    var step = this.audioStep;
    if (step === 1) return out.copyToChannel(this.audioSamples(game, game._korvanix_audio_mix(n)), 0);
    var count = Math.floor(this.audioAt + n * step);
    var mixed = this.audioSamples(game, game._korvanix_audio_mix(count));
    var data = out.getChannelData(0), older = this.audioOlder, last = this.audioLast;
    for (var i = 0, p = this.audioAt; i < n; i++, p += step) {
      var k = Math.floor(p), f = p - k;
      var a = k === 0 ? older : k === 1 ? last : mixed[k - 2];
      var b = k === 0 ? last : mixed[k - 1];
      data[i] = a + (b - a) * f;
    }
    this.audioOlder = count === 0 ? older : count === 1 ? last : mixed[count - 2];
    this.audioLast = count === 0 ? last : mixed[count - 1];
    this.audioAt += n * step - count;
  },

  // For the tests: the samples a game kept (?capture=N), as base64 of their
  // 16-bit little-endian bytes; null when there was no room for them all.
  captured: function () {
    var game = this.game, count = game._korvanix_capture_count();
    if (count < 0) return null;
    var at = game._korvanix_capture_samples(), text = "";
    var bytes = game.HEAPU8.subarray(at, at + 2 * count);
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },

  toggleFullScreen: function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else document.documentElement.requestFullscreen().catch(function () {});
  },

  // A file larger than any recording is refused before it is read, and
  // the game being played goes on.
  watch: function (file) {
    var self = this;
    var refuse = function (why) {
      self.box("Korvanix", "The recording cannot be played: " + why, ["OK"], null);
    };
    if (this.game && file.size > this.game._korvanix_recording_limit())
      return refuse("it is larger than 64 MiB");
    file.arrayBuffer().then(function (buffer) { self.begin(new Uint8Array(buffer)); },
                            function (e) { refuse("it cannot be read (" + e.message + ")"); });
  }
};

// Keys by their place on the keyboard, as virtual-key codes. The left and
// right Shift, Ctrl and Alt keys have their own codes (160 to 165); the game
// also sees 16, 17 and 18 held while either of the two is.
var korvanixKeyCodes = {
  Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 160, ShiftRight: 161,
  ControlLeft: 162, ControlRight: 163, AltLeft: 164, AltRight: 165, Pause: 19, CapsLock: 20,
  Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
  ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, PrintScreen: 44, Insert: 45, Delete: 46,
  MetaLeft: 91, MetaRight: 92, ContextMenu: 93, NumpadMultiply: 106, NumpadAdd: 107,
  NumpadSubtract: 109, NumpadDecimal: 110, NumpadDivide: 111, NumLock: 144, ScrollLock: 145,
  Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191, Backquote: 192,
  BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222, IntlBackslash: 226
};
(function () {
  for (var c = 0; c < 26; c++) korvanixKeyCodes["Key" + String.fromCharCode(65 + c)] = 65 + c;
  for (var d = 0; d < 10; d++) {
    korvanixKeyCodes["Digit" + d] = 48 + d;
    korvanixKeyCodes["Numpad" + d] = 96 + d;
  }
  for (var f = 1; f <= 24; f++) korvanixKeyCodes["F" + f] = 111 + f;
})();
// The characters of keys that make no text, as Windows makes them.
var korvanixKeyChars = {Escape: 27, Tab: 9, Enter: 13, Backspace: 8};

(function () {
  var K = Korvanix;
  K.field = document.getElementById("field");
  // Opaque, and shown as soon as drawn: the browser composes the page
  // for each frame at half the cost.
  K.fieldContext = K.field.getContext("2d", { alpha: false, desynchronized: true });
  K.strip = document.getElementById("strip");
  K.stripContext = K.strip.getContext("2d");
  K.bar = document.getElementById("bar");
  KorvanixControls.setUp();

  // The first key or touch makes the audio context; a later one lets it
  // play if the browser held it back, or stops it when it switched the
  // sound off. Looked at once the game has had the key ("m"), within the
  // key's own permission to start sound.
  ["keydown", "pointerdown", "pointerup", "touchend"].forEach(function (type) {
    window.addEventListener(type, function () { setTimeout(function () { K.startAudio(); }, 0); }, true);
  });

  // Keys meant for a dialog or the file chooser stay theirs.
  function forTheGame(e) {
    return K.game && !(e.target instanceof Element && e.target.closest("dialog, input"));
  }

  window.addEventListener("keydown", function (e) {
    if (!forTheGame(e)) return;
    var game = K.game, now = K.now();
    var ctrl = e.ctrlKey || e.metaKey, alt = e.altKey;
    if (ctrl && !alt && (e.code === "KeyN" || e.code === "KeyA")) {
      e.preventDefault();
      var id = e.code === "KeyN" ? game._korvanix_new_game_id() : game._korvanix_about_id();
      if (!e.repeat) game._korvanix_command(id, now);
      return;
    }
    if (alt && e.code === "Enter") {
      e.preventDefault();
      if (!e.repeat) K.toggleFullScreen();
      return;
    }
    var vk = korvanixKeyCodes[e.code] || 0;
    if (vk) game._korvanix_key(vk, 1, now);
    if (ctrl || alt) return;  // the browser's own shortcuts stay its own
    if (korvanixKeyChars[e.key]) game._korvanix_char(korvanixKeyChars[e.key], now);
    else if (e.key.length === 1 && e.key.charCodeAt(0) < 128) game._korvanix_char(e.key.charCodeAt(0), now);
    if (vk && (vk < 160 || vk > 165)) e.preventDefault();  // Shift, Ctrl and Alt keep theirs
  });
  window.addEventListener("keyup", function (e) {
    var vk = korvanixKeyCodes[e.code] || 0;
    if (vk && K.game) K.game._korvanix_key(vk, 0, K.now());
  });
  window.addEventListener("focus", function () { if (K.game) K.game._korvanix_focus(1); });
  window.addEventListener("blur", function () { if (K.game) K.game._korvanix_focus(0); });
  window.addEventListener("resize", function () { K.resized(); });
  document.addEventListener("visibilitychange", function () {
    if (!K.game) return;
    K.game._korvanix_tab_hidden(document.hidden ? 1 : 0);
    if (document.hidden) K.game._korvanix_audio_hush();
    K.audioChanged();
    if (document.hidden) K.game._korvanix_save();
  });
  window.addEventListener("pagehide", function () { if (K.game) K.game._korvanix_save(); });

  document.getElementById("boss").addEventListener("click", function () {
    if (K.game) K.game._korvanix_open(K.now());
  });
  K.field.addEventListener("mousedown", function () { window.focus(); });
  // The menu never takes the focus from the game; a choice closes it.
  var menu = document.getElementById("menu"), list = document.getElementById("menu-list");
  menu.addEventListener("mousedown", function (e) { e.preventDefault(); });
  document.getElementById("menu-button").addEventListener("click", function () {
    list.hidden = !list.hidden;
  });
  list.addEventListener("click", function () { list.hidden = true; });
  document.addEventListener("mousedown", function (e) {
    if (!menu.contains(e.target)) list.hidden = true;
  });
  document.getElementById("new-game").addEventListener("click", function () {
    if (K.game) K.game._korvanix_command(K.game._korvanix_new_game_id(), K.now());
  });
  document.getElementById("about").addEventListener("click", function () {
    if (K.game) K.game._korvanix_command(K.game._korvanix_about_id(), K.now());
  });
  document.getElementById("download").addEventListener("click", function () { K.download(); });
  var chooser = document.getElementById("watch-file");
  document.getElementById("watch").addEventListener("click", function () { chooser.click(); });
  document.getElementById("daily").addEventListener("click", function () { K.daily(); });
  document.getElementById("submit").addEventListener("click", function () { K.submit(); });
  chooser.addEventListener("change", function () {
    if (chooser.files.length) K.watch(chooser.files[0]);
    chooser.value = "";
  });

  K.findBoard();
  if (!K.replayFromAddress()) K.begin(null);
})();
