/*
 * Assembles the play scene's visual effects out of two halves: hidden widgets placed on the
 * canvas, and presenter components that hold pointers to them. Most presenters sit together on one
 * "Moments" object, while the screen shake goes on the camera and the flash on its own image. The
 * building code makes each widget, switches it off where it should start unseen, and hands it to
 * its presenter, which takes over from there. HUD labels and the camera are found by name, so they
 * have to exist first; one that is missing is skipped and the rest is still built.
 */
#include "scenes/moments_builder.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "presentation/car_fade_in.h"
#include "presentation/card.h"
#include "presentation/extra_car_callout.h"
#include "presentation/flag_callouts.h"
#include "presentation/flag_sparkle.h"
#include "presentation/fuel_tally.h"
#include "presentation/game_over_scores.h"
#include "presentation/high_score_moment.h"
#include "presentation/ready_card.h"
#include "presentation/round_card.h"
#include "presentation/scene_fade.h"
#include "presentation/screen_flash.h"
#include "presentation/screen_shake.h"
#include "presentation/sound_manager.h"
#include "presentation/stun_stars.h"
#include "scenes/ui_builder.h"
#include "shell/demo_label.h"

namespace flagrunner {

namespace {
using ui::Place;

constexpr engine::Color kFlash{1, 0.97f, 0.88f, 0.6f};
constexpr engine::Color kLuckyGreen{0.45f, 1, 0.5f, 1};
constexpr engine::Color kSpecialPink{1, 0.55f, 0.95f, 1};
constexpr engine::Color kExtraCarCyan{0.45f, 0.95f, 1, 1};
constexpr int kStarFrames = 4;
// A call-out's outline: thin and dark, about two of the maze's art pixels on any screen.
constexpr engine::Color kOutline{0.05f, 0.04f, 0.1f, 1};
constexpr float kOutlineUnits = 2;

// Used for texts that lie straight on the maze with no panel behind them, where plain letters
// would be lost against the walls. The distance is in canvas units, so it scales with the canvas.
void outline(engine::Text& t) {
    t.effect = engine::TextEffect::Outline;
    t.effectColor = kOutline;
    t.effectCanvasDistance = kOutlineUnits;
}
constexpr float kGameOverHeight = 320;

// Fills its parent.
void stretch(engine::GameObject& o) {
    // The object must already have a RectTransform, as the images passed here do. With the anchors
    // on opposite corners, sizeDelta is the difference from the parent's size, so zero makes it
    // follow the parent at any size.
    auto* rect = o.getComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->sizeDelta = {0, 0};
}

// Makes an empty panel that starts hidden and returns its Card, to which the caller then adds
// lines. It takes no raycasts, so a card that pops up during play does not swallow taps meant for
// the controls beneath it.
Card& cardPanel(engine::World& w, engine::GameObject* parent, const std::string& name,
                engine::Vec2 at, engine::Vec2 size) {
    engine::Image& panel =
        ui::panel(w, name, parent, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, at, size}, ui::kPanel);
    panel.raycastTarget = false;
    Card& card = panel.gameObject().addComponent<Card>();
    panel.gameObject().setActive(false);
    return card;
}

// Puts a text on the card with y counted upwards from the card's middle, and a box as tall as its
// font. The fuel tally is 210 high, so it reaches 105 each way: its title at 56 with size 40 ends
// at 76, and its points at -56 with size 44 end at -78, both inside.
engine::Text& line(engine::World& w, Card& card, const std::string& name, float y, float size,
                   engine::Color colour, const std::string& content = "") {
    return ui::text(w, name, &card.gameObject(),
                    Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {600, size}}, content, size, colour);
}

// Unlike cardPanel, this puts the Card on the text itself, so showing or hiding the card switches
// the words with no panel around them.
Card& callout(engine::World& w, engine::GameObject* parent, const std::string& name,
              const std::string& content, float y, engine::Color colour) {
    engine::Text& t = ui::text(
        w, name, parent, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {900, 96}}, content, 88, colour);
    outline(t);
    Card& card = t.gameObject().addComponent<Card>();
    t.gameObject().setActive(false);
    return card;
}

}  // namespace

