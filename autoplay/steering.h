#pragma once
// How the built-in player steers the one unit of the mini-games. The stump is the whole
// defence: it turns walker peas back down their row (the torch stump makes plain peas fire
// peas, the forest stump turns fire peas into leaf peas and sun), so it hops from row to row to
// meet the peas that are worth most, and spends sun on a fire line where that pays. The mine
// goes off at whatever it touches, so it runs to the walker closest to the house.
// Plain values in and keys out, so every rule can be tried on a board drawn by hand.
#include <optional>
#include <string>
#include <vector>

#include "autoplay/board.h"
#include "platform/input.h"
#include "platform/json.h"

namespace eng {
class World;
}

namespace autoplay {

struct SteerTunables {
    double thinkEvery = 0.05;      // game seconds between steering decisions
    float catchReach = 0.55;       // a pea closer than this to the stump is too late to meet
    float latency = 0.06;          // seconds from a decision to the unit starting to move
    float peaWorth = 100;          // a plain pea through the torch stump
    float leafPeaWorth = 20;       // a plain pea through the forest stump
    float firePeaWorth = 20;       // a fire pea through the forest stump, besides its sun
    float sunWorth = 2;            // damage one sun is worth (it buys fire lines)
    float urgency = 3;             // extra weight of a row whose front walker is at the house
    float noMowerWeight = 2;       // a row whose mower is gone matters this much more
    float nextPeaShare = 0.8;      // weight of the pea after the next when choosing the next
    int fireCost = 1000;           // sun a fire line takes
    int fireDamage = 1000;         // what it does to each walker of the row
    float fireMinWorth = 1400;     // weighted damage a fire line must do
    bool fireBesideMower = true;   // a line that pays may go down a row whose mower waits
    float fireKillWorth = 300;     // what a walker the line finishes adds to its worth
    int fireReserve = 1;           // lines kept back for the house once a mower is gone
    float fireEmergencyX = -2.0f;  // a walker no pea can stop, left of this, calls for fire
    int homeColumn = 0;            // the stump waits here: every walker of its row is ahead
    int mineIdleColumn = 5;        // the mine waits here for the next walker
    float mineStrike = 0.6f;       // the mine steps towards a walker further off than this

    // The "steering" section of the player's tunables; wrong types name their path.
    static std::optional<SteerTunables> fromJson(const eng::Json& j, std::string& error);
    static SteerTunables shipped();
};

// A walker pea on its way to the house.
struct Shot {
    int row = 0;
    float x = 0;
    float speed = 4;  // world units per second, leftwards
    bool fire = false;
};

struct SteerBoard {
    enum class Unit { None, Stump, Mine } unit = Unit::None;
    int row = 0, column = 0;
    eng::Vec2 at{};
    bool moving = false;
    bool forestShown = true;  // the stump shows the forest stump (else the torch stump)
    float moveSpeed = 8;
    int sun = 0;
    int rows = 0, columns = 0;
    float rowGap = 1, columnGap = 1;
    float houseX = -4.6f, lawnRight = 5.3f;
    std::vector<Walker> walkers;
    std::vector<Shot> shots;
    std::vector<bool> mower;  // per row: its mower still waits
    std::vector<Cell> cells;
};

struct SteerMove {
    std::vector<eng::Key> keys;  // pressed in turn, one a frame
    std::string why;
    bool any() const { return !keys.empty(); }
};

// What the unit should do now; nothing while it glides or has nothing worth doing.
SteerMove steer(const SteerBoard& b, const SteerTunables& t);

// Whether a walker of this look fires peas down its row.
bool shoots(const Walker& w);

// The unit on the field and what is around it; Unit::None when the battle has none.
SteerBoard readSteering(eng::World& world, const Board& board);
// Whether the battle has a unit to steer, without reading the board for it.
bool hasSteeredUnit(const eng::World& world);

}  // namespace autoplay
