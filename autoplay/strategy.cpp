#include "autoplay/strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

const Cell* Board::cell(int column, int row) const {
    for (const auto& c : cells)
        if (c.column == column && c.row == row) return &c;
    return nullptr;
}

namespace {

constexpr float kNoWalker = std::numeric_limits<float>::max();

struct RowState {
    int threat = 0;  // hit points walking on the row that shooters can reach
    int hidden = 0;  // hit points of walkers that only blasts, spikes and jaws reach
    float hiddenFront = kNoWalker;
    float front = kNoWalker;
    int frontHp = 0;
    float power = 0;
    int rightmostShooter = -1;
    bool defender = false;
    bool booster = false;
    int rightmostPlant = -1;
    bool trapAhead = false;       // a trap right of every other plant of the row
    bool roller = false;          // a walker whose ball a trap in front stops
    bool held = false;            // the front walker stands at a plant
    float seenFront = kNoWalker;  // the front walker that is not hidden: jaws and squash reach it
    int seenFrontHp = 0;
    float passerFront = kNoWalker;  // the front walker that passes every plant
    bool mine = false;
    float peaPower = 0;  // the part of `power` that a torchwood in front of it lights
    int rightmostPea = -1;
    int boosterColumn = -1;
    float stopAt = kNoWalker;               // x of the plant walkers meet first
    float stopHealth = 0;                   // a defender's share of hit points there, else 0
    std::vector<std::pair<float, int>> in;  // (x, hit points) of what shooters can reach
    float shortOf = 0;                      // power the row lacks to hold what walks on it
};

struct Candidate {
    float score = -1;
    int card = -1, column = -1, row = -1;
    const char* why = "";
    bool dig = false;
    bool move = false;
    int toColumn = -1, toRow = -1;
};

class Planner {
  public:
    Planner(const Board& b, const Tunables& t) : b_(b), t_(t) {
        rows_.resize(std::max(b.rows, 1));
        auto passes = [&](const std::string& kind) {
            return std::find(t.passers.begin(), t.passers.end(), kind) != t.passers.end();
        };
        for (const auto& kind : b.seen) guard_ = guard_ || passes(kind);
        for (const auto& w : b.walkers) {
            if (w.row < 0 || w.row >= b.rows) continue;
            RowState& r = rows_[w.row];
            // It never stops at a plant, so shooters, walls and traps are no answer to it.
            if (passes(w.kind)) {
                guard_ = true;
                r.passerFront = std::min(r.passerFront, w.x);
                continue;
            }
            if (w.hidden) {
                r.hidden += w.hp;
                r.hiddenFront = std::min(r.hiddenFront, w.x);
            } else {
                r.threat += w.hp;
                r.in.emplace_back(w.x, w.hp);
                if (w.x < r.seenFront) {
                    r.seenFront = w.x;
                    r.seenFrontHp = w.hp;
                }
            }
            if (w.x < r.front) {
                r.front = w.x;
                r.frontHp = w.hp;
            }
            if (std::find(t.spikeFirst.begin(), t.spikeFirst.end(), w.kind) != t.spikeFirst.end())
                r.roller = rollers_ = true;
        }
        for (const auto& c : b.cells) {
            if (c.plant.empty() || c.row < 0 || c.row >= b.rows) continue;
            RowState& r = rows_[c.row];
            const PlantPlan* p = t.plan(c.plant);
            if (c.column > r.rightmostPlant) {
                r.rightmostPlant = c.column;
                r.trapAhead = p && p->role == Role::Trap;
            }
            if (!p) continue;
            switch (p->role) {
                case Role::Producer:
                    ++producers_;
                    break;
                case Role::Shooter:
                case Role::Upgrade:
                    // One the front walker has passed cannot shoot it: a row held by a
                    // defender there would stand for ever.
                    if (r.front == kNoWalker || c.at.x < r.front) r.power += p->power;
                    if (p->pea) r.rightmostPea = std::max(r.rightmostPea, c.column);
                    r.rightmostShooter = std::max(r.rightmostShooter, c.column);
                    break;
                case Role::Booster:
                    r.booster = true;
                    r.boosterColumn = std::max(r.boosterColumn, c.column);
                    break;
                case Role::Defender:
                    // A worn defender is as good as gone: a fresh one goes behind it.
                    if (c.health >= t.defenderWorn) r.defender = true;
                    break;
                case Role::Chomper:
                    r.defender = true;
                    break;
                case Role::Mine:
                    r.mine = true;
                    break;
                default:
                    break;
            }
        }
        for (const auto& c : b.cells)
            if (!c.plant.empty() && c.row >= 0 && c.row < b.rows) {
                RowState& r = rows_[c.row];
                if (r.front != kNoWalker && c.at.x <= r.front + 0.2f && c.at.x >= r.front - 0.8f)
                    r.held = true;
            }
        // What walkers meet first: any plant but a trap or a mine, which they walk over.
        for (const auto& c : b.cells) {
            if (c.plant.empty() || c.row < 0 || c.row >= b.rows) continue;
            const PlantPlan* p = t.plan(c.plant);
            if (p && (p->role == Role::Trap || p->role == Role::Mine)) continue;
            RowState& r = rows_[c.row];
            if (r.stopAt != kNoWalker && c.at.x <= r.stopAt) continue;
            r.stopAt = c.at.x;
            r.stopHealth =
                p && p->role == Role::Defender && c.health >= t.defenderWorn ? c.health : 0;
        }
        // Peas a torchwood would light: those of shooters behind it, or behind where it would go.
        for (const auto& c : b.cells) {
            if (c.plant.empty() || c.row < 0 || c.row >= b.rows) continue;
            const PlantPlan* p = t.plan(c.plant);
            RowState& r = rows_[c.row];
            if (!p || !p->pea || (r.front != kNoWalker && c.at.x >= r.front)) continue;
            if (r.boosterColumn < 0 || c.column < r.boosterColumn) r.peaPower += p->power;
        }
        // A booster (a torchwood) lifts what those peas do, and nothing else.
        for (auto& r : rows_)
            if (r.booster) r.power += 0.8f * r.peaPower;
        if (t.shortBy >= 0)
            for (auto& r : rows_) r.shortOf = need(r) - r.power;
        if (b.wholeColumn) collapse();
        for (const auto& r : rows_)
            if (r.threat > 0 && r.power <= 0) undefended_ = true;
        planSun();
    }

