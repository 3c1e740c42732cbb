// The page around the game: loads the pack in parts into the program's file system, keeps the
// settings and the candy picture in the browser's storage, and starts the program once the splash
// and the title have what they need.
(function () {
  "use strict";
  var SITE = "/lollyvale", KEPT = "/lollyvale-kept";
  var params = new URLSearchParams(window.location.search);
  var args = [];
  if (params.has("autoplay")) args.push("--autoplay");
  if (params.has("no-mistakes")) args.push("--no-mistakes");
  if (params.get("seed")) args.push("--seed", params.get("seed"));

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

  // The pack: its index, then the parts in order; "first" is needed before the program starts.
  var index = fetch("pack/index.json").then(function (r) {
    if (!r.ok) throw new Error("pack/index.json: " + r.status);
    return r.json();
  });
  var fetched = {};
  function fetchPart(part) {
    if (!fetched[part.name])
      fetched[part.name] = fetch(part.file).then(function (r) {
        if (!r.ok) throw new Error(part.file + ": " + r.status);
        return r.arrayBuffer();
      });
    return fetched[part.name];
  }
  // A part is written into the file system as soon as it arrives, whoever asked for it first.
  var partsIn = {}, bringing = {};
  function bringIn(part) {
    if (!bringing[part.name])
      bringing[part.name] = fetchPart(part).then(function (bytes) {
        unpack(part, bytes);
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
  var firstPart = index.then(function (pack) {
    return fetchPart(pack.parts[0]);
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
    onRuntimeInitialized: function () {
      Promise.all([index, firstPart, loadKeptFiles()]).then(function (got) {
        var pack = got[0];
        unpack(pack.parts[0], got[1]);
        window.lollyvale.partsLoaded.push({ name: pack.parts[0].name, at: performance.now() });
        bar.style.width = "100%";
        document.getElementById("loading").style.display = "none";
        Module.callMain(args);
        // The rest in the background, in the order the game needs them, once the title is shown (or
        // after a few seconds): on a slow link the title's start does not share it.
        var titleShown = new Promise(function (resolve) {
          window.lollyvale.titleShown = resolve;
          setTimeout(resolve, 4000);
        });
        partsIn[pack.parts[0].name] = true;
        // The game asks for a part it is about to need (a station the heroine reached): it comes now.
        Module.packPartIn = function (name) {
          if (partsIn[name]) return 1;
          var part = pack.parts.find(function (p) { return p.name === name; });
          if (!part) return 1; // no such part: nothing to wait for
          bringIn(part).catch(function (e) {
            console.warn("lollyvale: a part of the pack did not load:", e.message);
          });
          return 0;
        };
        pack.parts.slice(1).reduce(function (before, part) {
          return before.then(function () { return bringIn(part); });
        }, titleShown).catch(function (e) {
          console.warn("lollyvale: a part of the pack did not load:", e.message);
        });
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
