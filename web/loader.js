'use strict';
// Downloads the game's three files (script, WebAssembly, packed assets) at once — index.html's
// preload links have already started them — and counts the bytes of all three into one progress
// bar as they travel (compressed, as the server sends them). A download that fails or stalls
// names the file and what went wrong and offers RETRY, which fetches again only what is missing.
// With all three in hand the runtime starts from memory: nothing is downloaded twice.
//
// The sounds the title does not need come after it is up (flagrunnerLateFiles, one file per
// group, in order): each is written into the game's file system and the game told, which plays
// it from then on. A group that fails is asked for again later; the game plays on without it.

(function () {
  var STALL_MS = 30000;  // no byte for this long: the download counts as failed
  // {js, wasm, data}: {name, url, size, sent: {br, gzip}}, from the build
  var files = window.flagrunnerGameFiles;
  var kinds = Object.keys(files);
  var received = {};  // bytes so far, per kind (as decoded)
  var travels = {};   // bytes the server sends for each kind, once its answer says how
  var done = {};      // finished downloads, per kind
  var failed = {};    // why a download failed, per kind
  var running = 0;

  // What the server sends of a file: the answer's own length when it is compressed, the file's
  // size when not; until the answer comes, the brotli size (what the game's servers send).
  function travelling(kind) {
    return travels[kind] || files[kind].sent.br;
  }

  function noteTravel(kind, response) {
    var coding = (response.headers.get('Content-Encoding') || '').trim().toLowerCase();
    var length = Number(response.headers.get('Content-Length'));
    var file = files[kind];
    if (!coding || coding === 'identity') travels[kind] = file.size;
    else travels[kind] = length > 0 ? length : file.sent[coding] || file.size;
  }

  var megabytes = function (bytes) { return (Math.round(bytes / 1048576 * 10) / 10).toFixed(1); };

  function showProgress() {
    var got = 0, total = 0;
    kinds.forEach(function (k) {
      got += (received[k] || 0) / files[k].size * travelling(k);
      total += travelling(k);
    });
    flagrunnerPage.progress(got, total);
    flagrunnerPage.status('Loading… ' + megabytes(got) + ' of ' + megabytes(total) + ' MB');
  }

  function describe(error) {
    if (error && error.name === 'AbortError') return 'no data for ' + STALL_MS / 1000 + ' s';
    if (error instanceof TypeError) return 'network error';
    return String(error && error.message ? error.message : error);
  }

  function readAll(kind, response, stillGoing) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (buffer) {
        received[kind] = buffer.byteLength;
        return new Uint8Array(buffer);
      });
    }
    var reader = response.body.getReader();
    var parts = [];
    function next() {
      return reader.read().then(function (chunk) {
        stillGoing();
        if (chunk.done) return;
        parts.push(chunk.value);
        received[kind] += chunk.value.byteLength;
        showProgress();
        return next();
      });
    }
    return next().then(function () {
      var bytes = new Uint8Array(received[kind]);
      var at = 0;
      parts.forEach(function (part) {
        bytes.set(part, at);
        at += part.byteLength;
      });
      return bytes;
    });
  }

  function download(kind) {
    var file = files[kind];
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var timer = 0;
    function stillGoing() {
      clearTimeout(timer);
      timer = setTimeout(function () { if (controller) controller.abort(); }, STALL_MS);
    }
    received[kind] = 0;
    delete failed[kind];
    running++;
    stillGoing();
    // Mode and credentials match the preload links, so the browser hands over their responses.
    fetch(file.url, { credentials: 'same-origin', signal: controller ? controller.signal : undefined })
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status + ' ' + response.statusText);
        noteTravel(kind, response);
        return readAll(kind, response, stillGoing);
      })
      .then(function (bytes) {
        if (bytes.byteLength !== file.size)
          throw new Error('got ' + bytes.byteLength + ' of ' + file.size + ' bytes');
        done[kind] = bytes;
      })
      .catch(function (error) {
        received[kind] = 0;
        failed[kind] = describe(error);
      })
      .then(function () {
        clearTimeout(timer);
        running--;
        showProgress();
        if (running === 0) settle();
      });
  }

  function settle() {
    var missing = kinds.filter(function (k) { return failed[k]; });
    if (missing.length) {
      var lines = missing.map(function (k) { return files[k].name + ': ' + failed[k]; });
      console.warn('flagrunner: download failed: ' + lines.join('; '));
      flagrunnerPage.fail('Could not download the game.', lines.join('\n'), function () {
        missing.forEach(download);
      });
      return;
    }
    start();
  }

  function start() {
    flagrunnerPage.status('Starting…');
    var byName = {};
    kinds.forEach(function (k) { byName[files[k].name] = files[k].url; });
    Module.locateFile = function (path) { return byName[path] || path; };
    // Awaited by the game from its start (src/web/late_sounds.cpp).
    Module.flagrunnerLateSounds = [];
    lateFiles.forEach(function (group) {
      group.sounds.forEach(function (sound) { Module.flagrunnerLateSounds.push(sound.path); });
    });
    Module.wasmBinary = done.wasm;
    Module.getPreloadedPackage = function () {
      var data = done.data.buffer;
      done.data = null;
      return data;
    };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([done.js], { type: 'text/javascript' }));
    script.onload = function () { URL.revokeObjectURL(script.src); };
    done.js = null;
    document.body.appendChild(script);
  }

  // --- The sounds that come after the title -------------------------------------------------

  var lateFiles = window.flagrunnerLateFiles || [];
  var RETRY_MS = [2000, 5000, 15000, 30000];  // then every 30 s, or at once when back online

  function deliver(group, buffer) {
    var at = 0;
    group.sounds.forEach(function (sound) {
      var bytes = new Uint8Array(buffer, at, sound.size);
      at += sound.size;
      Module.FS.writeFile(sound.file, bytes);
      if (!Module.ccall('flagrunner_sound_arrived', 'number', ['string'], [sound.path]))
        console.warn('flagrunner: ' + sound.path + ' came but could not be played');
    });
  }

  // Fetches each group in turn, then calls `settled` (once: when all have come, or at the first
  // failure, after which the rest are still asked for).
  Module.flagrunnerFetchLate = function (settled) {
    var next = 0, failures = 0, retryTimer = 0;
    function settle() {
      var call = settled;
      settled = null;
      if (call) call();
    }
    function retry(error) {
      console.warn('flagrunner: ' + lateFiles[next].url + ': ' + describe(error) +
                   '; the game plays on without it and asks again');
      settle();
      var wait = RETRY_MS[Math.min(failures++, RETRY_MS.length - 1)];
      var again = function () {
        window.removeEventListener('online', again);
        clearTimeout(retryTimer);
        step();
      };
      retryTimer = setTimeout(again, wait);
      window.addEventListener('online', again);
    }
    function step() {
      if (next >= lateFiles.length) {
        window.flagrunnerLateAt = performance.now();  // for scripts/web-bench.sh
        return settle();
      }
      var group = lateFiles[next];
      fetch(group.url, { credentials: 'same-origin' })
        .then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        })
        .then(function (buffer) {
          if (buffer.byteLength !== group.size)
            throw new Error('got ' + buffer.byteLength + ' of ' + group.size + ' bytes');
          deliver(group, buffer);
          next++;
          failures = 0;
          step();
        })
        .catch(retry);
    }
    step();
  };

  showProgress();
  kinds.forEach(download);
})();