    Decision best() {
        // The strongest shooter that only waits for sun: quiet moves save up for it.
        for (const auto& o : b_.cards)
            if (const PlantPlan* p = t_.plan(o.plant); p && p->role == Role::Shooter && !o.cooling)
                strongestShooter_ = std::max(strongestShooter_, p->power);
        saveForShooter();
        for (size_t i = 0; i < b_.cards.size(); ++i) {
            const Offer& o = b_.cards[i];
            if (!o.ready) continue;
            const PlantPlan* p = t_.plan(o.plant);
            if (!p) continue;
            consider(static_cast<int>(i), o, *p);
        }
        if (!b_.wholeColumn) digStopgap();
        if (!b_.wholeColumn && b_.glove) moveMine();
        Decision d;
        if (best_.card < 0 && !best_.dig && !best_.move) return d;
        d.card = best_.card;
        d.column = best_.column;
        d.row = best_.row;
        d.dig = best_.dig;
        d.move = best_.move;
        d.toColumn = best_.toColumn;
        d.toRow = best_.toRow;
        d.why = best_.why;
        // A card fills its whole column, so any free cell of it will do; an upgrade goes onto
        // its own plant (on a free cell it is refused, and would be tried again for ever).
        if (b_.wholeColumn && !d.dig && !upgrades(d.card)) d.row = anyFreeRow(d.column);
        return d;
    }

  private:
    // How long the level still runs, as its meter shows: the time a new producer has to repay.
    void planSun() {
        if (b_.scheduled)
            secondsLeft_ = (b_.coming.empty() ? 0 : b_.coming.back().in) + t_.lastClear;
    }

