// Saved data in the browser: SDL keeps the app's preference folder under /libsdl, which is
// mounted on IndexedDB. It is loaded before main() runs, so the first read of the high score sees
// what an earlier visit stored, and written back after every save (the app calls sync()).
// Syncs never overlap: a save made while one is running queues exactly one more.
//
// Storage may be missing (no IndexedDB), refuse (a private window, a blocked site) or run out of
// room. The game starts and plays all the same: the files stay in memory for the visit, one
// warning says why, and every later save tries again, so the first one that works stores all.

var flagrunnerStorageRoot = '/libsdl';
var FLAGRUNNER_STORAGE_WAIT_MS = 5000;  // IndexedDB that never answers does not hold the start

Module['flagrunnerStorage'] = {
  requested: 0,  // saves the app has reported
  completed: 0,  // of those, how many are known to be in IndexedDB
  failures: 0,
  running: false,
  queued: false,
  loaded: false,     // the load has finished, well or not
  available: false,  // IndexedDB is there to write to
  warned: false,     // one warning per spell of failures

  // True when every reported save has reached IndexedDB.
  idle: function() {
    return this.loaded && !this.running && !this.queued && this.completed === this.requested;
  },

  warnOnce: function(what, err) {
    if (this.warned) return;
    this.warned = true;
    console.warn('flagrunner: ' + what + ' (the high score is kept until the page closes): ' + err);
  },

  sync: function() {
    this.requested++;
    if (!this.available) {
      this.failures++;
      return;
    }
    if (this.running) {
      this.queued = true;
      return;
    }
    this.start();
  },

  start: function() {
    var self = this;
    var covers = this.requested;  // a sync covers every save made before it began
    this.running = true;
    this.queued = false;
    flagrunnerSyncOnce(false, function(err) {
      self.running = false;
      if (err) {
        self.failures++;
        self.warnOnce('could not write saved data to IndexedDB', err);
      } else {
        self.completed = Math.max(self.completed, covers);
        self.warned = false;
      }
      if (self.queued) self.start();
    });
  },
};

function flagrunnerHasIndexedDB() {
  try {
    return typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (e) {
    return false;  // some browsers throw on access where storage is blocked
  }
}

// FS.syncfs with one answer, always: an error thrown on the way, or no answer in time, counts as
// a failure, and an answer that comes after that is ignored.
function flagrunnerSyncOnce(populate, callback) {
  var answered = false;
  var timer = setTimeout(function() { answer('IndexedDB did not answer'); }, FLAGRUNNER_STORAGE_WAIT_MS);
  function answer(err) {
    if (answered) return;
    answered = true;
    clearTimeout(timer);
    callback(err || null);
  }
  try {
    FS.syncfs(populate, answer);
  } catch (e) {
    answer(e);
  }
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var storage = Module['flagrunnerStorage'];
  FS.mkdir(flagrunnerStorageRoot);
  if (!flagrunnerHasIndexedDB()) {
    storage.loaded = true;
    storage.warnOnce('no IndexedDB in this browser', 'saved data is not kept');
    return;
  }
  // IDBFS reports an error thrown inside its own IndexedDB callbacks to nobody; catch it here so
  // that the sync that met it still answers.
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function(src, dst, callback) {
    try {
      reconcile(src, dst, callback);
    } catch (e) {
      callback(e);
    }
  };
  FS.mount(IDBFS, {}, flagrunnerStorageRoot);
  storage.available = true;
  addRunDependency('flagrunner-storage');
  flagrunnerSyncOnce(true, function(err) {
    if (err) storage.warnOnce('no saved data loaded from IndexedDB', err);
    storage.loaded = true;
    removeRunDependency('flagrunner-storage');
  });
});
