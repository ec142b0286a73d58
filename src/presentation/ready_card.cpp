/*
 * Times the gap between cars: a car in play resets the wait and hides the card, and its loss
 * beside a Bang object starts the count.
 */
#include "presentation/ready_card.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "player/move.h"
#include "presentation/card.h"

namespace flagrunner {

void ReadyCard::update() {
    const Settings* s = Settings::control.get();
    if (!s || !card) return;
    const bool car = Move::control.get() != nullptr;
    if (car) {
        sinceCrash_ = -1;
        if (card->showing()) card->hide();
        hadCar_ = true;
        return;
    }
    if (hadCar_ && world().findWithTag("Bang")) sinceCrash_ = 0;
    hadCar_ = false;
    if (sinceCrash_ < 0) return;
    sinceCrash_ += world().time().deltaTime;
    // The card comes up once 0.9 s have built up, provided a life remains and it isn't already
    // showing.
    if (sinceCrash_ < kAfterCrash || s->Lives < 1 || card->showing()) return;
    if (carsLeft)
        carsLeft->text = s->Lives == 1 ? "LAST CAR" : "CARS LEFT " + std::to_string(s->Lives);
    card->show();
}

}  // namespace flagrunner