    // The power that kills the row's walkers, nearest first, each before it reaches the plant
    // it meets first (or the house end), a sound defender there holding them a while longer.
    float need(RowState& r) const {
        std::sort(r.in.begin(), r.in.end());
        const float edge = r.stopAt != kNoWalker ? r.stopAt : columnX(0) - cellWidth();
        const float hold = t_.wallHold * r.stopHealth;
        float hp = 0, most = 0;
        for (const auto& [x, h] : r.in) {
            hp += static_cast<float>(h);
            const float seconds = std::max(std::max(x - edge, 0.0f) / t_.walkSpeed + hold, 3.0f);
            most = std::max(most, hp / (t_.powerDamage * seconds));
        }
        return most;
    }
    bool shortOfPower(const RowState& r) const {
        return t_.shortBy >= 0 && r.power > 0 && r.shortOf > t_.shortBy;
    }
    // Scores of the answers to a row short of power: above every producer.
    static constexpr float kAnswer = 76;
    float answerScore(const RowState& r) const { return kAnswer + std::min(r.shortOf, 4.0f); }

    // Worth planting a producer now: what it makes before the level ends repays its cost.
    bool producerPays(int cost) const {
        if (secondsLeft_ < 0) return true;  // no schedule to go by
        const double made = (secondsLeft_ - 5) * b_.producerSun / std::max(t_.producerEvery, 1.0);
        return made >= cost * t_.producerPayback;
    }

    // On a lawn where a card fills its column, rows do not matter: one row stands for all.
    void collapse() {
        RowState all;
        for (const auto& r : rows_) {
            all.threat += r.threat;
            all.hidden += r.hidden;
            all.hiddenFront = std::min(all.hiddenFront, r.hiddenFront);
            if (r.front < all.front) {
                all.front = r.front;
                all.frontHp = r.frontHp;
            }
            all.power = std::max(all.power, r.power);
            all.rightmostShooter = std::max(all.rightmostShooter, r.rightmostShooter);
            all.defender = all.defender || r.defender;
            all.booster = all.booster || r.booster;
        }
        all.threat /= std::max(b_.rows, 1);
        all.hidden /= std::max(b_.rows, 1);
        producers_ /= std::max(b_.rows, 1);
        rows_.assign(1, all);
    }

    int rowCount() const { return static_cast<int>(rows_.size()); }

    bool upgrades(int card) const {
        const PlantPlan* p = card >= 0 ? t_.plan(b_.cards[card].plant) : nullptr;
        return p && p->role == Role::Upgrade;
    }

    bool usable(int column, int row) const {
        if (!b_.wholeColumn) {
            const Cell* c = b_.cell(column, row);
            return c && c->free;
        }
        return anyFreeRow(column) >= 0;
    }
    int anyFreeRow(int column) const {
        for (int r = 0; r < b_.rows; ++r)
            if (const Cell* c = b_.cell(column, r); c && c->free) return r;
        return -1;
    }
    float columnX(int column) const {
        for (const auto& c : b_.cells)
            if (c.column == column) return c.at.x;
        return 0;
    }
    // Left of the front walker with room to spare, so the plant is not planted into its mouth.
    bool behindFront(int column, const RowState& r, float room = 0.6f) const {
        return r.front == kNoWalker || columnX(column) < r.front - room;
    }
    int columns() const { return b_.columns; }

    void offer(float score, int card, int column, int row, const char* why) {
        if (score < t_.saveBelow && reserve_ > 0 && card >= 0) {
            const int cost = b_.cards[card].cost;
            if (cost > 0 && b_.sun - cost < reserve_) return;
        }
        if (score > best_.score) best_ = {score, card, column, row, why};
    }

    // A row under attack with nothing to shoot, and no shooter lit yet: the price of the
    // cheapest one is kept back, or small buys would spend it as it comes in.
    void saveForShooter() {
        if (!undefended_ || t_.saveBelow <= 0) return;
        int cheapest = -1;
        for (const auto& o : b_.cards) {
            const PlantPlan* p = t_.plan(o.plant);
            if (!p || p->role != Role::Shooter || o.cooling) continue;
            if (o.ready) return;
            if (cheapest < 0 || o.cost < cheapest) cheapest = o.cost;
        }
        reserve_ = std::max(cheapest, 0);
    }

