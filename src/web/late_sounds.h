#pragma once
// The sounds the browser build fetches after the title is up (the page names them in
// Module.flagrunnerLateSounds): each is awaited from the start, so that a scene built before it
// comes plays on unheard, and is heard once the page has written its file and said so
// (flagrunner_sound_arrived). Browser build only.

namespace engine {
class World;
}

namespace flagrunner::web {

// Marks every sound the page will fetch later as awaited by the world's audio system.
void expectLateSounds(engine::World& world);

}  // namespace flagrunner::web
