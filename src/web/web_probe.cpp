// A read-only view of the running game for the web page and its browser test: which scene is up,
// the round, score and high score, the car's cell and the press flags, where a named widget sits
// on the page, and the screen's layout with its touch targets. Besides, the page hands the game
// its safe-area insets here. Nothing else here changes the game. Browser build only.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "autopilot/maze_grid.h"
#include "controls/ui.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"
#include "player/move.h"
#include "presentation/layout_report.h"

namespace {

class Json {
  public:
    Json& key(const char* name) {
        comma();
        out_ += '"';
        out_ += name;
        out_ += "\":";
        fresh_ = true;
        return *this;
    }
    Json& value(const std::string& s) {
        out_ += '"';
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
        return done();
    }
    Json& value(double v) {
        if (!std::isfinite(v)) return null();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        out_ += buf;
        return done();
    }
    Json& value(bool b) {
        out_ += b ? "true" : "false";
        return done();
    }
    Json& null() {
        out_ += "null";
        return done();
    }
    Json& openList() {
        comma();
        out_ += '[';
        fresh_ = true;
        return *this;
    }
    Json& closeList() {
        out_ += ']';
        return done();
    }
    Json& item(double v) {
        comma();
        return value(v);
    }
    Json& item(const std::string& s) {
        comma();
        return value(s);
    }
    Json& open() {
        comma();
        out_ += '{';
        fresh_ = true;
        return *this;
    }
    Json& close() {
        out_ += '}';
        return done();
    }
    const std::string& text() const { return out_; }

  private:
    void comma() {
        if (!fresh_) out_ += ',';
        fresh_ = false;
    }
    Json& done() {
        fresh_ = false;
        return *this;
    }

    std::string out_;
    bool fresh_ = true;
};

engine::World* runningWorld() {
    engine::App* app = engine::App::browserApp();
    return app ? &app->world() : nullptr;
}

// The returned text lives until the next call; the page copies it at once.
const char* keep(const Json& json) {
    static std::string last;
    last = json.text();
    return last.c_str();
}

// [[x, y], ...] of every active object with one of the tags.
void writePositionsOf(Json& j, engine::World& world, const char* tag) {
    for (engine::GameObject* o : world.findAllWithTag(tag)) {
        if (!o->activeInHierarchy()) continue;
        const engine::Vec3 p = o->position();
        j.openList().item(static_cast<double>(p.x)).item(static_cast<double>(p.y)).closeList();
    }
}

void writePositions(Json& j, engine::World& world, const char* tag) {
    j.openList();
    writePositionsOf(j, world, tag);
    j.closeList();
}

void writeFlagPositions(Json& j, engine::World& world) {
    j.openList();
    for (const flagrunner::FlagKind& kind : flagrunner::kFlagKinds)
        writePositionsOf(j, world, kind.tag);
    j.closeList();
}

void writeGame(Json& j, engine::World& world) {
    using flagrunner::Move;
    using flagrunner::Settings;
    using flagrunner::UI;
    j.key("game");
    if (Settings* s = Settings::control.get()) {
        j.open();
        j.key("round").value(static_cast<double>(s->Round));
        j.key("score").value(static_cast<double>(s->Scores));
        j.key("highScore").value(static_cast<double>(s->HighScores));
        j.key("lives").value(static_cast<double>(s->Lives));
        j.key("fuel").value(static_cast<double>(s->Fuel));
        j.key("playing").value(s->isGameStart);
        j.close();
        j.key("flags");
        writeFlagPositions(j, world);
        j.key("redCars");
        writePositions(j, world, "RedCar");
        j.key("rocks");
        writePositions(j, world, "Rock");
    } else {
        j.null();
    }
    j.key("car");
    if (Move* m = Move::control.get()) {
        const engine::Vec3 p = m->gameObject().position();
        const engine::Vec2 to = m->destination();
        j.open().key("x").value(static_cast<double>(p.x)).key("y").value(static_cast<double>(p.y));
        j.key("toX").value(static_cast<double>(to.x)).key("toY").value(static_cast<double>(to.y));
        j.key("facing").value(m->faceTo).close();
    } else {
        j.null();
    }
    j.key("ui");
    if (UI* u = UI::control.get()) {
        j.open();
        j.key("up").value(u->isPressUp).key("down").value(u->isPressDown);
        j.key("left").value(u->isPressLeft).key("right").value(u->isPressRight);
        j.key("smoke").value(u->isPressFart).key("joystick").value(u->IsJoystick);
        j.key("menuOpen").value(u->isMenuOpen()).key("soundOn").value(u->IsSoundOn);
        j.close();
    } else {
        j.null();
    }
}

}  // namespace