    void consider(int card, const Offer& o, const PlantPlan& p) {
        switch (p.role) {
            case Role::Producer:
                return producer(card, o, p);
            case Role::Shooter:
                return shooter(card, p);
            case Role::Upgrade:
                return upgrade(card, o, p);
            case Role::Booster:
                return booster(card);
            case Role::Defender:
                return defender(card, 55, "defender in front of the shooters");
            case Role::Chomper:
                return defender(card, 48, "chomper in front of the shooters");
            case Role::Trap:
                return trap(card, p);
            case Role::Mine:
                return mine(card);
            case Role::Bomb:
                return bomb(card, p);
            case Role::Squash:
                return squash(card);
            case Role::Charm:
                return charm(card);
            case Role::Skip:
                return;
        }
    }

    void producer(int card, const Offer& o, const PlantPlan& p) {
        const float wanted = t_.producersPerRow * static_cast<float>(rowCount());
        if (producers_ >= wanted || !producerPays(o.cost)) return;
        if (b_.time > t_.producerUntil) {
            // Late on, only lost producers are replaced, up to one a row, from spare sun.
            if (producers_ >= static_cast<float>(rowCount()) ||
                b_.sun < o.cost + t_.producerLateSun)
                return;
            for (int col = p.columnMin; col <= std::min(p.columnMax, columns() - 1); ++col)
                for (int row : rowsByNeed(false))
                    if (usable(col, row) && behindFront(col, rows_[row], 2.5f)) {
                        offer(46, card, col, row, "replace a lost producer");
                        return;
                    }
            return;
        }
        // A row under attack with nothing to shoot back comes first.
        if (undefended_ && b_.sun < o.cost + t_.producerFirstSun) return;
        for (int col = p.columnMin; col <= std::min(p.columnMax, columns() - 1); ++col)
            for (int row : rowsByNeed(false))
                if (usable(col, row) && behindFront(col, rows_[row], 2.5f)) {
                    // The first producer of each row before a row is covered; the rest after.
                    const bool firstRound = producers_ < static_cast<float>(rowCount());
                    offer(firstRound ? 70 - producers_ : 62 - producers_ / 10, card, col, row,
                          "producer early");
                    return;
                }
    }

    void shooter(int card, const PlantPlan& p) {
        for (int row : rowsByNeed(true)) {
            const RowState& r = rows_[row];
            float score;
            const char* why;
            if (r.threat > 0 && r.power <= 0) {
                score = 85;
                why = "first shooter on a row under attack";
            } else if (shortOfPower(r)) {
                score = answerScore(r);
                why = "shooter on a row short of power";
            } else if (r.threat > r.power * t_.threatPerPower) {
                score = 60 + (r.threat - r.power * t_.threatPerPower) / 1000;
                why = "shooter on a threatened row";
            } else if (r.power <= 0) {
                score = 50;
                why = "a first shooter for every row";
            } else {
                score = 30 - r.power;
                why = "shooter to build up a row";
            }
            if (score < 55 && p.power < strongestShooter_) continue;
            // Between two shooters the stronger, when both are lit.
            score += p.power / 100;
            bool placed = false;
            // Its columns leave room in front for a torchwood and a wall; a row short of power
            // with its columns full takes shooters there too, up to the wall's column.
            const int last = std::min(
                shortOfPower(r) ? std::max(p.columnMax, t_.defenderColumn - 1) : p.columnMax,
                columns() - 1);
            for (int col = p.columnMin; col <= last; ++col)
                if (usable(col, row) && behindFront(col, r)) {
                    offer(score, card, col, row, why);
                    placed = true;
                    break;
                }
            // No room in its columns: a row under attack with nothing takes one further back,
            // and makes room there with the shovel when it must.
            if (!placed && r.threat > 0 && r.power <= 0) {
                for (int col = std::min(p.columnMin, columns()) - 1; col >= 0; --col)
                    if (usable(col, row) && behindFront(col, r, fallbackRoom(r))) {
                        offer(score - 5, card, col, row, "shooter behind a row under attack");
                        placed = true;
                        break;
                    }
                if (!placed) digForRoom(row);
            }
        }
    }

