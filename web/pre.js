// Runs in the page before the game starts: the command line from the page's address, the data
// folder in IndexedDB read back before main(), the canvas, and the download's progress for the
// loading bar (the page defines Module.onDownloadProgress and Module.onFirstFrame).
(function () {
  // Only these options may come from the address; anything else in it is ignored.
  var flags = ["autoplay", "stats", "verbose", "no-ads", "no-batching"];
  var valued = ["lang", "seed", "ai", "now", "config-url"];
  var query = new URLSearchParams(location.search);
  var args = ["--gles", "--data-dir", "/data/snowball", "--resources", "/resources", "--log-file", "/tmp/snowball.log",
              "--layout-report", "/tmp/layout.jsonl"];
  flags.forEach(function (f) { if (query.has(f)) args.push("--" + f); });
  valued.forEach(function (v) { if (query.get(v)) args.push("--" + v, query.get(v)); });
  Module.arguments = args;

  Module.canvas = document.getElementById("canvas");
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
