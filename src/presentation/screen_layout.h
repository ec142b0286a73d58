#pragma once
// ScreenLayout: lays the play scene out for the screen it is on (GameLayout) and again whenever
// the screen's shape, its safe area or the control size changes, so that turning a phone or
// resizing a window switches layouts at once. The scene hands it the widgets it places.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "presentation/game_layout.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace flagrunner {

class ScreenLayout : public engine::Component {
  public:
    engine::Camera* camera = nullptr;
    engine::GameObject* hudPanel = nullptr;  // the HUD's pieces are its children
    engine::Text* highScoreLabel = nullptr;
    engine::Text* highScore = nullptr;
    engine::Text* scoreLabel = nullptr;
    engine::Text* score = nullptr;
    engine::Text* round = nullptr;
    engine::GameObject* fuelGauge = nullptr;
    engine::Text* fuelLabel = nullptr;
    std::vector<engine::GameObject*> lives;
    engine::GameObject* radar = nullptr;
    engine::GameObject* controls = nullptr;   // the layer the stick and the pad sit in
    engine::GameObject* stickZone = nullptr;  // in that layer
    engine::GameObject* smoke = nullptr;
    engine::GameObject* gear = nullptr;
    // Lies over the maze view; its pieces, made for a view of kOverlaySize, scale to the view.
    engine::GameObject* mazeOverlay = nullptr;
    static constexpr engine::Vec2 kOverlaySize{1500, 1080};
    // Panels centred over the maze view and scaled to fit it.
    std::vector<engine::GameObject*> panels;
    engine::GameObject* menu = nullptr;  // centred in the layout's panel area

    void start() override;
    void update() override;

    // The layout in force (after the first frame).
    const GameLayout& current() const { return layout_; }
    // Lays out now, whether or not anything changed.
    void apply();

  private:
    LayoutInput measure() const;
    void placeHud();
    void placeControls();
    void placePanels();

    GameLayout layout_;
    LayoutInput last_;
    bool laidOut_ = false;
};

// Puts a widget's rectangle at `rect`, given in the same space as its parent's `parentRect`
// (canvas units), by anchoring it to the parent's lower-left corner.
void placeAt(engine::RectTransform& widget, const engine::RectF& rect,
             const engine::RectF& parentRect);

}  // namespace flagrunner