    // Room behind a walker: more when nothing holds it up.
    static float fallbackRoom(const RowState& r) { return r.held ? 0.9f : 2.0f; }

    void digForRoom(int row) {
        const RowState& r = rows_[row];
        for (int col = 0; col < columns(); ++col) {
            const Cell* c = b_.cell(col, row);
            if (!c || c->plant.empty() || !behindFront(col, r, fallbackRoom(r))) continue;
            const PlantPlan* there = t_.plan(c->plant);
            if (there && there->role != Role::Producer) continue;
            if (70 > best_.score) best_ = {70, -1, col, row, "dig up room for a shooter", true};
            return;
        }
    }

    // A stopgap in the columns a ready, stronger shooter wants, on a row quiet around it, is dug
    // up so the shooter can take its cell.
    void digStopgap() {
        for (const auto& o : b_.cards) {
            const PlantPlan* p = t_.plan(o.plant);
            if (!o.ready || !p || p->role != Role::Shooter || p->stopgap) continue;
            for (const auto& c : b_.cells) {
                const PlantPlan* there = c.plant.empty() ? nullptr : t_.plan(c.plant);
                if (!there || !there->stopgap || there->power >= p->power) continue;
                if (c.column < p->columnMin || c.column > p->columnMax) continue;
                if (c.row < 0 || c.row >= rowCount()) continue;
                const RowState& r = rows_[c.row];
                if (!behindFront(c.column, r, 2.5f) || r.hidden > 0) continue;
                bool room = false;
                for (int col = p->columnMin; col <= std::min(p->columnMax, columns() - 1); ++col)
                    room = room || usable(col, c.row);
                if (room) continue;
                if (35 > best_.score) best_ = {35, -1, c.column, c.row, "dig up a stopgap", true};
            }
        }
    }

