// Watching a game of the leaderboard (page.js, "?watch=ID"): the runtime waits for its replay,
// which is written where the program's --replay looks for it. A replay that cannot be fetched
// says why and offers to try again; an address that names no game offers to play instead.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var watch = Module['flagrunnerWatch'];
  if (!watch) return;
  addRunDependency('flagrunner-watch');
  if (!watch.path) {
    flagrunnerPage.fail('No such replay.', 'The address names no game of the leaderboard.',
                        function() { location.href = flagrunnerPlayAddress; }, 'PLAY');
    return;
  }
  function wait(replay) {
    replay.then(function(bytes) {
      FS.mkdirTree('/watch');
      FS.writeFile(watch.path, new Uint8Array(bytes));
      removeRunDependency('flagrunner-watch');
    }, function(error) {
      flagrunnerPage.fail('Could not fetch the replay.', error.message, function() {
        wait(watch.fetchReplay());
      });
    });
  }
  wait(watch.replay);
});
