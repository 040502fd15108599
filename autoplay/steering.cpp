#include "autoplay/steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay/fields.h"
#include "battle/lawn_mower.h"
#include "plants/controlled/potato_mine_strong.h"
#include "plants/controlled/stump_controller.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/world.h"
#include "zombies/zombie.h"

namespace autoplay {
namespace {

constexpr int kSunPerFirePea = 25;

// The y of a row's cells, to tell which key leads there.
std::optional<float> rowY(const SteerBoard& b, int row) {
    for (const auto& c : b.cells)
        if (c.row == row) return c.at.y;
    return std::nullopt;
}

// One step towards `row`: up or down as its cells lie from here.
std::optional<eng::Key> towardRow(const SteerBoard& b, int row) {
    if (row == b.row) return std::nullopt;
    auto y = rowY(b, row);
    if (!y) return std::nullopt;
    return *y > b.at.y ? eng::Key::W : eng::Key::S;
}

SteerMove move(eng::Key k, std::string why) { return {{k}, std::move(why)}; }

// How much a row matters now: by how near its front walker is to the house, and more once its
// mower has gone. Zero when nothing of the row stands ahead of `fromX`.
float rowWeight(const SteerBoard& b, const SteerTunables& t, int row, float fromX) {
    float front = std::numeric_limits<float>::infinity();
    for (const auto& w : b.walkers)
        if (w.row == row && w.x > fromX) front = std::min(front, w.x);
    if (!std::isfinite(front)) return 0;
    const float span = std::max(b.lawnRight - b.houseX, 1.0f);
    const float near = std::clamp((b.lawnRight - front) / span, 0.0f, 1.0f);
    float weight = 1 + t.urgency * near;
    if (row >= 0 && row < static_cast<int>(b.mower.size()) && !b.mower[static_cast<size_t>(row)])
        weight *= t.noMowerWeight;
    return weight;
}

bool mowerWaits(const SteerBoard& b, int row) {
    return row >= 0 && row < static_cast<int>(b.mower.size()) && b.mower[static_cast<size_t>(row)];
}

// A pea the stump could meet: in which cell, how long until it is too late to be there, what it
// is worth and which stump it wants shown.
struct Catch {
    int shot;
    int row, column;
    float deadline;
    float worth;
    bool forest;
};

struct Place {
    int row, column;
    bool forest;
};

// Seconds to get from one place to another: a glide per cell, each after a key press.
float travel(const SteerBoard& b, const SteerTunables& t, Place from, Place to) {
    const float speed = std::max(b.moveSpeed, 0.1f);
    float s =
        static_cast<float>(std::abs(to.row - from.row)) * (b.rowGap / speed + t.latency) +
        static_cast<float>(std::abs(to.column - from.column)) * (b.columnGap / speed + t.latency);
    if (from.forest != to.forest) s += t.latency;
    return s;
}

std::vector<float> columnXs(const SteerBoard& b) {
    std::vector<float> xs(static_cast<size_t>(std::max(b.columns, 0)),
                          std::numeric_limits<float>::quiet_NaN());
    for (const auto& c : b.cells)
        if (c.column >= 0 && c.column < b.columns) xs[static_cast<size_t>(c.column)] = c.at.x;
    return xs;
}

std::optional<int> fireRow(const SteerBoard& b, const SteerTunables& t, std::string& why) {
    if (b.sun < t.fireCost) return std::nullopt;
    // First a walker near the house with no mower left in its row.
    int urgent = -1;
    float urgentX = std::numeric_limits<float>::infinity();
    for (const auto& w : b.walkers) {
        if (w.x >= t.fireEmergencyX || mowerWaits(b, w.row) || w.x >= urgentX) continue;
        urgent = w.row;
        urgentX = w.x;
    }
    if (urgent >= 0) {
        why = "fire: a walker at the house and no mower";
        return urgent;
    }
    // Otherwise only with sun to spare: once a mower is gone, a line is kept for the house.
    bool mowerGone = false;
    for (int r = 0; r < b.rows; ++r) mowerGone = mowerGone || !mowerWaits(b, r);
    if (mowerGone && b.sun < t.fireCost * (1 + t.fireReserve)) return std::nullopt;
    int best = -1;
    float bestWorth = 0;
    for (int r = 0; r < b.rows; ++r) {
        float worth = 0;
        for (const auto& w : b.walkers)
            if (w.row == r && w.x < b.lawnRight)
                worth += w.hp <= t.fireDamage ? static_cast<float>(w.hp) + t.fireKillWorth
                                              : static_cast<float>(t.fireDamage);
        worth *= rowWeight(b, t, r, -std::numeric_limits<float>::infinity());
        // The row's mower takes what walks in alone for nothing; the sun is kept for a row
        // that has none left.
        if (!t.fireBesideMower && mowerWaits(b, r)) continue;
        if (worth > bestWorth) {
            bestWorth = worth;
            best = r;
        }
    }
    if (best < 0 || bestWorth < t.fireMinWorth) return std::nullopt;
    why = "fire: the row is worth it";
    return best;
}

SteerMove steerStump(const SteerBoard& b, const SteerTunables& t) {
    if (b.moving) return {};
    std::string why;
    if (auto row = fireRow(b, t, why)) {
        if (auto k = towardRow(b, *row)) return move(*k, why);
        if (b.forestShown) return move(eng::Key::Q, why + " (torch stump)");
        return move(eng::Key::E, why);
    }
    // Every cell where each pea could still be met, with the stump it wants. A pea is met
    // further right to leave time for the next one: the peas of a volley fly side by side.
    const std::vector<float> xs = columnXs(b);
    std::vector<Catch> catches;
    for (size_t i = 0; i < b.shots.size(); ++i) {
        const Shot& s = b.shots[i];
        for (int col = 0; col < b.columns; ++col) {
            const float x = xs[static_cast<size_t>(col)];
            if (std::isnan(x)) continue;
            const float deadline = (s.x - x - t.catchReach) / std::max(s.speed, 0.1f);
            if (deadline <= 0) break;  // further right is later still
            // A walker behind the stump's cell is out of reach of the turned pea.
            const float ahead = rowWeight(b, t, s.row, x);
            const int shot = static_cast<int>(i);
            if (s.fire) {
                // The torch stump lets a fire pea by; only the forest stump turns it.
                catches.push_back({shot, s.row, col, deadline,
                                   t.firePeaWorth * ahead + t.sunWorth * kSunPerFirePea, true});
            } else if (ahead > 0) {
                catches.push_back({shot, s.row, col, deadline, t.peaWorth * ahead, false});
                // The forest stump turns it too, weaker, when there is no time to swap.
                catches.push_back({shot, s.row, col, deadline, t.leafPeaWorth * ahead, true});
            }
        }
    }
    // The pea to meet next: the worth of each reachable one plus the best that can still be met
    // after it; on a tie the one that needs the fewest moves.
    // The best follow-up is the worthiest one that still fits, so they are tried worthiest first
    // and the first that fits ends the search (the same answer as trying them all).
    std::vector<const Catch*> byWorth;
    byWorth.reserve(catches.size());
    for (const auto& d : catches)
        if (d.worth > 0) byWorth.push_back(&d);
    std::stable_sort(byWorth.begin(), byWorth.end(),
                     [](const Catch* x, const Catch* y) { return x->worth > y->worth; });
    const Place here{b.row, b.column, b.forestShown};
    const Catch* next = nullptr;
    float bestScore = 0, bestTravel = 0;
    for (const auto& c : catches) {
        const Place there{c.row, c.column, c.forest};
        const float go = travel(b, t, here, there);
        if (go > c.deadline) continue;
        float after = 0;
        for (const Catch* d : byWorth)
            if (d->shot != c.shot && d->deadline >= c.deadline &&
                travel(b, t, there, {d->row, d->column, d->forest}) <= d->deadline - c.deadline) {
                after = d->worth;
                break;
            }
        const float score = c.worth + t.nextPeaShare * after;
        if (!next || score > bestScore + 1e-3f ||
            (std::abs(score - bestScore) <= 1e-3f && go < bestTravel)) {
            next = &c;
            bestScore = score;
            bestTravel = go;
        }
    }
    if (next) {
        // Sideways first, in the row it is in; the last glide brings it into the pea's row.
        if (next->column < b.column) return move(eng::Key::A, "to meet a pea");
        if (next->column > b.column) return move(eng::Key::D, "to meet a pea");
        if (auto k = towardRow(b, next->row)) return move(*k, "to meet a pea");
        if (next->forest != b.forestShown) return move(eng::Key::Q, "the stump for this pea");
        return {};
    }
    if (b.column > t.homeColumn) return move(eng::Key::A, "back to the home column");
    // Nothing in flight: wait where the next peas will come from, the most pressing shooter.
    const Walker* front = nullptr;
    float frontWeight = 0;
    for (const auto& w : b.walkers) {
        if (!shoots(w) || w.x <= b.at.x || w.x > b.lawnRight) continue;
        const float weight = rowWeight(b, t, w.row, w.x - 0.01f);
        if (!front || weight > frontWeight) {
            front = &w;
            frontWeight = weight;
        }
    }
    if (!front) return {};
    if (auto k = towardRow(b, front->row)) return move(*k, "waiting for the next shooter");
    const bool forest = front->kind.find("Fire") != std::string::npos;
    if (forest != b.forestShown) return move(eng::Key::Q, "the stump for the next shooter");
    return {};
}

SteerMove steerMine(const SteerBoard& b, const SteerTunables& t) {
    if (b.moving) return {};
    const Walker* target = nullptr;
    for (const auto& w : b.walkers)
        if (w.x < b.lawnRight + 0.5f && (!target || w.x < target->x)) target = &w;
    if (!target) {
        if (auto k = towardRow(b, b.rows / 2)) return move(*k, "waiting in the middle");
        if (b.column < t.mineIdleColumn) return move(eng::Key::D, "waiting ahead");
        if (b.column > t.mineIdleColumn) return move(eng::Key::A, "waiting ahead");
        return {};
    }
    if (auto k = towardRow(b, target->row)) return move(*k, "to the walker nearest the house");
    const float dx = target->x - b.at.x;
    if (dx > t.mineStrike && b.column + 1 < b.columns) return move(eng::Key::D, "into the walker");
    if (dx < -t.mineStrike && b.column > 0) return move(eng::Key::A, "into the walker");
    return {};
}

}  // namespace

std::optional<SteerTunables> SteerTunables::fromJson(const eng::Json& j, std::string& error) {
    SteerTunables t;
    if (!j.is_object()) {
        error = "/steering: expected an object";
        return std::nullopt;
    }
    float every = static_cast<float>(t.thinkEvery);
    if (!readField(j, "thinkEvery", every, error, "/steering") ||
        !readField(j, "catchReach", t.catchReach, error, "/steering") ||
        !readField(j, "latency", t.latency, error, "/steering") ||
        !readField(j, "peaWorth", t.peaWorth, error, "/steering") ||
        !readField(j, "leafPeaWorth", t.leafPeaWorth, error, "/steering") ||
        !readField(j, "firePeaWorth", t.firePeaWorth, error, "/steering") ||
        !readField(j, "sunWorth", t.sunWorth, error, "/steering") ||
        !readField(j, "urgency", t.urgency, error, "/steering") ||
        !readField(j, "noMowerWeight", t.noMowerWeight, error, "/steering") ||
        !readField(j, "nextPeaShare", t.nextPeaShare, error, "/steering") ||
        !readField(j, "fireCost", t.fireCost, error, "/steering") ||
        !readField(j, "fireDamage", t.fireDamage, error, "/steering") ||
        !readField(j, "fireMinWorth", t.fireMinWorth, error, "/steering") ||
        !readField(j, "fireBesideMower", t.fireBesideMower, error, "/steering") ||
        !readField(j, "fireKillWorth", t.fireKillWorth, error, "/steering") ||
        !readField(j, "fireReserve", t.fireReserve, error, "/steering") ||
        !readField(j, "fireEmergencyX", t.fireEmergencyX, error, "/steering") ||
        !readField(j, "homeColumn", t.homeColumn, error, "/steering") ||
        !readField(j, "mineIdleColumn", t.mineIdleColumn, error, "/steering") ||
        !readField(j, "mineStrike", t.mineStrike, error, "/steering"))
        return std::nullopt;
    if (!(every > 0)) {
        error = "/steering/thinkEvery: expected a positive number";
        return std::nullopt;
    }
    t.thinkEvery = every;
    return t;
}

SteerTunables SteerTunables::shipped() {
    static const SteerTunables loaded = loadShipped<SteerTunables>("steering");
    return loaded;
}

bool shoots(const Walker& w) {
    return w.kind.ends_with("Z") || w.kind.find("Shooter") != std::string::npos ||
           w.kind.find("Repeater") != std::string::npos;
}

SteerMove steer(const SteerBoard& b, const SteerTunables& t) {
    switch (b.unit) {
        case SteerBoard::Unit::Stump:
            return steerStump(b, t);
        case SteerBoard::Unit::Mine:
            return steerMine(b, t);
        case SteerBoard::Unit::None:
            break;
    }
    return {};
}

bool hasSteeredUnit(const eng::World& world) {
    return !world.findObjectsOfType<PotatoMine_Strong>().empty() ||
           !world.findObjectsOfType<控制器移动到对应格子>().empty();
}

SteerBoard readSteering(eng::World& world, const Board& board) {
    SteerBoard b;
    eng::GameObject* unit = nullptr;
    if (auto mines = world.findObjectsOfType<PotatoMine_Strong>(); !mines.empty()) {
        PotatoMine_Strong* mine = mines.front();
        b.unit = SteerBoard::Unit::Mine;
        b.moving = mine->isMoving;
        b.moveSpeed = mine->moveSpeed;
        unit = &mine->gameObject();
    } else if (auto stumps = world.findObjectsOfType<控制器移动到对应格子>(); !stumps.empty()) {
        控制器移动到对应格子* stump = stumps.front();
        b.unit = SteerBoard::Unit::Stump;
        b.moving = stump->isMoving;
        b.moveSpeed = stump->moveSpeed;
        b.forestShown = stump->isWood1Active;
        unit = &stump->gameObject();
    }
    if (!unit) return b;
    b.at = unit->position();
    b.sun = board.sun;
    b.rows = board.rows;
    b.columns = board.columns;
    b.cells = board.cells;
    b.walkers = board.walkers;
    b.lawnRight = Zombie::kEntryX;

    float best = std::numeric_limits<float>::infinity();
    float leftX = best;
    std::vector<float> ys, xs;
    for (const auto& c : board.cells) {
        if (float d = (c.at - b.at).length(); d < best) {
            best = d;
            b.row = c.row;
            b.column = c.column;
        }
        leftX = std::min(leftX, c.at.x);
        ys.push_back(c.at.y);
        xs.push_back(c.at.x);
    }
    auto gap = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        float g = 0;
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i] - v[i - 1] > 0.05f && (g == 0 || v[i] - v[i - 1] < g)) g = v[i] - v[i - 1];
        return g > 0 ? g : 1.0f;
    };
    b.rowGap = gap(ys);
    b.columnGap = gap(xs);
    if (std::isfinite(leftX)) b.houseX = leftX - b.columnGap;

    for (StraightBullet* pea : world.findObjectsOfType<StraightBullet>()) {
        eng::GameObject& obj = pea->gameObject();
        if (pea->Camp != 1 || obj.destroyed() || !obj.activeInHierarchy()) continue;
        const bool fire = obj.compareTag("FirePea");
        if (!fire && !obj.compareTag("Pea")) continue;  // nothing a stump turns
        b.shots.push_back({pea->row, obj.position().x, pea->speed, fire});
    }
    b.mower.assign(static_cast<size_t>(std::max(board.rows, 0)), false);
    for (LawnMower* m : world.findObjectsOfType<LawnMower>())
        if (!m->canMove && !m->gameObject().destroyed() && m->row >= 0 && m->row < board.rows)
            b.mower[static_cast<size_t>(m->row)] = true;
    return b;
}

}  // namespace autoplay
