#pragma once
// How the built-in player clears forest bushes. A bush hides the walkers of its row while they
// walk through it, lets out a walker of the level every half minute or so, and new ones grow
// all battle long; only forest peas hurt it. A battle is won only once no walker is left, so a
// lawn the bushes have taken is never won: each row with a bush gets a pea shooter firing
// through a forest stump.
// Plain values in and a decision out, so every rule can be tried on a board drawn by hand.
#include <optional>
#include <string>
#include <vector>

#include "autoplay/board.h"
#include "autoplay/strategy.h"
#include "autoplay/tunables.h"
#include "platform/json.h"

namespace autoplay {

struct ForestTunables {
    // Plants that turn a pea flying through them into a forest pea.
    std::vector<std::string> stumps{"DiamonWood", "SymbioticForestTorchWood"};
    // Plants whose peas a stump turns.
    std::vector<std::string> peaShooters{"CommonShooter", "Repeater", "GatlingPea",
                                         "JalapenoGatlingPea"};
    double after = 60;    // battle seconds before sun goes to bushes (they let no one out sooner)
    int spareSun = 50;    // sun left over after a plant against the bushes
    int stumpColumn = 3;  // a stump here or nearer the house has every new bush ahead of it
    float calmX = -2.0f;  // a walker left of this is the lawn strategy's to answer first

    // The "forest" section of the player's tunables; wrong types name their path.
    static std::optional<ForestTunables> fromJson(const eng::Json& j, std::string& error);
    static ForestTunables shipped();
};

// A plant that gets a row's bushes cleared, or nothing when every bush has a stump and shooter
// against it, or the sun is needed elsewhere.
Decision clearBushes(const Board& b, const Tunables& t, const ForestTunables& f);

}  // namespace autoplay
