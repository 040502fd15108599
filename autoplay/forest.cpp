#include "autoplay/forest.h"

#include <algorithm>
#include <limits>

#include "autoplay/fields.h"

namespace autoplay {
namespace {

constexpr float kNone = std::numeric_limits<float>::max();

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One row as far as its bushes go.
struct BushRow {
    int row = 0;
    int bushes = 0;
    float bushX = kNone;    // the bush nearest the house
    float front = kNone;    // the walker nearest the house
    int firstShooter = -1;  // the pea shooter nearest the house, left of the bushes
};

class Clearer {
  public:
    Clearer(const Board& b, const Tunables& t, const ForestTunables& f) : b_(b), t_(t), f_(f) {}

    Decision best() {
        if (b_.bushes.empty() || b_.wholeColumn || b_.time < f_.after) return {};
        std::vector<BushRow> rows(static_cast<size_t>(std::max(b_.rows, 0)));
        for (int r = 0; r < b_.rows; ++r) rows[static_cast<size_t>(r)].row = r;
        for (const auto& bush : b_.bushes) {
            if (bush.row < 0 || bush.row >= b_.rows || bush.hp <= 0) continue;
            BushRow& r = rows[static_cast<size_t>(bush.row)];
            ++r.bushes;
            r.bushX = std::min(r.bushX, bush.x);
        }
        for (const auto& w : b_.walkers) {
            if (w.x < f_.calmX) return {};  // the house comes first
            if (w.row >= 0 && w.row < b_.rows) {
                BushRow& r = rows[static_cast<size_t>(w.row)];
                r.front = std::min(r.front, w.x);
            }
        }
        // Rows with the most bushes first, then the one whose bush is nearest the house.
        std::stable_sort(rows.begin(), rows.end(), [](const BushRow& a, const BushRow& c) {
            if (a.bushes != c.bushes) return a.bushes > c.bushes;
            return a.bushX < c.bushX;
        });
        for (BushRow& r : rows) {
            if (r.bushes == 0) break;
            for (int col = 0; col < b_.columns; ++col)
                if (const Cell* c = b_.cell(col, r.row);
                    c && c->at.x < r.bushX && listed(f_.peaShooters, c->plant)) {
                    r.firstShooter = col;
                    break;
                }
            if (r.firstShooter >= 0 && covered(r)) continue;
            if (Decision d = r.firstShooter >= 0 ? stump(r) : shooter(r); d.any()) return d;
        }
        return {};
    }

  private:
    // A stump between a pea shooter and the row's bushes already turns its peas.
    bool covered(const BushRow& r) const {
        for (const auto& c : b_.cells)
            if (c.row == r.row && c.column > r.firstShooter && c.at.x < r.bushX &&
                listed(f_.stumps, c.plant))
                return true;
        return false;
    }

    bool affordable(const Offer& o) const { return o.ready && b_.sun - o.cost >= f_.spareSun; }

    // Left of the bushes with half a cell to spare, and not into the mouth of a walker.
    bool room(const Cell& c, const BushRow& r) const {
        return c.at.x < r.bushX - 0.45f && c.at.x < r.front - 0.6f;
    }

    // The stump goes right of the row's shooters, at the stump column where it can, so that bushes
    // grown later are ahead of it too; a stump upgrade goes onto its plant instead.
    Decision stump(const BushRow& r) const {
        for (size_t i = 0; i < b_.cards.size(); ++i) {
            const Offer& o = b_.cards[i];
            if (!listed(f_.stumps, o.plant) || !affordable(o)) continue;
            int best = -1;
            for (int col = r.firstShooter + 1; col < b_.columns; ++col) {
                const Cell* c = b_.cell(col, r.row);
                const bool fits =
                    c && room(*c, r) && (o.base.empty() ? c->free : c->plant == o.base);
                if (col <= f_.stumpColumn) {
                    if (fits) best = col;
                    continue;
                }
                if (best >= 0) break;
                if (fits) {
                    best = col;
                    break;
                }
            }
            if (best >= 0)
                return {static_cast<int>(i),
                        best,
                        r.row,
                        false,
                        false,
                        -1,
                        -1,
                        "forest stump to clear the bushes"};
        }
        return {};
    }

    // A row with bushes and no pea shooter: the strongest one lit, at its nearest column to the
    // house that leaves a cell for the stump before the bushes.
    Decision shooter(const BushRow& r) const {
        int card = -1;
        float power = -1;
        for (size_t i = 0; i < b_.cards.size(); ++i) {
            const Offer& o = b_.cards[i];
            if (!listed(f_.peaShooters, o.plant) || !o.base.empty() || !affordable(o)) continue;
            const PlantPlan* p = t_.plan(o.plant);
            const float pw = p ? p->power : 0;
            if (pw > power) {
                power = pw;
                card = static_cast<int>(i);
            }
        }
        if (card < 0) return {};
        const PlantPlan* p = t_.plan(b_.cards[static_cast<size_t>(card)].plant);
        const int from = p ? std::clamp(p->columnMin, 0, b_.columns - 1) : 0;
        std::vector<int> order;
        for (int col = from; col < f_.stumpColumn; ++col) order.push_back(col);
        for (int col = from - 1; col >= 0; --col) order.push_back(col);
        for (int col : order) {
            const Cell* c = b_.cell(col, r.row);
            const Cell* next = b_.cell(col + 1, r.row);
            if (c && c->free && room(*c, r) && next && room(*next, r))
                return {card, col, r.row, false, false, -1, -1, "pea shooter to clear the bushes"};
        }
        return {};
    }

    const Board& b_;
    const Tunables& t_;
    const ForestTunables& f_;
};

}  // namespace

std::optional<ForestTunables> ForestTunables::fromJson(const eng::Json& j, std::string& error) {
    ForestTunables f;
    if (!j.is_object()) {
        error = "/forest: expected an object";
        return std::nullopt;
    }
    double spare = f.spareSun, column = f.stumpColumn, calm = f.calmX;
    if (!readNames(j, "stumps", f.stumps, error, "/forest") ||
        !readNames(j, "peaShooters", f.peaShooters, error, "/forest") ||
        !readField(j, "after", f.after, error, "/forest") ||
        !readField(j, "spareSun", spare, error, "/forest") ||
        !readField(j, "stumpColumn", column, error, "/forest") ||
        !readField(j, "calmX", calm, error, "/forest"))
        return std::nullopt;
    f.spareSun = static_cast<int>(spare);
    f.stumpColumn = static_cast<int>(column);
    f.calmX = static_cast<float>(calm);
    return f;
}

ForestTunables ForestTunables::shipped() {
    static const ForestTunables loaded = loadShipped<ForestTunables>("forest");
    return loaded;
}

Decision clearBushes(const Board& b, const Tunables& t, const ForestTunables& f) {
    return Clearer(b, t, f).best();
}

}  // namespace autoplay
