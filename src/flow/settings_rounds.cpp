// Crashes, restarts, game over, scoring and the two fuel counts.
#include <algorithm>
#include <optional>

#include "controls/ui.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"
#include "leaderboard/last_game.h"
#include "presentation/sound_manager.h"
#include "shell/ad_control.h"

namespace flagrunner {

namespace {
// Real seconds a routine waits after a crash before it tidies up, shared by reset(), resetBonus()
// and gameOver().
constexpr float kCrashPause = 3.0f;
constexpr float kLayoutPause = 0.01f;
constexpr float kGameOverPanelPause = 2.0f;
constexpr float kGameOverAdPause = 1.0f;
constexpr float kCountStep = 0.002f;
constexpr float kCountTail = 0.5f;
constexpr float kRoundClearLead = 1.0f;
constexpr float kRoundClearTail = 2.0f;
constexpr int kPointsPerFuelUnit = 10;
constexpr int kExtraLifeEvery = 20000;
// An extra life needs a score that was more than 17000 into one 20000 block and is now less than
// 3000 into another. Going from 19990 to 20000 qualifies; a single jump from 16900 to 20100 does
// not.
constexpr int kExtraLifeWindowStart = 17000;
constexpr int kExtraLifeWindowEnd = 3000;
// Highest count that still earns a life, so an award can raise Lives to 6 but no further.
constexpr int kMaxLivesForAward = 5;

}  // namespace

// --- Crashes -------------------------------------------------------------------------------

void Settings::die(engine::GameObject* obj) {
    // Costs a life and starts the routine that follows. Clearing isGameStart comes first, and both
    // positions are read before the objects are destroyed. Without obj the bang appears at the
    // car, and without either at the origin.
    engine::GameObject* car = world().find("Car");
    isGameStart = false;
    const Vec3 at = obj ? obj->position() : (car ? car->position() : Vec3{});
    world().destroy(obj);
    world().destroy(car);
    world().instantiate(Bang, at);
    --Lives;
    // Stays set through the crash pause, until reset() has the new cars ready or
    // handOverClearedRound() passes the round on.
    crashPending_ = true;
    // Lives is already lowered here: a crash with 2 left restarts the round, one with 1 left ends
    // the game.
    startRoutine(Lives >= 1 ? reset() : gameOver());
}

// Unlike die(), takes no life and puts the bang at the car first, with obj as the fallback;
// resetBonus() then moves on to the next round instead of repeating this one.
void Settings::dieBonus(engine::GameObject* obj) {
    engine::GameObject* car = world().find("Car");
    isGameStart = false;
    const Vec3 at = car ? car->position() : (obj ? obj->position() : Vec3{});
    world().destroy(obj);
    world().destroy(car);
    world().instantiate(Bang, at);
    crashPending_ = true;
    startRoutine(resetBonus());
}

// Restarts the same round. The flags still out are left alone, since only cleanObjects() runs, so
// the player keeps the progress made before the crash.
engine::Routine Settings::reset() {
    co_await engine::WaitForSeconds{kCrashPause};
    updateLivesImages();
    cleanObjects();
    if (handOverClearedRound()) co_return;
    co_await engine::WaitForSeconds{kLayoutPause};
    instantiateCars();
    Fuel = kFullTank;
    clearPressFlags();
    playRoundMusic();
    crashPending_ = false;
    // Last on purpose: play resumes only once the cars, the fuel and the cleared key presses are
    // in place.
    isGameStart = true;
}

engine::Routine Settings::resetBonus() {
    co_await engine::WaitForSeconds{kCrashPause};
    // Must be asked before cleanFlags(), after which the count would say nothing about what the
    // player collected. This path leaves Round alone, because the round clear raises it.
    if (flagsLeft(world()) == 0) {
        cleanObjects();
        handOverClearedRound();
        co_return;
    }
    // Raised before the layout, the round text and the music, which would otherwise be done for
    // the round just lost.
    ++Round;
    cleanObjects();
    cleanFlags();
    co_await engine::WaitForSeconds{kLayoutPause};
    layOutRound();
    co_await engine::WaitForSeconds{kLayoutPause};
    Fuel = kFullTank;
    clearPressFlags();
    writeRoundText();
    resetMaps();
    playRoundMusic();
    crashPending_ = false;
    isGameStart = true;
}

// True tells the caller to stop, as the round clear takes over from here; false means flags remain
// and the caller carries on with its own restart.
bool Settings::handOverClearedRound() {
    // A car that took the last flag just before (or in the same step as) its crash cleared the
    // round: the crash pause is over, and the round clear advances it, once. The car destroyed
    // in the pickup's own frame never got to report it, so it is raised here in any case.
    if (flagsLeft(world()) != 0) return false;
    crashPending_ = false;
    startLevelCompleted = true;
    return true;
}

engine::Routine Settings::gameOver() {
    co_await engine::WaitForSeconds{kCrashPause};
    if (flagsLeft(world()) == 0) {
        // The last flag was taken just before the last crash: the round was cleared, and its
        // fuel is counted and the round advanced as on any other life. No next round is laid
        // out: the game is over. The clear is taken here, so the frame step never starts it.
        startLevelCompleted = false;
        isBonusTime = true;
        if (UI* ui = UI::control.get(); ui && ui->MsgWin) ui->MsgWin->setActive(true);
        const int units = static_cast<int>(Fuel);
        for (int step = 0; const std::optional<float> wait = fuelCountStep(step, units); ++step)
            co_await engine::WaitForSeconds{*wait};
        isBonusTime = false;
        ++Round;
        if (UI* ui = UI::control.get(); ui && ui->MsgWin) ui->MsgWin->setActive(false);
    }
    if (UI* ui = UI::control.get(); ui && ui->MsgGameOver) ui->MsgGameOver->setActive(true);
    SoundManager::play("gameOver");
    co_await engine::WaitForSeconds{kGameOverPanelPause};
    // An interstitial that opens here pauses the game until it is closed (the wait below holds).
    if (AdControl* ads = AdControl::control.get()) ads->showGoogleAd();
    co_await engine::WaitForSeconds{kGameOverAdPause};
    if (AdControl* ads = AdControl::control.get(); ads && ads->bannerView) ads->bannerView->show();
    const engine::Prefs* prefs = world().prefs();
    leaveLastGame(world(), {Scores, Round, prefs && !prefs->throwaway});
    world().loadScene("Start");
}

void Settings::cleanObjects() {
    for (const char* tag : {"Car", "RedCar", "Bang", "Fart"})
        for (engine::GameObject* o : world().findAllWithTag(tag)) world().destroy(o);
}

void Settings::cleanFlags() {
    for (const FlagKind& kind : kFlagKinds)
        for (engine::GameObject* o : world().findAllWithTag(kind.tag)) world().destroy(o);
}

void Settings::resetMaps() {
    auto show = [](engine::Ref<engine::GameObject>& marker) {
        if (marker) marker->setActive(true);
    };
    for (auto& m : map) show(m);
    show(mapS);
    show(mapL);
    for (auto& m : otherFlagMarkers) show(m);
    show(mapCar);
    for (auto& m : mapRedCar) show(m);
}

// Kinds are told apart by address, so pass the constants themselves, not copies. Normal flags
// count from 1: number 1 is map's element 0. Each call for another kind appends a new marker slot,
// so ask once per flag.
engine::Ref<engine::GameObject>& Settings::flagMarker(const FlagKind& kind, int number) {
    if (&kind == &kNormalFlag) return map.at(static_cast<std::size_t>(number - 1));
    if (&kind == &kSpecialFlag) return mapS;
    if (&kind == &kLuckyFlag) return mapL;
    return otherFlagMarkers.emplace_back();
}

void Settings::playRoundMusic() {
    SoundManager::play(isChallengingStage(Round) ? "challengingStageMainMusic" : "mainMusic");
}

void Settings::beginChallengingStage() {
    SoundManager::play("challengingStageMainMusic");
    isGameStart = true;
}

// --- Scoring -------------------------------------------------------------------------------

void Settings::checkScores() {
    if (Scores >= HighScores) HighScores = Scores;
    // Compares the score at the last check with the score now, both as a remainder of the 20000
    // block.
    const bool startedInWindow = preScores % kExtraLifeEvery > kExtraLifeWindowStart;
    const bool endedInWindow = Scores % kExtraLifeEvery < kExtraLifeWindowEnd;
    const bool crossed = Scores / kExtraLifeEvery != preScores / kExtraLifeEvery;
    if (startedInWindow && endedInWindow && crossed && Lives <= kMaxLivesForAward) {
        SoundManager::play("extendSound");
        ++Lives;
        updateLivesImages();
    }
    // Moves the baseline on even without an award, so a mark already passed cannot be counted
    // again.
    preScores = Scores;
}

void Settings::saveScores() {
    if (engine::Prefs* prefs = world().prefs()) {
        if (!prefs->setInt(kHighScoreKey, HighScores) && prefs->firstFailure("high score"))
            world().log().error("could not store the high score: ", prefs->lastError());
    }
}

std::optional<float> Settings::fuelCountStep(int step, int units) {
    if (units == 0) {
        saveScores();
        return std::nullopt;
    }
    // Each unit and one more (as a count from `units` down to 0 goes), a short wait apart, then
    // a pause with the sound still on.
    const int counts = std::max(units + 1, 0);
    if (step == 0) SoundManager::play("fuelBonus");
    if (step < counts) {
        Scores += kPointsPerFuelUnit;
        checkScores();
        Fuel -= 1;
        return kCountStep;
    }
    if (step == counts) return kCountTail;
    SoundManager::stop("fuelBonus");
    saveScores();
    return std::nullopt;
}

engine::Routine Settings::countBonus() {
    isBonusTime = true;
    const float originalFuelValue = Fuel;
    isGameStart = false;
    const int units = static_cast<int>(Fuel);
    for (int step = 0; const std::optional<float> wait = fuelCountStep(step, units); ++step)
        co_await engine::WaitForSeconds{*wait};
    isBonusTime = false;
    Fuel = originalFuelValue;
    isGameStart = true;
}

engine::Routine Settings::countBonusLevelCompleted() {
    isBonusTime = true;
    isGameStart = false;
    co_await engine::WaitForSeconds{kRoundClearLead};
    const int units = static_cast<int>(Fuel);
    for (int step = 0; const std::optional<float> wait = fuelCountStep(step, units); ++step)
        co_await engine::WaitForSeconds{*wait};
    isBonusTime = false;
    co_await engine::WaitForSeconds{kRoundClearTail};
    ++Round;
    if (UI* ui = UI::control.get(); ui && ui->MsgWin) ui->MsgWin->setActive(false);
    cleanObjects();
    co_await engine::WaitForSeconds{kLayoutPause};
    layOutRound();
    co_await engine::WaitForSeconds{kLayoutPause};
    Fuel = kFullTank;
    clearPressFlags();
    writeRoundText();
    resetMaps();
    beginRound();
}

}  // namespace flagrunner
