#ifdef __EMSCRIPTEN__

#include "web/late_sounds.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace flagrunner::web {

namespace {

engine::AudioSystem* runningAudio() {
    engine::App* app = engine::App::browserApp();
    return app ? app->world().service<engine::AudioSystem>() : nullptr;
}

// Resource paths ("Sounds/mainMusic") joined by commas, as the page gives them.
std::string pageList() {
    const char* text =
        emscripten_run_script_string("(Module.flagrunnerLateSounds || []).join(',')");
    return text ? text : "";
}

}  // namespace

void expectLateSounds(engine::World& world) {
    auto* audio = world.service<engine::AudioSystem>();
    if (!audio) return;
    const std::string list = pageList();
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        if (end > at) audio->expectLater(list.substr(at, end - at));
        at = end + 1;
    }
}

}  // namespace flagrunner::web

extern "C" {

// The page has written an awaited sound's file: 1 when it is now heard where it plays, 0 when
// it could not be read (the game has logged why) or no game runs.
EMSCRIPTEN_KEEPALIVE int flagrunner_sound_arrived(const char* path) {
    engine::AudioSystem* audio = flagrunner::web::runningAudio();
    return audio && path && audio->arrived(path) ? 1 : 0;
}

// For the browser test: whether a sound is still awaited, and whether the named object's audio
// source is playing it on a mixer channel. {"waiting":bool,"playing":bool,"heard":bool}
EMSCRIPTEN_KEEPALIVE const char* flagrunner_probe_sound(const char* path, const char* object) {
    static std::string out;
    engine::AudioSystem* audio = flagrunner::web::runningAudio();
    bool waiting = false, playing = false, heard = false;
    if (audio && path && object) {
        waiting = audio->waitingFor(path);
        engine::GameObject* o = engine::App::browserApp()->world().find(object);
        const engine::AudioSource* source = o ? o->getComponent<engine::AudioSource>() : nullptr;
        const engine::AudioClip* clip = source ? source->playingClip() : nullptr;
        playing = clip && clip->path == path;
        heard = playing && clip->chunk && audio->channelPlaying(audio->channelOf(*source));
    }
    out = std::string("{\"waiting\":") + (waiting ? "true" : "false") +
          ",\"playing\":" + (playing ? "true" : "false") +
          ",\"heard\":" + (heard ? "true" : "false") + "}";
    return out.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
