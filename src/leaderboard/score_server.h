#pragma once
// ScoreServer: where the world leaderboard is and how this run may use it, as the command line
// and the environment set it. A world service; without it the game keeps to its own table.

#include <optional>
#include <string>

#include "leaderboard/score_transport.h"

namespace flagrunner {

struct ScoreServer {
    static constexpr const char* kEnvironment = "FLAGRUNNER_SERVER";

    // "http://host:port"; empty in the browser, which talks to the page's own origin.
    std::string baseUrl;
    // Set by the command line for this run only; unset: the player's menu choice.
    std::optional<bool> onlineOverride;
    // The autopilot's games are asked for initials and submitted like the player's (for tests of
    // the whole way from a game over to the leaderboard).
    bool autopilotSubmits = false;
    // Who the autopilot's games are entered as, when no player is there to type (headless);
    // empty: the initials are the player's to give.
    std::string autopilotInitials;
    // What the transport accepts from the server (tests shorten the deadline).
    TransportLimits limits;
};

}  // namespace flagrunner
