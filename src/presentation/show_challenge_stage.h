#pragma once
// showChallengeStage: the banner before a challenging stage. It types out the stage's title,
// number, rock and red car counts and rule, waits, and then starts the stage.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

namespace flagrunner {

class showChallengeStage : public engine::Component {
  public:
    engine::Text* text00 = nullptr;
    engine::Text* text0 = nullptr;
    engine::GameObject* image1 = nullptr;
    engine::Text* text1 = nullptr;
    engine::GameObject* image2 = nullptr;
    engine::Text* text2 = nullptr;
    engine::Text* text3 = nullptr;
    engine::Text* text4 = nullptr;

    void showMessage();
    void cleanMessage();

  private:
    engine::Routine typeMessage();

    const std::string string00 = "CHALLENGING STAGE";
    const std::string string0 = "No.";
    const std::string string1 = "= ";
    const std::string string2 = "= ";
    const std::string string3 = "RED CARS DON'T MOVE";
    const std::string string4 = "UNTIL FUEL RUNS OUT.";
    int RockNumber = 0;
    int RedCarNumber = 0;
};

}  // namespace flagrunner
