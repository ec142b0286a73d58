/*
 * Runs a game from its first layout to the moment a round is cleared. start() fills the position
 * tables and calls startGame(), which builds the round, settles the high score and ends in
 * beginRound(). That either opens play at once or shows the challenging-stage banner and leaves
 * the opening to it. From then on update() burns fuel while isGameStart is set and turns
 * startLevelCompleted into a single round clear, held back while a crash is pending.
 */
#include "flow/settings.h"

#include "controls/ui.h"
#include "engine/core/prefs.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "presentation/show_challenge_stage.h"
#include "presentation/sound_manager.h"
#include "shell/ad_control.h"

namespace flagrunner {

namespace {
constexpr float kFuelPerSecond = 2.4f;
constexpr float kLowFuelHigh =
    Settings::kLowFuel;               // the low-fuel cue plays while the fuel ends a frame
constexpr float kLowFuelLow = 47.9f;  // strictly inside (47.9, 48)
constexpr int kLifeIcons = 6;

}  // namespace

void Settings::awake() {
    engine::claimSingleton(control, *this);
}

void Settings::start() {
    // The advertising banner stays hidden during play.
    if (AdControl* ads = AdControl::control.get(); ads && ads->bannerView) ads->bannerView->hide();
    // The tables have to be filled before startGame(): setRock draws from the rock tables and
    // setFlags keeps flags away from CarsPosition.
    CarsPosition = carStarts();
    RockPosition1 = authoredRockTable(1);
    RockPosition2 = authoredRockTable(2);
    RockPosition3 = authoredRockTable(3);
    RockPosition4 = authoredRockTable(4);
    // Full copies kept aside, because setRock removes entries from the RockPosition tables and
    // refills them from here.
    authoredRockTables_ = {RockPosition1, RockPosition2, RockPosition3, RockPosition4};
    startGame();
}

// The order matters: mazeFault floods the maze from the first entry.
const std::vector<Vec3>& Settings::carStarts() {
    static const std::vector<Vec3> starts = {{0, -22, 0},  {0, -24, 0}, {2, -24, 0},
                                             {-2, -24, 0}, {4, -24, 0}, {-4, -24, 0}};
    return starts;
}

const std::vector<Vec3>& Settings::authoredRockTable(int kind) {
    static const std::array<std::vector<Vec3>, 4> tables = {{
        {{{4, 14, 0},    {10, 19, 0}, {12, 24, 0},  {0, 26, 0},   {-7, 21, 0},
          {-11, 10, 0},  {13, 10, 0}, {4, 7, 0},    {-6, 4, 0},   {15, -19, 0},
          {2, -2, 0},    {10, 1, 0},  {16, -7, 0},  {7, -9, 0},   {-6, -7, 0},
          {-14, -13, 0}, {3, -14, 0}, {-5, -15, 0}, {10, -22, 0}, {-6, -22, 0}}},
        {{{1, 12, 0},    {6, 17, 0}, {12, 25, 0},  {-1, 28, 0},  {-6, 27, 0},
          {-12, 12, 0},  {16, 9, 0}, {0, 5, 0},    {-14, 2, 0},  {12, -12, 0},
          {-4, -1, 0},   {9, 4, 0},  {-15, -8, 0}, {5, -2, 0},   {-7, -5, 0},
          {-11, -13, 0}, {1, -9, 0}, {-3, -16, 0}, {15, -22, 0}, {-10, -23, 0}}},
        {{{-4, 15, 0},   {2, 17, 0},  {13, 26, 0},  {-8, 25, 0},  {-11, 28, 0},
          {-15, 16, 0},  {13, 13, 0}, {2, 1, 0},    {-8, 7, 0},   {7, -17, 0},
          {-3, 0, 0},    {7, 3, 0},   {-12, -2, 0}, {10, -2, 0},  {-2, -13, 0},
          {-10, -15, 0}, {8, -10, 0}, {5, -25, 0},  {12, -22, 0}, {-11, -22, 0}}},
        {{{-3, 10, 0},   {3, 12, 0},  {8, 24, 0},   {-8, 16, 0},  {3, 24, 0},
          {-6, 28, 0},   {14, 13, 0}, {-10, 2, 0},  {-12, 11, 0}, {9, -13, 0},
          {1, -5, 0},    {11, 3, 0},  {-11, -6, 0}, {-6, -9, 0},  {-7, -20, 0},
          {-15, -22, 0}, {0, -10, 0}, {12, -27, 0}, {14, -14, 0}, {-15, -20, 0}}},
    }};
    // Wraps any number into 0 to 3: kind 1 gives 0, kind 4 gives 3 and kind 0 gives 3. The added 4
    // is needed because % keeps the sign of a negative left side.
    return tables[static_cast<std::size_t>(((kind - 1) % 4 + 4) % 4)];
}

std::optional<int> Settings::storedHighScore(const engine::Prefs* prefs) {
    const std::optional<int> stored = prefs ? prefs->getInt(kHighScoreKey) : std::nullopt;
    // No preferences, no entry and a score out of range all come back as nullopt, so callers need
    // only one fallback.
    if (!stored || *stored < 0 || *stored > kMaxHighScore) return std::nullopt;
    return stored;
}

void Settings::startGame() {
    // The order is fixed: setFlags reads the tilemap that createLevel finds and the rock positions
    // that setRock records.
    createLevel();
    setRock();
    instantiateCars();
    setFlags();

    if (engine::Prefs* prefs = world().prefs()) {
        if (storedHighScore(prefs).value_or(0) == 0)
            prefs->setInt(kHighScoreKey, kDefaultHighScore);
        // Read back after the default may have been written; the fallback still covers a store
        // that gives no usable value. A stored 0 counts as unset and is replaced by 2000 above.
        HighScores = storedHighScore(prefs).value_or(kDefaultHighScore);
    } else {
        HighScores = kDefaultHighScore;
    }
    updateLivesImages();
    writeRoundText();
    beginRound();
}

void Settings::beginRound() {
    // Rounds 4, 8, 12 and so on are challenging stages. On that path isGameStart is not set here,
    // since the stage begins only after the banner.
    if (!isChallengingStage(Round)) {
        SoundManager::play("mainMusic");
        isGameStart = true;
        return;
    }
    // The banner routine starts the stage when it has finished.
    if (UI* ui = UI::control.get(); ui && ui->MsgChalleng) {
        ui->MsgChalleng->setActive(true);
        if (auto* banner = ui->MsgChalleng->getComponent<showChallengeStage>())
            banner->showMessage();
    }
    SoundManager::play("challengingStageStart");
}

void Settings::update() {
    if (Fuel > 0 && isGameStart) {
        // At 2.4 a second, a full tank of 240 lasts 100 seconds of play.
        Fuel += time().deltaTime * -kFuelPerSecond;
        // The window is 0.1 wide, about 42 ms of burning, so the cue marks the moment the fuel
        // passes 48 and does not repeat for the rest of the tank.
        if (Fuel > kLowFuelLow && Fuel < kLowFuelHigh) SoundManager::play("emptyFuel");
    }
    // The last flag's count reports the clear one frame after the pickup; a crash in that frame
    // has the restart hand the round over once its pause is done, so it is cleared only once.
    if (startLevelCompleted && !crashPending_) beginRoundClear();
}

void Settings::beginRoundClear() {
    SoundManager::stop(isChallengingStage(Round) ? "challengingStageMainMusic" : "mainMusic");
    SoundManager::play("roundClear");
    // Lowered here so that the next update() does not start a second count.
    startLevelCompleted = false;
    // The round-clear panel shows while the fuel is counted; the count hides it again.
    if (UI* ui = UI::control.get(); ui && ui->MsgWin) ui->MsgWin->setActive(true);
    startRoutine(countBonusLevelCompleted());
}

void Settings::updateLivesImages() {
    // Never more than the icons in the list, which may hold fewer than six.
    const int n = std::min<int>(kLifeIcons, static_cast<int>(CarLivesImages.size()));
    for (int i = 0; i < n; ++i)
        if (CarLivesImages[i]) CarLivesImages[i]->setActive(true);
    // The car being driven has no icon, so Lives - 1 stay on: with 3 lives icons 0 and 1 show,
    // with 1 life none. All are switched on first so that a gained life shows again.
    for (int i = n - 1; i >= 0; --i)
        if (i >= Lives - 1 && CarLivesImages[i]) CarLivesImages[i]->setActive(false);
}

void Settings::exit() {
    world().setTimeScale(1);
    if (AdControl* ads = AdControl::control.get(); ads && ads->bannerView) ads->bannerView->show();
    world().loadScene("Start");
}

std::string Settings::roundText(int round) {
    // Two spaces before a single digit keep "ROUND  9" as long as "ROUND 10".
    return (round <= 9 ? "ROUND  " : "ROUND ") + std::to_string(round);
}

void Settings::writeRoundText() {
    if (UI* ui = UI::control.get(); ui && ui->RoundText) ui->RoundText->text = roundText(Round);
}

void Settings::clearPressFlags() {
    if (UI* ui = UI::control.get()) ui->clearDirectionFlags();
}

}  // namespace flagrunner
