#pragma once
// The moments of a game, marked on screen as they happen: the round-start card, the LUCKY! and
// SPECIAL x2 call-outs, the fuel tally, the READY card between cars and the first pass of the
// stored high score. Each watches the game controller's state and changes nothing in it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace flagrunner {

class Card;

// "ROUND n" as each normal round begins (a challenging stage has its banner), with the
// round-start sound when no other effect is playing.
class RoundCard : public engine::Component {
  public:
    static constexpr float kSeconds = 1.6f;
    Card* card = nullptr;
    engine::Text* text = nullptr;
    void update() override;

  private:
    int shownRound_ = 0;
};

// LUCKY! and SPECIAL x2 when the car takes the lucky and the special flag.
class FlagCallouts : public engine::Component {
  public:
    static constexpr float kSeconds = 1.4f;
    Card* lucky = nullptr;
    Card* special = nullptr;
    void update() override;

  private:
    int round_ = 0;
    bool hadLucky_ = false, hadSpecial_ = false;
};

// While the fuel is counted into the score: the fuel left and the points it has paid so far.
class FuelTally : public engine::Component {
  public:
    Card* card = nullptr;
    engine::Text* title = nullptr;
    engine::Text* fuel = nullptr;
    engine::Text* points = nullptr;
    engine::GameObject* roundClearPanel = nullptr;  // shown at round clear, not for the lucky flag
    void update() override;

  private:
    bool counting_ = false;
    int scoreAtStart_ = 0;
};

// Between a crash and the next car: READY and the cars left.
class ReadyCard : public engine::Component {
  public:
    static constexpr float kAfterCrash = 0.9f;  // seconds: the explosion has its moment first
    Card* card = nullptr;
    engine::Text* carsLeft = nullptr;
    void update() override;

  private:
    float sinceCrash_ = -1;  // negative: no crash waiting for its next car
    bool hadCar_ = false;
};

// The first time in a game the score passes the high score it started with: the high-score
// sound once and the HI-SCORE label flashing.
class HighScoreMoment : public engine::Component {
  public:
    static constexpr float kFlashSeconds = 2.0f;
    static constexpr float kBlinkSeconds = 0.12f;
    engine::Text* label = nullptr;
    void update() override;
    bool fired() const { return fired_; }

  private:
    int record_ = -1;
    bool fired_ = false;
    float flashLeft_ = 0;
    engine::Color labelColour_;
};

}  // namespace flagrunner
