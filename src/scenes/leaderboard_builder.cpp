#include "scenes/leaderboard_builder.h"

#include "daily/daily_run.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/last_game.h"
#include "leaderboard/local_scores.h"
#include "leaderboard/online_scores.h"
#include "leaderboard/record_celebration.h"
#include "leaderboard/record_rank.h"
#include "leaderboard/score_server.h"
#include "leaderboard/top_scores_view.h"
#include "replay/game_tape.h"
#include "scenes/ui_builder.h"

namespace flagrunner {

namespace {
using ui::Place;

constexpr float kTableTop = -445;  // below the high score line
constexpr float kRowStep = 46;
constexpr float kColumnX = 235;  // the left edge of the right-hand column
constexpr float kRowFont = 40;
constexpr float kLetterSpacing = 150;
constexpr float kArrowSize = 106;  // thumb-sized on a phone, also on its side
constexpr float kConfettiSize = 28;
// Room for the title, the place taken and the score over the letters and their arrows.
constexpr float kEntryHeight = 700;

TopScoresView& buildTable(engine::World& w, engine::GameObject* canvas) {
    // On a panel of its own: the title's maze moves behind it.
    engine::GameObject& table =
        ui::panel(w, "TopScores", canvas,
                  Place{{0.5f, 1}, {0.5f, 1}, {0, kTableTop}, {920, 60 + kRowStep * 5 + 14}},
                  ui::kPanel)
            .gameObject();
    auto& view = table.addComponent<TopScoresView>();
    view.heading =
        &ui::text(w, "TopScoresTitle", &table, Place{{0.5f, 1}, {0.5f, 1}, {0, -14}, {600, 44}},
                  TopScoresView::kLocalTitle, kRowFont, ui::kCyan);
    constexpr int kPerColumn = TopScoresView::kRows / 2;
    for (int i = 0; i < TopScoresView::kRows; ++i) {
        const float x = i < kPerColumn ? -kColumnX - 150 : kColumnX - 150;
        const float y = -30 - kRowStep * static_cast<float>(1 + i % kPerColumn);
        view.rows.push_back(&ui::text(w, "TopScoresRow" + std::to_string(i + 1), &table,
                                      Place{{0.5f, 1}, {0, 0.5f}, {x, y}, {420, kRowFont}}, "",
                                      kRowFont, ui::kWhite, -1));
    }
    return view;
}

// The finished game, as the title takes it over: its score, and where it goes.
struct FinishedGame {
    LastGame game;
    bool local = false;  // enters the device's top ten
    bool world = false;  // goes to the world leaderboard
    RecordRank rank;     // the place it takes
};

// The tape of the game that ended, once the tape has seen the game over (a frame after the title
// is built, long before three initials are in).
void queueForTheWorld(engine::World& w, const std::string& initials, const LastGame& game) {
    replay::GameTape* tapes = replay::GameTape::of(w);
    std::optional<replay::TapedGame> tape = tapes ? tapes->takeFinished() : std::nullopt;
    OnlineScores* online = OnlineScores::control.get();
    if (!online) return;
    if (!tape || tape->ending.score != game.score) {
        w.log().error("online scores: no replay of the game that scored ", game.score);
        return;
    }
    online->queue(initials, game.score, tape->replay);
}

// The place the score took under the panel's title, confetti and the fanfare.
void addCelebration(engine::World& w, engine::GameObject& panel, const RecordRank& rank) {
    auto& party = panel.addComponent<RecordCelebration>();
    for (engine::Image*& piece : party.confetti) {
        piece = &ui::image(w, "Confetti", &panel,
                           Place{{0.5f, 1}, {0.5f, 0.5f}, {}, {kConfettiSize, kConfettiSize}},
                           "Sprites/Sparkle_1");
        piece->raycastTarget = false;
    }
    engine::Text& badge =
        ui::text(w, "InitialsRank", &panel, Place{{0.5f, 1}, {0.5f, 0.5f}, {0, -94}, {640, 52}},
                 rankText(rank), 48, ui::kYellow);
    badge.effect = engine::TextEffect::Outline;
    badge.effectColor = {0.05f, 0.04f, 0.1f, 1};
    badge.effectDistance = 2;
    party.badge = &badge;
    engine::GameObject& music = w.createObject("RecordFanfare", &panel);
    auto& fanfare = music.addComponent<engine::AudioSource>();
    if (auto* audio = w.service<engine::AudioSystem>())
        fanfare.clip = audio->clip("Sounds/highScore");
    party.fanfare = &fanfare;
}

void buildEntry(engine::World& w, engine::GameObject* canvas, const FinishedGame& finished,
                TopScoresView& view) {
    const LastGame& game = finished.game;
    engine::GameObject& panel =
        ui::panel(w, InitialsEntry::kObjectName, canvas,
                  Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {600, kEntryHeight}}, ui::kPanel)
            .gameObject();
    auto& entry = panel.addComponent<InitialsEntry>();
    entry.cursorColor = ui::kYellow;
    entry.letterColor = ui::kWhite;
    // Narrow enough that on a phone held upright the arrows stay a thumb's size.
    // Its letters whole screen pixels may make it a little taller than its line: the badge's
    // place under it leaves room.
    ui::text(w, "InitialsTitle", &panel, Place{{0.5f, 1}, {0.5f, 1}, {0, -26}, {580, 36}},
             "ENTER YOUR INITIALS", 36, ui::kYellow);
    ui::text(w, "InitialsScore", &panel, Place{{0.5f, 1}, {0.5f, 1}, {0, -140}, {580, 44}},
             "SCORE " + std::to_string(game.score), 44, ui::kWhite);
    for (int i = 0; i < 3; ++i) {
        const float x = kLetterSpacing * static_cast<float>(i - 1);
        engine::Button& up =
            ui::button(w, "InitialUp" + std::to_string(i + 1), &panel,
                       Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 120}, {kArrowSize, kArrowSize}},
                       "UI/PadUp", true);
        entry.letters[i] =
            &ui::text(w, "Initial" + std::to_string(i + 1), &panel,
                      Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {120, 96}}, "A", 96, ui::kWhite);
        engine::Button& down =
            ui::button(w, "InitialDown" + std::to_string(i + 1), &panel,
                       Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {x, -120}, {kArrowSize, kArrowSize}},
                       "UI/PadDown", true);
        // A tap on a letter's arrow puts the cursor there first.
        up.onClick.add([&entry, i] {
            entry.move(i - entry.cursor());
            entry.turn(-1);
        });
        down.onClick.add([&entry, i] {
            entry.move(i - entry.cursor());
            entry.turn(1);
        });
    }
    engine::Button& okButton = ui::slicedButton(
        w, "InitialsOk", &panel, Place{{0.5f, 0}, {0.5f, 0}, {0, 36}, {300, kArrowSize}}, 2);
    ui::text(w, "InitialsOkLabel", &okButton.gameObject(),
             Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {280, 48}}, "OK", 48, ui::kWhite);
    okButton.onClick.add([&entry] {
        entry.move(2 - entry.cursor());
        entry.take();
    });
    entry.move(0);  // shows the letters
    addCelebration(w, panel, finished.rank);
    entry.onDone = [&w, &view, finished](const std::string& initials) {
        if (finished.world) queueForTheWorld(w, initials, finished.game);
        engine::Prefs* prefs = w.prefs();
        if (!prefs || !finished.local) return;
        LocalScores table = LocalScores::load(*prefs);
        table.insert({initials, finished.game.score});
        if (!table.save(*prefs) && prefs->firstFailure("top ten"))
            w.log().error("could not store the top ten: ", prefs->lastError());
        view.showLocal(table.entries());
    };
}

