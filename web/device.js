'use strict';
// The page and the device: how many pixels the canvas gets, the screen's safe area handed to the
// game, full screen on request, and the service worker that keeps the site for offline play.

(function () {
  // At most two canvas pixels per CSS px and about two million in all, whatever the device's
  // scale: the browser scales the picture to the screen, and a phone at scale 3 draws as one at 2
  // (each pixel past that costs frame time and shows little on a phone). SDL sizes the canvas from
  // devicePixelRatio, so the page caps what it reads there; the device's own ratio stays at
  // flagrunnerDeviceScale().
  var MAX_CANVAS_SCALE = 2;
  var MAX_CANVAS_PIXELS = 2.1e6;
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (own && own.get && own.configurable) {
    var deviceScale = function () { return own.get.call(window) || 1; };
    window.flagrunnerDeviceScale = deviceScale;
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () {
        var area = Math.max(1, window.innerWidth * window.innerHeight);
        return Math.min(deviceScale(), MAX_CANVAS_SCALE, Math.sqrt(MAX_CANVAS_PIXELS / area));
      },
    });
  } else {
    window.flagrunnerDeviceScale = function () { return window.devicePixelRatio || 1; };
  }

  // The notch, rounded corners and home indicator, in CSS px, for the game to keep its controls
  // and HUD clear of. Sent at start and whenever the window changes.
  var safeArea = document.getElementById('safe-area');
  var sentInsets = '';
  function sendSafeArea() {
    var set = Module._flagrunner_set_safe_area;
    if (typeof set !== 'function' || !safeArea) return;
    var style = getComputedStyle(safeArea);
    var insets = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft]
        .map(function (v) { return parseFloat(v) || 0; });
    var key = insets.join(',');
    if (key === sentInsets) return;
    sentInsets = key;
    set(insets[0], insets[1], insets[2], insets[3]);
  }
  window.addEventListener('resize', sendSafeArea);
  window.addEventListener('orientationchange', sendSafeArea);
  Module.onRuntimeInitialized = sendSafeArea;

  // Full screen must be asked for from a user gesture. The game asks while it handles a tap, a
  // frame after the browser's event; Chromium still counts that tap, others want the request
  // inside an event handler, so an unlucky request is made again on the next release.
  var fullscreenWanted = false;
  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function enterFullscreen() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    fullscreenWanted = false;
    if (!request || fullscreenElement()) return;
    var activated = !navigator.userActivation || navigator.userActivation.isActive;
    if (!activated) {
      fullscreenWanted = true;
      return;
    }
    try {
      var asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () { fullscreenWanted = true; });
    } catch (e) {
      fullscreenWanted = true;
    }
  }
  ['pointerup', 'touchend', 'click', 'keyup'].forEach(function (type) {
    document.addEventListener(type, function () { if (fullscreenWanted) enterFullscreen(); }, true);
  });
  function leaveFullscreen() {
    fullscreenWanted = false;
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (!exit || !fullscreenElement()) return;
    var asked = exit.call(document);
    if (asked && asked.catch) asked.catch(function () {});
  }
  document.addEventListener('fullscreenchange', sendSafeArea);
  // The game's START and its FULLSCREEN switch: true asks for full screen, false leaves it.
  Module.flagrunnerRequestFullscreen = function (on) {
    if (on === false) leaveFullscreen();
    else enterFullscreen();
  };

  // The site is cached once the game runs, so the first visit's downloads come first.
  Module.flagrunnerCacheSite = function () {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('flagrunner: the site is not kept for offline play: ' + e);
    });
  };
})();