    // A passer on a row with no risen mine ahead of it: the glove brings one from a row that has
    // no passer, to the nearest free cell in front of it.
    void moveMine() {
        auto armedAhead = [&](int row, float x) {
            for (const auto& c : b_.cells)
                if (c.row == row && c.armed && c.at.x < x) return true;
            return false;
        };
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.passerFront == kNoWalker || armedAhead(row, r.passerFront)) continue;
            int to = -1;
            for (int col = 0; col < columns(); ++col)
                if (usable(col, row) && columnX(col) < r.passerFront - t_.moveRoom &&
                    behindFront(col, r, 0.3f))
                    to = col;
            if (to < 0) continue;
            for (const auto& c : b_.cells) {
                if (!c.armed || c.row < 0 || c.row >= rowCount()) continue;
                if (rows_[c.row].passerFront != kNoWalker) continue;
                if (93 > best_.score) {
                    best_ = {93, -1, c.column, c.row, "glove a mine in front of a passer"};
                    best_.move = true;
                    best_.toColumn = to;
                    best_.toRow = row;
                }
                break;
            }
        }
    }

    void upgrade(int card, const Offer& o, const PlantPlan& p) {
        for (const auto& c : b_.cells) {
            if (c.plant != o.base || o.base.empty()) continue;
            const int row = b_.wholeColumn ? 0 : c.row;
            offer(50 + p.power + rows_[row].threat / 1000.0f, card, c.column, c.row,
                  "upgrade a plant");
        }
    }

    void booster(int card) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.booster || r.peaPower < 2) continue;
            // Lighting two peas or more does more for the sun than another shooter.
            const float score = shortOfPower(r) ? answerScore(r) + 0.3f : 45;
            for (int col = r.rightmostPea + 1; col < std::min(t_.defenderColumn, columns()); ++col)
                if (usable(col, row) && behindFront(col, r)) {
                    offer(score, card, col, row, "booster in front of the shooters");
                    break;
                }
        }
    }

    void defender(int card, float score, const char* why) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            // A hidden walker is stopped by a defender while something else finishes it.
            if (r.defender || ((r.power <= 0 || r.threat < t_.defenderMinThreat) && r.hidden <= 0))
                continue;
            // A wall buys time for every walker of the row: the cheapest answer to a short row.
            const float s = shortOfPower(r) ? answerScore(r) + 0.5f : score;
            // The planned column, or nearer the house when the walker is already past it.
            for (int col = std::min(t_.defenderColumn, columns() - 1); col > r.rightmostShooter;
                 --col)
                if (usable(col, row) && behindFront(col, r, 0.5f)) {
                    offer(s, card, col, row, why);
                    break;
                }
        }
        emergency(card, 95, "block a walker near the house");
    }

    void trap(int card, const PlantPlan& p) {
        // Rolling balls stop at the first trap: one ahead of every plant of each planted row,
        // the row the roller walks on first.
        if (rollers_)
            for (int row = 0; row < rowCount(); ++row) {
                const RowState& r = rows_[row];
                if (r.trapAhead || r.rightmostPlant < 0) continue;
                for (int col = columns() - 1; col > r.rightmostPlant; --col)
                    if (usable(col, row) && behindFront(col, r, 0.3f)) {
                        offer(r.roller ? 88 : 57, card, col, row, "trap ahead of a rolling ball");
                        break;
                    }
            }
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.threat <= 0 && r.hidden <= 0) continue;
            for (int col = std::min(p.columnMax, columns() - 1); col >= p.columnMin; --col)
                if (usable(col, row) && behindFront(col, r, 0.3f)) {
                    offer(r.hidden > 0 ? 72 : 42, card, col, row, "trap in a walker's path");
                    break;
                }
        }
    }

    void mine(int card) {
        if (guard_) guardRows(card);
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.front == kNoWalker) continue;
            // Ahead of the row's shooters, or it only goes off once they are being eaten.
            for (int col = columns() - 1; col >= std::max(2, r.rightmostShooter + 1); --col)
                if (usable(col, row) && r.front - columnX(col) >= t_.mineLead) {
                    const bool needed = r.hidden > 0 || r.threat > r.power * t_.threatPerPower;
                    offer(needed ? (r.hidden > 0 ? 74 : 58) : 40, card, col, row,
                          "mine ahead of a walker");
                    break;
                }
        }
    }

    // Against walkers that pass every plant: one mine a row, behind the defenders so that the
    // walkers they hold do not set it off, and far enough ahead of a passer on the row to arm.
    void guardRows(int card) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.mine) continue;
            // Behind the defenders first; failing that, in front of them, where a held walker
            // may take it first.
            std::vector<int> order;
            for (int col = std::min(t_.defenderColumn, columns()) - 1; col >= 0; --col)
                order.push_back(col);
            for (int col = t_.defenderColumn; col < columns() - 1; ++col) order.push_back(col);
            auto fits = [&](int col) {
                return usable(col, row) && behindFront(col, r, t_.mineLead);
            };
            if (r.passerFront != kNoWalker) {
                auto it = std::find_if(order.begin(), order.end(), [&](int col) {
                    return fits(col) && r.passerFront - columnX(col) >= t_.passerLead;
                });
                if (it != order.end()) {
                    offer(76, card, *it, row, "mine ahead of a walker that passes");
                    continue;
                }
            }
            auto it = std::find_if(order.begin(), order.end(), fits);
            if (it != order.end())
                offer(64, card, *it, row, "mine waiting for a walker that passes");
        }
    }

    // Walker hit points within `reach` cells of a cell, over the rows it reaches.
    int crowdAt(int column, int row, int reach) const {
        const float x = columnX(column);
        const float width = cellWidth();
        int sum = 0;
        for (const auto& w : b_.walkers) {
            const int wr = b_.wholeColumn ? 0 : w.row;
            if (std::abs(wr - row) > reach) continue;
            if (std::abs(w.x - x) <= (static_cast<float>(reach) + 0.5f) * width) sum += w.hp;
        }
        return sum;
    }
    float cellWidth() const {
        const float a = columnX(0), b = columnX(1);
        return columns() > 1 && b > a ? b - a : 0.9f;
    }

    void bomb(int card, const PlantPlan& p) {
        const float threshold = p.threshold > 0 ? p.threshold : t_.bombThreshold;
        for (int row = 0; row < rowCount(); ++row)
            for (int col = 0; col < columns(); ++col) {
                if (!usable(col, row)) continue;
                const int crowd = crowdAt(col, row, p.reach);
                if (crowd >= threshold)
                    offer(90 + crowd / 1000.0f, card, col, row, "explosive at a dense group");
            }
        emergency(card, 100, "explosive at a walker near the house");
    }

    // A squash lands on nothing hidden, so it goes to the front walker it can see.
    void squash(int card) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            const float x = r.seenFront;
            if (x == kNoWalker || x > columnX(columns() - 1) + 0.3f) continue;
            const bool trouble = troubleAt(r, x);
            if (r.seenFrontHp < t_.squashMinHp && !trouble) continue;
            const int col = columnBefore(x);
            if (col >= 0 && usable(col, row))
                offer(trouble ? 99 : 75, card, col, row, "squash a walker");
        }
    }

    void charm(int card) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (r.front == kNoWalker || r.frontHp < t_.charmMinHp) continue;
            const int col = columnBefore(r.front);
            if (col >= 0 && usable(col, row)) offer(52, card, col, row, "charm a strong walker");
        }
    }

    // The cell just left of a walker at x.
    int columnBefore(float x) const {
        int found = -1;
        for (int col = 0; col < columns(); ++col)
            if (columnX(col) < x - 0.2f) found = col;
        return found;
    }

    // A walker close to the house, or already among the row's shooters: the cell in front of it.
    bool inTrouble(const RowState& r) const { return troubleAt(r, r.front); }
    bool troubleAt(const RowState& r, float x) const {
        if (x == kNoWalker) return false;
        if (x <= t_.emergencyX) return true;
        return r.rightmostShooter >= 0 && x < columnX(r.rightmostShooter) + 0.45f;
    }
    void emergency(int card, float score, const char* why) {
        for (int row = 0; row < rowCount(); ++row) {
            const RowState& r = rows_[row];
            if (!inTrouble(r)) continue;
            const int col = columnBefore(r.front);
            if (col >= 0 && usable(col, row)) offer(score, card, col, row, why);
        }
    }

    // Rows in the order they need plants: the most walker hit points per shooter first; for
    // producers, quiet rows first.
    std::vector<int> rowsByNeed(bool threatFirst) const {
        std::vector<int> order(rowCount());
        for (int i = 0; i < rowCount(); ++i) order[i] = i;
        const int middle = rowCount() / 2;
        auto need = [&](int i) {
            const RowState& r = rows_[i];
            if (t_.shortBy >= 0 && r.power > 0) return 1000 * r.shortOf;
            return static_cast<float>(r.threat) / (1 + r.power) - static_cast<float>(r.power);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (threatFirst && need(a) != need(b)) return need(a) > need(b);
            if (!threatFirst && rows_[a].threat != rows_[b].threat)
                return rows_[a].threat < rows_[b].threat;
            return std::abs(a - middle) < std::abs(b - middle);
        });
        return order;
    }

    const Board& b_;
    const Tunables& t_;
    std::vector<RowState> rows_;
    float producers_ = 0;
    float strongestShooter_ = 0;
    bool rollers_ = false;
    bool undefended_ = false;
    bool guard_ = false;       // a walker that passes every plant has been seen
    int reserve_ = 0;          // sun kept back for a shooter
    double secondsLeft_ = -1;  // the level's time still to run; -1 when there is no schedule
    Candidate best_;
};

}  // namespace

Decision decide(const Board& board, const Tunables& t) { return Planner(board, t).best(); }

}  // namespace autoplay
