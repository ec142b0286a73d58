#pragma once
// Hands the frame's pointer events to the interface (the UiSystem service), if there is one.

namespace engine {

class World;
class Input;

void forwardPointerEvents(World& world, const Input& input);

}  // namespace engine
