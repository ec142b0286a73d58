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
    // Says what went wrong and offers RETRY, which calls `retry` (a reload when there is none);
    // `label` names the button when it does something else.
    fail: function (title, detail, retry, label) {
      loading.hidden = false;
      progress.hidden = true;
      statusLine.textContent = title;
      failureText.textContent = detail;
      failure.hidden = false;
      retryButton.textContent = label || 'RETRY';
      onRetry = retry || function () { location.reload(); };
    },
    // Over the game's last frame: what happened, and a button that goes on from there.
    offer: function (title, detail, label, action) {
      loading.classList.add('over-game');
      this.fail(title, detail, action, label);
      retryButton.focus();
    },
    ready: function () {
      window.flagrunnerReadyAt = performance.now();
      loading.hidden = true;
      // The site is kept for offline play once the sounds that come after the title are in the
      // browser's cache too, so that nothing is fetched twice.
      var cacheSite = function () { if (Module.flagrunnerCacheSite) Module.flagrunnerCacheSite(); };
      if (Module.flagrunnerFetchLate) Module.flagrunnerFetchLate(cacheSite);
      else cacheSite();
    },
  };
})();

// The page's query becomes the program's arguments: "?autoplay&scene=Demo" runs
// "flagrunner --autoplay --scene=Demo". "watch" is the page's own (flagrunnerWatch).
function argumentsFromQuery(search) {
  var args = [];
  new URLSearchParams(search).forEach(function (value, key) {
    if (!/^[a-z][a-z0-9-]*$/.test(key) || key === 'watch') return;
    args.push(value === '' ? '--' + key : '--' + key + '=' + value);
  });
  return args;
}

// "?watch=ID" plays back a game listed on the leaderboard: its replay is fetched from the server
// beside the site while the game downloads, written into the program's file system, and played
// with --replay. Null when not watching; `id` is null when the address names no listed game.
var flagrunnerWatch = (function (search) {
  var query = new URLSearchParams(search);
  if (!query.has('watch')) return null;
  var id = query.get('watch');
  if (!/^[0-9]{1,18}$/.test(id)) return { id: null, path: null };
  var watch = { id: id, path: '/watch/' + id + '.frreplay', game: null };
  watch.fetchReplay = function () {
    return fetch('api/scores/' + id + '/replay', { cache: 'no-store' }).then(function (answer) {
      if (answer.ok) return answer.arrayBuffer();
      return answer.text().then(function (body) {
        var reason = answer.status + ' ' + answer.statusText;
        try { reason = JSON.parse(body).error || reason; } catch (e) {}
        throw new Error(reason);
      });
    }, function () {
      throw new Error('the leaderboard\'s server could not be reached');
    });
  };
  watch.replay = watch.fetchReplay();
  watch.replay.catch(function () {});  // reported once the runtime asks for it
  // Who played it, for the closing words; the replay plays without it.
  fetch('api/scores/' + id, { cache: 'no-store' })
    .then(function (answer) { return answer.ok ? answer.json() : null; })
    .then(function (game) { watch.game = game; }, function () {});
  return watch;
})(location.search);

function flagrunnerWatchArguments(args) {
  return flagrunnerWatch && flagrunnerWatch.path ? args.concat('--replay=' + flagrunnerWatch.path)
                                                 : args;
}

var flagrunnerPlayAddress = './';  // the game, with nothing to play back

var Module = {
  canvas: document.getElementById('canvas'),
  flagrunnerWatch: flagrunnerWatch,  // read by watch.js, inside the runtime
  arguments: flagrunnerWatchArguments(argumentsFromQuery(location.search)),
  print: function (text) {
    console.log(text);
    if (text.indexOf('flagrunner: ready') === 0) flagrunnerPage.ready();
    if (text.indexOf('flagrunner: stopped') === 0 && flagrunnerWatch) flagrunnerWatchEnded();
  },
  // SDL and the runtime write notes here; the game's own errors reach console.error. A line of
  // the program's own before its first frame says why it did not start.
  printErr: function (text) {
    console.warn(text);
    if (window.flagrunnerReadyAt === undefined && text.indexOf('flagrunner: ') === 0) {
      if (flagrunnerWatch) {
        flagrunnerPage.fail('The replay could not be played.', text.slice(12), function () {
          location.href = flagrunnerPlayAddress;
        }, 'PLAY');
      } else {
        flagrunnerPage.fail('The game could not start.', text.slice(12));
      }
    }
  },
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

function flagrunnerWatchEnded() {
  var game = flagrunnerWatch.game;
  var detail = game ? game.initials + ' scored ' + game.score + ' in round ' + game.round + '.' : '';
  flagrunnerPage.offer('The replay has ended.', detail, 'PLAY', function () {
    location.href = flagrunnerPlayAddress;
  });
}
