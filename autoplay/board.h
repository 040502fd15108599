#pragma once
// The battle as the built-in player sees it: what a person reads off the screen (cells and what
// grows on them, walkers and how hurt they are, cards and whether they light up, the sun count).
// Plain values, so the strategy can be tried on a board drawn by hand.
#include <string>
#include <vector>

#include "platform/math.h"

namespace autoplay {

struct Cell {
    int column = 0, row = 0;
    eng::Vec2 at{};  // world point to press
    bool free = false;
    std::string plant;   // what grows there, empty when nothing does
    float health = 1;    // the plant's hit points over its full hit points
    bool armed = false;  // a mine that has risen and goes off at the next touch
};

struct Walker {
    int row = 0;
    float x = 0;          // world units; walkers come in from about 6 and the house is near -4.6
    int hp = 0;           // body and armour
    bool hidden = false;  // peas and lobs pass it by; blasts, spikes and jaws still reach it
    std::string kind;     // what it looks like: "ZombieNormal", "FirePeaShooterZ" ...
};

struct Offer {
    std::string plant;
    std::string base;  // the plant it must go on, for cards that upgrade a plant
    int cost = 0;
    bool ready = false;    // lit: cooled down and paid for
    bool cooling = false;  // still cooling down (otherwise it waits only for sun)
    eng::Vec2 at{};        // world point of the card
};

// A forest bush: it hides the walkers of its row inside it and now and then lets one out.
struct Bush {
    int row = 0;
    float x = 0;
    int hp = 0;
};

// A node of the level still to come, as its progress meter and flags show it.
struct Coming {
    double in = 0;  // seconds from now
};

struct Board {
    double time = 0;  // seconds since the battle woke
    int sun = 0;
    int rows = 0, columns = 0;
    bool wholeColumn = false;  // a card fills its whole column
    bool glove = false;        // the glove can be taken out (not cooling down)
    std::vector<Cell> cells;
    std::vector<Walker> walkers;
    std::vector<Bush> bushes;
    std::vector<Offer> cards;
    // Walker kinds seen so far this battle, as a person remembers what has come.
    std::vector<std::string> seen;
    bool scheduled = false;      // walkers come by the level's schedule of nodes
    std::vector<Coming> coming;  // the nodes still to come; empty once the last has come
    int producerSun = 25;        // the worth of a producer's sun, as last picked up

    const Cell* cell(int column, int row) const;
};

}  // namespace autoplay
