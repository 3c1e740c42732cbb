// The page around the game: loads the program and the pack in parts into the program's file system,
// keeps the settings and the candy picture in the browser's storage, and starts the program once the
// splash has what it needs.
(function () {
  "use strict";
  var SITE = "/lollyvale", KEPT = "/lollyvale-kept";
  var params = new URLSearchParams(window.location.search);
  var args = [];
  if (params.has("autoplay")) args.push("--autoplay");
  if (params.has("no-mistakes")) args.push("--no-mistakes");
  if (params.get("seed")) args.push("--seed", params.get("seed"));
  // "?language=CODE" speaks and shows that language (as the desktop's --language); else the browser's.

  var canvas = document.getElementById("canvas");
  var bar = document.querySelector("#loading div");
  // A long press or a right click opens no menu, a drag selects nothing, two fingers zoom nothing.
  ["contextmenu", "selectstart", "dragstart", "gesturestart"].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); }, { passive: false });

  function fail(text) {
    var problem = document.getElementById("problem");
    problem.textContent = text;
    problem.style.display = "block";
    document.getElementById("loading").style.display = "none";
  }

  // The site keeps its big files gzipped beside themselves (NAME.gz): the page fetches those and
  // unpacks them as they arrive, where the browser can (else it fetches the plain ones). A host that
  // unpacks them itself on the way (it sends them with Content-Encoding: gzip) is noticed by the
  // bytes: they pass through as they are.
  var unpacks = typeof DecompressionStream === "function";
  function unpackedBody(body) {
    var reader = body.getReader();
    return reader.read().then(function (first) {
      var again = new ReadableStream({
        start: function (c) { if (first.done) c.close(); else c.enqueue(first.value); },
        pull: function (c) {
          return reader.read().then(function (next) { if (next.done) c.close(); else c.enqueue(next.value); });
        },
        cancel: function (why) { return reader.cancel(why); }
      });
      var gzipped = !first.done && first.value.length >= 2 && first.value[0] === 0x1f && first.value[1] === 0x8b;
      return gzipped ? again.pipeThrough(new DecompressionStream("gzip")) : again;
    });
  }
  function fetchFile(name, type) {
    return fetch(unpacks ? name + ".gz" : name).then(function (r) {
      if (!r.ok) throw new Error(name + ": " + r.status);
      var body = unpacks ? unpackedBody(r.body) : Promise.resolve(r.body || r.arrayBuffer());
      return body.then(function (b) { return new Response(b, { headers: { "Content-Type": type } }); });
    });
  }

  // The program is compiled while it arrives; its script, the index of the pack and the splash's part
  // come at the same time.
  var program = fetchFile("lollyvale.wasm", "application/wasm").then(function (r) {
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(r);
    return r.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  var script = fetchFile("lollyvale.js", "text/javascript").then(function (r) { return r.blob(); });
  var index = fetchFile("pack/index.json", "application/json").then(function (r) { return r.json(); });
  var runtimeReady, runtime = new Promise(function (resolve) { runtimeReady = resolve; });

  // The pack comes in parts: "first" (the splash) before the program starts, "title" while the splash
  // shows, the others once the title is shown, in the order the game needs them.
  var fetched = {};
  function fetchPart(part) {
    if (!fetched[part.name])
      fetched[part.name] = fetchFile(part.file, "application/octet-stream").then(function (r) {
        return r.arrayBuffer();
      });
    return fetched[part.name];
  }
  // A part is written into the file system as soon as it arrives and the program runs, whoever asked
  // for it first.
  var partsIn = {}, bringing = {};
  function bringIn(part) {
    if (!bringing[part.name])
      bringing[part.name] = Promise.all([fetchPart(part), runtime]).then(function (got) {
        if (partsIn[part.name]) return;
        unpack(part, got[0]);
        partsIn[part.name] = true;
        Module.filesArrived = 1;
        window.lollyvale.partsLoaded.push({ name: part.name, at: performance.now() });
      }, function (e) {
        // Asked again later, it is fetched again (a child may wait on it).
        delete fetched[part.name];
        delete bringing[part.name];
        throw e;
      });
    return bringing[part.name];
  }
  function partNamed(pack, name) {
    return pack.parts.find(function (p) { return p.name === name; });
  }
  // The parts in the order the game needs them; beside each may be a language's part ("board-it": the
  // Italian copies of board's files), fetched only for the language in use.
  var language = "en";
  function mainParts(pack) {
    return pack.parts.filter(function (p) { return !p.of; });
  }
  function languagePart(pack, part) {
    return pack.parts.find(function (p) { return p.of === part.name && p.language === language; });
  }
  function bringWithLanguage(pack, part) {
    var copies = languagePart(pack, part);
    return Promise.all([bringIn(part), copies ? bringIn(copies) : null]);
  }
  function isIn(pack, part) {
    var copies = languagePart(pack, part);
    return !!partsIn[part.name] && (!copies || !!partsIn[copies.name]);
  }
  function warnNotLoaded(e) {
    console.warn("lollyvale: a part of the pack did not load:", e.message);
  }
  var firstPart = fetchPart({ name: "first", file: "pack/first.pack" });
  // The title's part once what the splash needs is in: it does not share the link with the program.
  Promise.all([index, program, script, firstPart]).then(function (got) {
    var title = partNamed(got[0], "title");
    if (title) return bringIn(title);
  }).catch(warnNotLoaded);
  script.then(function (blob) {
    var tag = document.createElement("script");
    tag.src = URL.createObjectURL(blob);
    tag.onload = function () { URL.revokeObjectURL(tag.src); };
    document.body.appendChild(tag);
  }, function (e) {
    fail("The game could not be loaded. Please reload the page.");
    console.warn("lollyvale:", e.message);
  });

  function makeFolders(path) {
    var parts = path.split("/"), at = "";
    for (var i = 1; i < parts.length - 1; ++i) {
      at += "/" + parts[i];
      try { FS.mkdir(at); } catch (e) { /* already there */ }
    }
  }
  function unpack(part, bytes) {
    part.files.forEach(function (f) {
      makeFolders(f[0]);
      FS.writeFile(f[0], new Uint8Array(bytes, f[1], f[2]));
    });
  }

  // The kept files go to the browser's storage after each change (one copy at a time).
  var keeping = false, keepAgain = false;
  function keepFiles() {
    if (keeping) { keepAgain = true; return; }
    keeping = true;
    FS.syncfs(false, function (error) {
      keeping = false;
      if (error) console.warn("lollyvale: the settings could not be kept in the browser's storage", error);
      if (keepAgain) { keepAgain = false; keepFiles(); }
    });
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden && window.Module.calledRun) keepFiles();
  });

  function loadKeptFiles() {
    return new Promise(function (resolve) {
      FS.mkdir(KEPT);
      FS.mount(IDBFS, {}, KEPT);
      FS.syncfs(true, function (error) {
        if (error) console.warn("lollyvale: the browser's storage could not be read; starting afresh", error);
        resolve();
      });
    });
  }

  window.lollyvale = { startedAt: performance.now(), scenes: [], partsLoaded: [] };
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    keepFiles: keepFiles,
    sceneShown: function (name) {
      window.lollyvale.scenes.push({ name: name, at: performance.now() });
      if (name === "MainScreen" && window.lollyvale.titleShown) window.lollyvale.titleShown();
    },
    switchesShown: function (music, effects) {
      window.lollyvale.switches = { music: music, effects: effects };
    },
    boardShown: function (turn, heroineTarget, heroineReached, catTarget, catReached) {
      window.lollyvale.board = {
        turn: turn, heroineTarget: heroineTarget, heroineReached: heroineReached,
        catTarget: catTarget, catReached: catReached
      };
    },
    showStats: function (frames, median, p99, longest, over33, scene, switches, games, seconds) {
      window.lollyvaleStats = {
        frames: frames, medianMs: median, p99Ms: p99, longestMs: longest, over33ms: over33,
        heapMb: HEAP8.length / 1048576, scene: scene, sceneSwitches: switches, gamesPlayed: games,
        gameSeconds: seconds
      };
    },
    instantiateWasm: function (imports, receive) {
      program.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) {
        fail("The game could not be loaded. Please reload the page.");
        console.warn("lollyvale:", e.message);
      });
      return {};
    },
    onRuntimeInitialized: function () {
      Promise.all([index, firstPart, loadKeptFiles()]).then(function (got) {
        var pack = got[0];
        unpack(pack.parts[0], got[1]);
        partsIn[pack.parts[0].name] = true;
        window.lollyvale.partsLoaded.push({ name: pack.parts[0].name, at: performance.now() });
        // The game's language, chosen as the desktop chooses it from its locale: the page's
        // "?language=", else the browser's languages.
        var browserLanguages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                                  : [navigator.language || ""];
        Module.ccall("lollyvaleChooseLanguage", null, ["string", "string", "string"],
                     [params.get("language") || "", browserLanguages.join(" "), (pack.languages || []).join(" ")]);
        language = Module.packLanguage || "en";
        window.lollyvale.language = language;
        if (language === "en") return pack;
        args.push("--language", language);
        // The language's folders are there from the start (the program sees the language), its text
        // catalogue comes with the splash's part, its other files with their parts.
        pack.parts.forEach(function (p) {
          if (p.language === language) p.files.forEach(function (f) { makeFolders(f[0]); });
        });
        var copies = languagePart(pack, pack.parts[0]), waited = copies ? fetchPart(copies) : null;
        var title = partNamed(pack, "title"), titleCopies = title && languagePart(pack, title);
        if (titleCopies) fetchPart(titleCopies).catch(warnNotLoaded);
        if (!waited) return pack;
        return waited.then(function (bytes) {
          unpack(copies, bytes);
          partsIn[copies.name] = true;
          window.lollyvale.partsLoaded.push({ name: copies.name, at: performance.now() });
          return pack;
        });
      }).then(function (pack) {
        runtimeReady();
        bar.style.width = "100%";
        document.getElementById("loading").style.display = "none";
        // The game asks for a part it is about to need (the title's, a station the heroine reached):
        // it comes now, with its language's copies. It is in when the parts before it are in too: a
        // file that two scenes open lies in the earlier one's part.
        Module.packPartIn = function (name) {
          var part = partNamed(pack, name), parts = mainParts(pack);
          if (!part || part.of) return 1; // no such part: nothing to wait for
          var needed = parts.slice(0, parts.indexOf(part) + 1);
          if (needed.every(function (p) { return isIn(pack, p); })) return 1;
          bringWithLanguage(pack, part).then(function () {
            return Promise.all(needed.map(function (p) { return bringWithLanguage(pack, p); }));
          }).catch(warnNotLoaded);
          return 0;
        };
        Module.callMain(args);
        // The rest in the background once the title is shown (or after a few seconds): on a slow link
        // the title's start does not share it.
        var titleShown = new Promise(function (resolve) {
          window.lollyvale.titleShown = resolve;
          setTimeout(resolve, 4000);
        });
        mainParts(pack).slice(1).reduce(function (before, part) {
          return before.then(function () { return bringWithLanguage(pack, part); });
        }, titleShown).catch(warnNotLoaded);
      }).catch(function (e) {
        fail("The game could not be loaded. Please reload the page.");
        console.warn("lollyvale:", e.message);
      });
    },
    setStatus: function (text) {
      var got = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (got) bar.style.width = (100 * got[1] / got[2]) + "%";
    }
  };
})();
