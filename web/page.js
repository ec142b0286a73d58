'use strict';
// The page's side of the game: the Module object the runtime reads, the program's arguments, and
// what the page shows until the game's first frame is drawn (or why it stopped).

var flagrunnerPage = (function () {
  var loading = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var progress = document.getElementById('progress');
  var progressFill = document.getElementById('progress-fill');
  var failure = document.getElementById('failure');
  var failureText = document.getElementById('failure-text');
  var retryButton = document.getElementById('retry');
  var onRetry = null;

  retryButton.addEventListener('click', function () {
    var retry = onRetry;
    onRetry = null;
    failure.hidden = true;
    progress.hidden = false;
    if (retry) retry();
  });

  return {
    status: function (text) {
      if (window.flagrunnerReadyAt === undefined) statusLine.textContent = text;
    },
    progress: function (done, total) {
      var percent = total > 0 ? Math.min(100, Math.floor((100 * done) / total)) : 0;
      progressFill.style.width = percent + '%';
      progress.setAttribute('aria-valuenow', String(percent));
    },
    // Says what went wrong and offers RETRY, which calls `retry` (a reload when there is none).
    fail: function (title, detail, retry) {
      loading.hidden = false;
      progress.hidden = true;
      statusLine.textContent = title;
      failureText.textContent = detail;
      failure.hidden = false;
      onRetry = retry || function () { location.reload(); };
    },
    ready: function () {
      window.flagrunnerReadyAt = performance.now();
      loading.hidden = true;
      if (Module.flagrunnerCacheSite) Module.flagrunnerCacheSite();
    },
  };
})();

// The page's query becomes the program's arguments: "?autoplay&scene=Demo" runs
// "flagrunner --autoplay --scene=Demo".
function argumentsFromQuery(search) {
  var args = [];
  new URLSearchParams(search).forEach(function (value, key) {
    if (!/^[a-z][a-z0-9-]*$/.test(key)) return;
    args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  });
  return args;
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: argumentsFromQuery(location.search),
  print: function (text) {
    console.log(text);
    if (text.indexOf('flagrunner: ready') === 0) flagrunnerPage.ready();
  },
  // SDL and the runtime write notes here; the game's own errors reach console.error.
  printErr: function (text) { console.warn(text); },
  setStatus: function () {},  // the page draws its own progress (loader.js)
  onAbort: function (what) {
    flagrunnerPage.fail('The game stopped.', String(what));
  },
};

window.addEventListener('error', function (e) {
  flagrunnerPage.fail('The game stopped.', e.message);
});

// No long-press menu, no selection, no pinch or double-tap zoom, no scrolling by touch.
document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
document.addEventListener('selectstart', function (e) { e.preventDefault(); });
document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
