// Saved data in the browser: SDL keeps the app's preference folder under /libsdl, which is
// mounted on IndexedDB. It is loaded before main() runs, so the first read of the high score sees
// what an earlier visit stored, and written back after every save (the app calls sync()).
// Syncs never overlap: a save made while one is running queues exactly one more.

var flagrunnerStorageRoot = '/libsdl';

Module['flagrunnerStorage'] = {
  requested: 0,  // saves the app has reported
  completed: 0,  // of those, how many are known to be in IndexedDB
  failures: 0,
  running: false,
  queued: false,
  loaded: false,

  // True when every reported save has reached IndexedDB.
  idle: function() {
    return this.loaded && !this.running && !this.queued && this.completed === this.requested;
  },

  sync: function() {
    this.requested++;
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
    FS.syncfs(false, function(err) {
      self.running = false;
      if (err) {
        self.failures++;
        console.warn('flagrunner: could not write saved data to IndexedDB: ' + err);
      } else {
        self.completed = Math.max(self.completed, covers);
      }
      if (self.queued) self.start();
    });
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var storage = Module['flagrunnerStorage'];
  FS.mkdir(flagrunnerStorageRoot);
  FS.mount(IDBFS, {}, flagrunnerStorageRoot);
  addRunDependency('flagrunner-storage');
  FS.syncfs(true, function(err) {
    // Without IndexedDB (a private window, say) the game still runs; scores last one visit.
    if (err) console.warn('flagrunner: no saved data loaded from IndexedDB: ' + err);
    storage.loaded = true;
    removeRunDependency('flagrunner-storage');
  });
});
