#pragma once
// Settings: the play scene's game controller. It owns the state of a game in progress (round,
// fuel, lives, score, high score, the switches that gate play), the position tables each round
// is laid out from, and the sequences that start, restart and advance rounds.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/tilemap.h"

namespace engine {
class Prefs;
}

namespace flagrunner {

using engine::Vec3;

struct FlagKind;

class Settings : public engine::Component {
  public:
    static inline engine::Ref<Settings> control;

    // The stored high score: its preference key, and the score it starts from.
    static constexpr const char* kHighScoreKey = "HighScores";
    static constexpr int kDefaultHighScore = 2000;
    // The largest score the game shows (eight digits); a stored high score outside 0 to this
    // counts as absent, as a damaged file's would.
    static constexpr int kMaxHighScore = 99'999'999;
    static std::optional<int> storedHighScore(const engine::Prefs* prefs);

    // Tuning: a full tank, the fuel from which the gauge turns red and the low-fuel cue
    // sounds, where each car and the camera start.
    static constexpr float kFullTank = 240;
    static constexpr float kLowFuel = 48;
    static constexpr Vec3 kPlayerStart{0, -22, 0};
    static constexpr float kCameraDepth = -10;
    static constexpr Vec3 kCameraStart{kPlayerStart.x, kPlayerStart.y, kCameraDepth};

    // Game state, in the order the game declares it.
    int Round = 1;
    float Fuel = kFullTank;
    int Lives = 3;
    int Scores = 0;
    int preScores = 0;
    int HighScores = 0;
    bool startLevelCompleted = false;
    int totalFlags = 0;
    bool IsFromGame = false;
    bool isGameStart = false;
    bool isRedCarMove = false;
    bool isBonusTime = false;

    // Templates, by resource path.
    std::string Bang = "Prefabs/Bang";
    std::string Car = "Prefabs/Car";
    std::string RedCar = "Prefabs/RedCar";
    std::string RedCarBonus = "Prefabs/RedCarBonus";

    // Radar markers.
    std::array<engine::Ref<engine::GameObject>, 8> map;  // map1 .. map8
    engine::Ref<engine::GameObject> mapS, mapL, mapCar;
    std::array<engine::Ref<engine::GameObject>, 5> mapRedCar;       // mapRedCar1 .. mapRedCar5
    std::vector<engine::Ref<engine::GameObject>> otherFlagMarkers;  // kinds with no field above
    // Where the radar marker of a kind's flag `number` (1-based) is kept.
    engine::Ref<engine::GameObject>& flagMarker(const FlagKind& kind, int number);
    // Spare-car icons; the first six are used.
    std::vector<engine::Ref<engine::GameObject>> CarLivesImages;

    std::vector<Vec3> CarsPosition;
    std::vector<Vec3> RockPosition1, RockPosition2, RockPosition3, RockPosition4;
    std::vector<Vec3> CurrentRocksPosition;

    void awake() override;
    void start() override;
    void update() override;

    void startGame();
    void updateLivesImages();
    void exit();

    // Crashes, restarts and game over.
    void die(engine::GameObject* obj);
    void dieBonus(engine::GameObject* obj);
    engine::Routine reset();
    engine::Routine resetBonus();
    engine::Routine gameOver();

    // Scoring and the fuel counts.
    void checkScores();
    void saveScores();
    engine::Routine countBonus();
    engine::Routine countBonusLevelCompleted();

    // Level construction.
    void setRock();
    void setFlags();

    // The round text for a round number: "ROUND  9", "ROUND 10".
    static std::string roundText(int round);
    static bool isChallengingStage(int round) { return round % 4 == 0; }
    // The maze of a round, "Levels/Level-p1" … "Levels/Level-g4".
    static std::string levelPath(int round);
    static int rockCount(int round);
    // The rock cells a kind of round draws from, as authored: kind 1 to 4 (a round's number
    // modulo 4, with 4 for the challenging stages).
    static const std::vector<Vec3>& authoredRockTable(int kind);
    // Where the cars start: the player's car first, then the red cars'.
    static const std::vector<Vec3>& carStarts();
    // The kind of round (1 to 4) whose maze `path` is, or 0 for no maze of the game's.
    static int roundKindOfLevel(const std::string& path);
    static int redCarCount(int round);

    engine::Tilemap* wallTilemap() const { return tilemap.get(); }
    const std::vector<Vec3>& flagCandidates() const { return AllPositionsList; }

    // Called by the banner when it has finished: the challenging stage begins.
    void beginChallengingStage();

  private:
    void createLevel();
    void instantiateCars();
    void cleanObjects();
    void cleanFlags();
    void resetMaps();
    void layOutRound();
    std::vector<Vec3>& rockTableFor(int round);
    void seedFromClock();
    void beginRound();
    void playRoundMusic();
    void writeRoundText();
    void clearPressFlags();
    // One step of counting the fuel left (`units`, as read when the count began) into the score,
    // to the fuel bonus's sound; `step` counts from 0. The seconds to wait before the next step,
    // or none once the count is over and the scores saved.
    std::optional<float> fuelCountStep(int step, int units);
    void beginRoundClear();
    bool handOverClearedRound();

    // True from a crash until its restart has laid the cars out again (or handed the round to
    // the round clear). A round cleared in the frames just before the crash waits for it.
    bool crashPending_ = false;

    std::array<std::vector<Vec3>, 4> authoredRockTables_;

    engine::BoundsInt Bounds;
    std::vector<const engine::Tile*> TileArray;
    engine::Ref<engine::Tilemap> tilemap;
    std::vector<Vec3> AllPositionsList;
};

}  // namespace flagrunner
