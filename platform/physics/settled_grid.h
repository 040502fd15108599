#pragma once
// Areas that stand still, kept in a uniform grid instead of the broad-phase tree (internal to
// platform/physics). A lawn's sight boxes run the length of a row and overlap one another, which
// leaves a tree little to prune; a grid finds the few cells under a box at once. It is built
// whole from its areas when they change, which for still areas is seldom.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::phys {

class SettledGrid {
  public:
    // Boxes are widened by this before they are filed: shapes that Box2D counts as touching
    // (within ten float epsilons) must share a cell.
    static constexpr float kMargin = 1e-3f;

    struct Item {
        uint32_t id;
        b2AABB box;
    };

    // Files every item anew.
    void build(const std::vector<Item>& items) {
        entries_.clear();
        starts_.clear();
        if (items.empty()) {
            cols_ = rows_ = 0;
            return;
        }
        b2AABB all = widened(items.front().box);
        for (const Item& it : items) all.Combine(widened(it.box));
        origin_ = all.lowerBound;
        upper_ = all.upperBound;
        const b2Vec2 extent = all.upperBound - all.lowerBound;
        // Cells of a unit or more, no more than kMaxCells along a side.
        cell_ = std::max({1.0f, extent.x / kMaxCells, extent.y / kMaxCells});
        inv_ = 1.0f / cell_;
        cols_ = std::clamp(static_cast<int>(extent.x * inv_) + 1, 1, kMaxCells + 1);
        rows_ = std::clamp(static_cast<int>(extent.y * inv_) + 1, 1, kMaxCells + 1);
        // Two passes: count per cell, then place, so each cell's entries sit together in
        // the order the items came.
        std::vector<uint32_t> count(static_cast<size_t>(cols_) * rows_ + 1, 0);
        for (const Item& it : items) {
            const Span s = span(widened(it.box));
            for (int y = s.y0; y <= s.y1; ++y)
                for (int x = s.x0; x <= s.x1; ++x) ++count[index(x, y) + 1];
        }
        for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
        starts_ = count;
        entries_.resize(count.back());
        for (const Item& it : items) {
            const b2AABB box = widened(it.box);
            const Span s = span(box);
            for (int y = s.y0; y <= s.y1; ++y)
                for (int x = s.x0; x <= s.x1; ++x)
                    entries_[count[index(x, y)]++] = {it.id, box, static_cast<int16_t>(s.x0),
                                                      static_cast<int16_t>(s.y0)};
        }
    }

    // Calls fn(id) once for every item whose widened box overlaps `box`.
    template <class F>
    void query(const b2AABB& box, F&& fn) const {
        if (cols_ == 0) return;
        if (box.upperBound.x < origin_.x || box.upperBound.y < origin_.y ||
            box.lowerBound.x > upper_.x || box.lowerBound.y > upper_.y)
            return;
        const Span s = span(box);
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) {
                const size_t c = index(x, y);
                for (uint32_t i = starts_[c]; i < starts_[c + 1]; ++i) {
                    const Entry& e = entries_[i];
                    // Filed in several cells: told only in the first cell both boxes share.
                    if (x != std::max(s.x0, int(e.x0)) || y != std::max(s.y0, int(e.y0))) continue;
                    if (b2TestOverlap(e.box, box)) fn(e.id);
                }
            }
    }

  private:
    static constexpr int kMaxCells = 64;
    struct Entry {
        uint32_t id;
        b2AABB box;
        int16_t x0, y0;  // the item's first cell
    };
    struct Span {
        int x0, y0, x1, y1;
    };
    static b2AABB widened(const b2AABB& b) {
        b2AABB w;
        w.lowerBound = b.lowerBound - b2Vec2(kMargin, kMargin);
        w.upperBound = b.upperBound + b2Vec2(kMargin, kMargin);
        return w;
    }
    int cellOf(float v, float origin, int n) const {
        const float f = std::floor((v - origin) * inv_);
        if (!(f > 0)) return 0;  // below the grid (or not a number)
        return f >= float(n - 1) ? n - 1 : static_cast<int>(f);
    }
    Span span(const b2AABB& b) const {
        return {cellOf(b.lowerBound.x, origin_.x, cols_), cellOf(b.lowerBound.y, origin_.y, rows_),
                cellOf(b.upperBound.x, origin_.x, cols_), cellOf(b.upperBound.y, origin_.y, rows_)};
    }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * cols_ + x; }

    b2Vec2 origin_{0, 0}, upper_{0, 0};
    float cell_ = 1, inv_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<uint32_t> starts_;  // per cell, where its entries begin; one past the last
    std::vector<Entry> entries_;
};

}  // namespace eng::phys
