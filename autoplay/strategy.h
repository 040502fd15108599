#pragma once
// The built-in player's plan, on a board it has read: collect, produce early, answer each row's
// walkers with shooters, put defenders in front of them and explosives into crowds.
#include <string>

#include "autoplay/board.h"
#include "autoplay/tunables.h"

namespace autoplay {

struct Decision {
    int card = -1;  // index into Board::cards; -1 for no planting
    int column = -1, row = -1;
    bool dig = false;   // take the shovel to the plant on (column, row) instead
    bool move = false;  // take the glove: the plant on (column, row) goes to (toColumn, toRow)
    int toColumn = -1, toRow = -1;
    std::string why;  // for the log
    bool any() const { return card >= 0 || dig || move; }
};

Decision decide(const Board& board, const Tunables& t);

}  // namespace autoplay
