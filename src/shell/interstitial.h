#pragma once
// The full-screen ad that game over offers covers the app (and holds its time) until the
// player closes it. While it is up the keyboard leaves the menu alone; a game that plays itself
// closes it the way the player does, with the ad's close control; a replay closes it where the
// recorded player did.

namespace engine {
class World;
}

namespace flagrunner {

bool interstitialShowing(engine::World& world);
// Closes the ad if one is showing (as its close control does).
void closeInterstitial(engine::World& world);

}  // namespace flagrunner
