#pragma once
// The title screen's leaderboard: the top ten table, and the initials entry that opens over it
// when the game just played enters the table.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace flagrunner {

void buildLeaderboard(engine::World& w, engine::GameObject* canvas);

}  // namespace flagrunner
