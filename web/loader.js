'use strict';
// Downloads the game's three files (script, WebAssembly, packed assets) at once — index.html's
// preload links have already started them — and counts every byte of all three into one
// progress bar. A download that fails or stalls names the file and what went wrong and offers
// RETRY, which fetches again only what is missing. With all three in hand the runtime starts
// from memory: nothing is downloaded twice.

(function () {
  var STALL_MS = 30000;  // no byte for this long: the download counts as failed
  var files = window.flagrunnerGameFiles;  // {js, wasm, data}: {name, url, size}, from the build
  var kinds = Object.keys(files);
  var received = {};  // bytes so far, per kind
  var done = {};      // finished downloads, per kind
  var failed = {};    // why a download failed, per kind
  var running = 0;

  function showProgress() {
    var got = 0, total = 0;
    kinds.forEach(function (k) {
      got += received[k] || 0;
      total += files[k].size;
    });
    flagrunnerPage.progress(got, total);
    flagrunnerPage.status('Loading… ' + Math.round(got / 1048576 * 10) / 10 + ' of ' +
                          Math.round(total / 1048576 * 10) / 10 + ' MB');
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

  showProgress();
  kinds.forEach(download);
})();