void buildMoments(engine::World& w, engine::GameObject* overlay,
                  engine::GameObject* roundClearPanel) {
    engine::GameObject& moments = w.createObject("Moments");

    if (engine::GameObject* camera = w.find("Main Camera")) camera->addComponent<ScreenShake>();
    // Made before the cards below, so that they draw over the flash and stay readable. The empty
    // Place does not matter, as stretch sets the anchors and size.
    engine::Image& flash = ui::image(w, "CrashFlash", overlay, Place{}, "", kFlash);
    flash.raycastTarget = false;
    stretch(flash.gameObject());
    flash.gameObject().addComponent<ScreenFlash>();
    flash.gameObject().setActive(false);
    moments.addComponent<CarFadeIn>();

    auto& stars = moments.addComponent<StunStars>();
    // The order of the pushes is the order of the frames, Stars_1 to Stars_4.
    for (int k = 1; k <= kStarFrames; ++k)
        stars.frames.push_back(ui::sprite(w, "Sprites/Stars_" + std::to_string(k)));
    stars.flash = ui::sprite(w, "Sprites/RedCar_flash");

    auto& sparkle = moments.addComponent<FlagSparkle>();
    sparkle.bright = ui::sprite(w, "Sprites/Sparkle_1");
    sparkle.dim = ui::sprite(w, "Sprites/Sparkle_2");
    if (engine::GameObject* score = w.find("Score"))
        sparkle.score = score->getComponent<engine::Text>();

    auto& round = moments.addComponent<RoundCard>();
    round.card = &cardPanel(w, overlay, "RoundCard", {0, 300}, {560, 130});
    round.text = &line(w, *round.card, "RoundCardText", 0, 72, ui::kYellow);

    auto& flags = moments.addComponent<FlagCallouts>();
    // Below the car, under where the fuel tally shows (the lucky flag may be a round's last)
    // and clear of the round's card above it.
    flags.lucky = &callout(w, overlay, "LuckyCallout", "LUCKY!", -330, kLuckyGreen);
    // Call-out boxes are 96 high and their centres 100 apart, at -230, -330 and -430, which leaves
    // 4 units between neighbours. All three can therefore show at once without overlapping. Keep
    // that spacing if one is moved or its font grows.
    flags.special = &callout(w, overlay, "SpecialCallout", "SPECIAL x2", -430, kSpecialPink);
    moments.addComponent<ExtraCarCallout>().card =
        &callout(w, overlay, "ExtraCarCallout", ExtraCarCallout::kText, -230, kExtraCarCyan);

    auto& tally = moments.addComponent<FuelTally>();
    tally.card = &cardPanel(w, overlay, "FuelTally", {0, -110}, {600, 210});
    tally.title = &line(w, *tally.card, "FuelTallyTitle", 56, 40, ui::kCyan);
    tally.fuel = &line(w, *tally.card, "FuelTallyFuel", 0, 44, ui::kWhite);
    tally.points = &line(w, *tally.card, "FuelTallyPoints", -56, 44, ui::kYellow);
    tally.roundClearPanel = roundClearPanel;

    auto& ready = moments.addComponent<ReadyCard>();
    ready.card = &cardPanel(w, overlay, "ReadyCard", {0, 60}, {560, 210});
    // This line's words never change here, so no pointer to it is kept; the count of cars below it
    // is handed to the presenter to fill in.
    line(w, *ready.card, "ReadyText", 34, 80, ui::kYellow, "READY");
    ready.carsLeft = &line(w, *ready.card, "ReadyCarsLeft", -50, 40, ui::kWhite);

    engine::Text& demo =
        ui::text(w, "DemoLabel", overlay, Place{{0.5f, 1}, {0.5f, 1}, {0, -36}, {900, 56}},
                 DemoLabel::kDemoText, 48, ui::kYellow);
    outline(demo);
    demo.gameObject().setActive(false);
    moments.addComponent<DemoLabel>().label = &demo;

    auto& high = moments.addComponent<HighScoreMoment>();
    if (engine::GameObject* label = w.find("HighScoreLabel"))
        high.label = label->getComponent<engine::Text>();
}

// The panel must have a RectTransform, and so must each of its children, since neither is checked.
// Its width is kept and its height becomes 320, so it reaches 160 each way from the middle; the
// lower row, at -84 with height 44, ends at -106.
void addGameOverScores(engine::World& w, engine::GameObject& panel) {
    auto* rect = panel.getComponent<engine::RectTransform>();
    rect->setSize({rect->size().x, kGameOverHeight});
    // Runs before the score rows are made: they become children of the same panel, and the loop
    // would move them up onto the title.
    for (engine::GameObject* title : panel.children())  // the panel's own line, GAME OVER
        title->getComponent<engine::RectTransform>()->anchoredPosition = {0, 70};
    auto& scores = panel.addComponent<GameOverScores>();
    auto row = [&](const char* name, float y, engine::Color colour) {
        return &ui::text(w, name, &panel, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {700, 44}}, "",
                         44, colour);
    };
    scores.score = row("GameOverScore", -20, ui::kWhite);
    scores.highScore = row("GameOverHighScore", -84, ui::kCyan);
}

// Walks the tree from the root down and adds a listener to each button and toggle it meets.
// Objects created afterwards get no sound, so call it once the tree is complete. A second call on
// the same tree would add a second listener and play the sound twice.
void addClickSounds(engine::GameObject& root) {
    if (auto* button = root.getComponent<engine::Button>())
        button->onClick.add([] { SoundManager::play("serviceSwitch"); });
    if (auto* toggle = root.getComponent<engine::Toggle>())
        toggle->onClick.add([] { SoundManager::play("serviceSwitch"); });
    for (engine::GameObject* child : root.children()) addClickSounds(*child);
}

// Starts fully opaque, so the scene is hidden until SceneFade lightens it. Taking no raycasts lets
// clicks reach the interface underneath during the fade.
void buildSceneFade(engine::World& w, engine::GameObject* canvas) {
    engine::Image& fade = ui::image(w, "SceneFade", canvas, Place{}, "", {0, 0, 0, 1});
    fade.raycastTarget = false;
    stretch(fade.gameObject());
    fade.gameObject().addComponent<SceneFade>();
}

}  // namespace flagrunner