extern "C" {

// {"scene": ..., "ticks": ..., "game": {...} | null, "car": {...} | null, "ui": {...} | null, ...}
EMSCRIPTEN_KEEPALIVE const char* flagrunner_probe() {
    Json j;
    j.open();
    engine::App* app = engine::App::browserApp();
    engine::World* world = runningWorld();
    j.key("running").value(world != nullptr);
    if (world) {
        j.key("scene").value(world->activeScene());
        const engine::App::TickStats& t = app->tickStats();
        j.key("ticks").value(static_cast<double>(t.ticks));
        j.key("presents").value(static_cast<double>(t.presents));
        j.key("tickTotalMs").value(t.totalMs).key("tickMaxMs").value(t.maxMs);
        j.key("storedHighScore");
        if (world->prefs() && world->prefs()->hasKey(flagrunner::Settings::kHighScoreKey))
            j.value(static_cast<double>(
                world->prefs()->getInt(flagrunner::Settings::kHighScoreKey, 0)));
        else
            j.null();
        j.key("highScoreText");
        engine::GameObject* hs = world->find("HighScore");
        engine::Text* text = hs ? hs->getComponent<engine::Text>() : nullptr;
        if (text)
            j.value(text->text);
        else
            j.null();
        writeGame(j, *world);
    }
    j.close();
    return keep(j);
}

// Where the named widget is drawn, in page pixels (CSS pixels, origin top-left):
// {"x", "y", "w", "h", "active"} and "text" for a text, or null when there is no such widget.
EMSCRIPTEN_KEEPALIVE const char* flagrunner_probe_widget(const char* name) {
    Json j;
    engine::World* world = runningWorld();
    engine::GameObject* object = world && name ? world->find(name) : nullptr;
    auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
    auto* screen = world ? world->service<engine::Screen>() : nullptr;
    if (!rect || !screen) {
        j.null();
        return keep(j);
    }
    const engine::RectF r = screen->windowLetterbox().rectToOutput(rect->worldRect());
    j.open();
    j.key("x").value(static_cast<double>(r.x)).key("y").value(static_cast<double>(r.y));
    j.key("w").value(static_cast<double>(r.w)).key("h").value(static_cast<double>(r.h));
    j.key("active").value(object->activeInHierarchy());
    if (const auto* text = object->getComponent<engine::Text>()) j.key("text").value(text->text);
    j.close();
    return keep(j);
}

// The round's maze: {"left", "bottom", "rows"}, rows bottom-first, '#' for a wall and '.' for a
// free cell; row r, column c is world cell (left + c, bottom + r). null outside a round.
EMSCRIPTEN_KEEPALIVE const char* flagrunner_probe_maze() {
    Json j;
    flagrunner::Settings* s = flagrunner::Settings::control.get();
    const engine::Tilemap* map = s ? s->wallTilemap() : nullptr;
    if (!map) {
        j.null();
        return keep(j);
    }
    flagrunner::autopilot::MazeGrid grid;
    grid.read(*map);
    const engine::Vec2 origin = grid.centreOf(0);
    const int left = static_cast<int>(std::lround(origin.x));
    const int bottom = static_cast<int>(std::lround(origin.y));
    j.open()
        .key("left")
        .value(static_cast<double>(left))
        .key("bottom")
        .value(static_cast<double>(bottom));
    j.key("rows").openList();
    for (int r = 0; r < grid.height(); ++r) {
        std::string row;
        for (int c = 0; c < grid.width(); ++c)
            row += grid.isWall(grid.cellAt(left + c, bottom + r)) ? '#' : '.';
        j.item(row);
    }
    j.closeList().close();
    return keep(j);
}

// The layout report, as `flagrunner --layout-report` writes it (layoutReportJson): the screen,
// maze view, radar and its markers, the ad banner, every touch target and every text in sight,
// in layout units and CSS px. null before the game runs.
EMSCRIPTEN_KEEPALIVE const char* flagrunner_probe_layout() {
    static std::string kept;
    engine::World* world = runningWorld();
    kept =
        world ? flagrunner::layoutReportJson(flagrunner::reportLayout(*world), world->activeScene())
              : "null";
    return kept.c_str();
}

// The page's safe-area insets (env(safe-area-inset-*)), in CSS pixels; the game keeps its
// controls and HUD inside them from the next frame on. Negative or non-finite values count as 0.
EMSCRIPTEN_KEEPALIVE void flagrunner_set_safe_area(double top, double right, double bottom,
                                                   double left) {
    auto clean = [](double v) { return std::isfinite(v) && v > 0 ? static_cast<float>(v) : 0.0f; };
    engine::App::setBrowserSafeArea(clean(top), clean(right), clean(bottom), clean(left));
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