// The game that just ended, if it is the player's and enters a table: the device's top ten, or
// the world's top hundred when online scores are on (any score but zero while the world's list
// is not known, offline).
std::optional<FinishedGame> finishedGame(engine::World& w, const LocalScores& table) {
    const std::optional<LastGame> game = takeLastGame(w);
    const ScoreServer* server = w.service<ScoreServer>();
    if (!game || !(game->playersOwn || (server && server->autopilotSubmits))) return std::nullopt;
    const OnlineScores* online = OnlineScores::control.get();
    const bool sending = online && online->enabled() && game->score > 0;
    // A daily run goes to its day's board (every counted one, whatever it scored); a practice
    // run to no board.
    const DailyRun* daily = DailyRun::of(w);
    const std::optional<DailyAttempt> attempt =
        daily && daily->ending() ? daily->attempt() : std::nullopt;
    const bool world =
        attempt ? sending && !attempt->practice
                : sending && (!online->worldList() || online->worldList()->qualifies(game->score));
    // The place shown: the device's, else the world list's (a day's board ranks on its own).
    const WorldScores* list =
        !attempt && online && online->worldList() ? &*online->worldList() : nullptr;
    FinishedGame out{*game, table.qualifies(game->score), world,
                     recordRank(table, list, game->score)};
    if (!out.local && !out.world) return std::nullopt;
    return out;
}

}  // namespace

void buildLeaderboard(engine::World& w, engine::GameObject* canvas) {
    TopScoresView& view = buildTable(w, canvas);
    const LocalScores table = w.prefs() ? LocalScores::load(*w.prefs()) : LocalScores{};
    view.showLocal(table.entries());
    if (OnlineScores* online = OnlineScores::control.get()) online->refreshWorld();
    if (const std::optional<FinishedGame> finished = finishedGame(w, table))
        buildEntry(w, canvas, *finished, view);
}

}  // namespace flagrunner
