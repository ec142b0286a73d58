'use strict';
// Hidden means paused and silent. When the page is hidden, left or loses focus, the game opens
// its menu (pausing play) and the sound stops at once, without waiting for a frame: a hidden page
// gets none. The sound comes back only when the player is back and the game runs again (the menu
// closed), or, where nothing was paused (the title), at the player's first touch, click or key.

(function () {
  var away = false;           // silenced by leaving, not yet given back
  var waitForUnpause = false;  // the game paused on leaving: the sound waits for it to run again
  var touchedSinceBack = false;
  var focused = true;

  function audioContext() {
    var sdl = Module.SDL2;
    return sdl && sdl.audioContext;
  }

  function gamePaused() {
    return typeof Module._flagrunner_is_paused === 'function' && !!Module._flagrunner_is_paused();
  }

  function present() {
    return document.visibilityState === 'visible' && focused;
  }

  function resumeAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume();
  }

  function leave() {
    var context = audioContext();
    if (context && context.state === 'running') context.suspend();
    if (typeof Module._flagrunner_pause === 'function') Module._flagrunner_pause();
    if (away) return;
    away = true;
    waitForUnpause = gamePaused();
    touchedSinceBack = false;
    requestAnimationFrame(watchForReturn);
  }

  // Runs with the frames, so it sleeps with them while the page is hidden.
  function watchForReturn() {
    if (!away) return;
    var back = present() && (waitForUnpause ? !gamePaused() : touchedSinceBack);
    if (!back) {
      requestAnimationFrame(watchForReturn);
      return;
    }
    away = false;
    resumeAudio();
  }

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leave();
  });
  window.addEventListener('pagehide', leave);
  window.addEventListener('blur', function () {
    focused = false;
    leave();
  });
  window.addEventListener('focus', function () { focused = true; });

  // Browsers start sound only from a user gesture. A tap's touchend, a click or a key counts;
  // SDL's own hook listens to touchstart, which some browsers do not count.
  function gesture() {
    if (away) touchedSinceBack = true;
    else resumeAudio();
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, gesture, true);
  });
})();
