#pragma once
// The full-screen ad that game over offers covers the app (and holds its time) until the
// player closes it. While it is up the keyboard leaves the menu alone; a game that plays itself
// closes it the way the player does, with the ad's close control; a replay closes it where the
// recorded player did.

namespace engine {
class Input;
class World;
}  // namespace engine

namespace flagrunner {

bool interstitialShowing(engine::World& world);
// Closes the ad if one is showing (as its close control does).
void closeInterstitial(engine::World& world);
// While the ad is up it takes the keys: Escape or the pad's east button close it. True while
// it was up this frame, so the caller leaves this frame's keys alone.
bool closeInterstitialByKey(engine::World& world, const engine::Input& input);

}  // namespace flagrunner
