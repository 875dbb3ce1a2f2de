// Runs in the page before the game starts: the command line from the page's address, the data
// folder in IndexedDB read back before main(), the canvas, and the download's progress for the
// loading bar (the page defines Module.onDownloadProgress and Module.onFirstFrame).
(function () {
  // Only these options may come from the address; anything else in it is ignored.
  var flags = ["autoplay", "stats", "verbose", "no-ads", "no-batching"];
  var valued = ["lang", "seed", "ai", "now", "config-url"];
  var query = new URLSearchParams(location.search);
  var args = ["--gles", "--data-dir", "/data/snowball", "--resources", "/resources", "--log-file", "/tmp/snowball.log"];
  flags.forEach(function (f) { if (query.has(f)) args.push("--" + f); });
  // Where the buttons sit, for the browser tests: rebuilt every frame, so only when asked.
  if (query.has("layout-report")) args.push("--layout-report", "/tmp/layout.jsonl");
  valued.forEach(function (v) { if (query.get(v)) args.push("--" + v, query.get(v)); });
  Module.arguments = args;

  // The frame is opaque, as a phone's window is: translucent surfaces leave alpha below one in the
  // frame, which a canvas with an alpha channel would show the page through.
  var canvas = document.getElementById("canvas");
  var getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (type, attributes) {
    if (type === "webgl2" || type === "webgl") attributes = Object.assign({}, attributes, { alpha: false });
    return getContext(type, attributes);
  };
  Module.canvas = canvas;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("saves");
    FS.syncfs(true, function (error) {
      if (error) console.error("saves: cannot read IndexedDB: " + error);
      removeRunDependency("saves");
    });
  });
})();
