#pragma once
// The one-line JSON run report (--report). Game modules contribute the battle's values; a value
// no module knows yet stays null.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace eng {
class World;
}

namespace app {

// How long frames took, kept as a histogram of about 2 % wide buckets: bounded however long the
// run, and exact enough for percentiles.
class FrameTimes {
  public:
    void add(double seconds);
    long long count() const { return count_; }
    // The q-quantile (0..1) in milliseconds; 0 with no frames.
    double percentileMs(double q) const;

  private:
    static constexpr int kPerDecade = 100;
    static constexpr double kLowestMs = 1e-3;            // 1 us; faster frames count as this
    static constexpr int kBuckets = 7 * kPerDecade + 1;  // up to 10 s
    std::vector<long long> buckets_ = std::vector<long long>(kBuckets, 0);
    long long count_ = 0;
};

struct RunStats {
    long long frames = 0;
    double wallSeconds = 0;
    // The work of each frame: events, logic, sound and drawing with the present, without the
    // wait that keeps a throttled run in real time.
    FrameTimes frameTimes;
    // From the start of the run until the first frame had been drawn and presented.
    double firstFrameSeconds = 0;
    // The random source's seed, given or drawn: a run without --seed replays with it.
    uint64_t seed = 0;
};

// Fields named here: scene, level, outcome, game_time, sun, plants, zombies_spawned,
// zombies_left, seed, frames, wall_time, first_frame_ms, frame_ms_p50, frame_ms_p99.
using ReportContributor = std::function<void(eng::Json& report)>;
void addReportContributor(ReportContributor fn);
void clearReportContributors();

eng::Json buildReport(eng::World& world, const RunStats& stats);

}  // namespace app
