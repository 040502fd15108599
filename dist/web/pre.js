// The page's side of the game: arguments from the address, the canvas, the loading bar.
// ?level=1&seed=7&fast&report&input=<script text> becomes --level 1 --seed 7 --fast --report
// --input <file holding the text>, so a browser run takes the same options as the desktop one.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = [];
  var script = null;
  params.forEach(function (value, key) {
    if (key === "input") {
      script = value;
    } else if (key !== "data-dir") {  // the page keeps its saves in one place
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
  });
  if (script !== null) args.push("--input", "/input.txt");
  Module.arguments = args;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (script !== null) FS.writeFile("/input.txt", script);
  });
  Module.canvas = document.getElementById("canvas");
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  var bar = document.getElementById("bar");
  var loading = document.getElementById("loading");
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m && bar) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    if (!text && loading) loading.style.display = "none";
  };
  Module.onRuntimeInitialized = function () { if (loading) loading.style.display = "none"; };
  Module.lawnFinished = function (status) { document.title = "草坪保卫战 (" + status + ")"; };
  // Keys the game uses must not scroll the page or open the browser's find bar.
  window.addEventListener("keydown", function (e) {
    if ([" ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "/", "'"].indexOf(e.key) >= 0)
      e.preventDefault();
  });
  Module.canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
})();
