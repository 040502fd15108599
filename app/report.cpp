/*
 * Condenses frame times into a logarithmic histogram and builds the JSON run report from the
 * world, the run's statistics and registered callbacks, which share one process-wide list.
 */
#include "app/report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/world.h"

namespace app {
namespace {
// Built on first call, so registering during static initialisation works.
std::vector<ReportContributor>& contributors() {
    static std::vector<ReportContributor> c;
    return c;
}
}  // namespace

void FrameTimes::add(double seconds) {
    const double ms = seconds * 1e3;
    // 20 ms gives log10(20000) * 100 = 430.1, so bucket 430; percentileMs reads it back as the
    // bucket's logarithmic middle, about 20.2 ms.
    int b = ms > kLowestMs ? int(std::floor(std::log10(ms / kLowestMs) * kPerDecade)) : 0;
    ++buckets_[size_t(std::clamp(b, 0, kBuckets - 1))];
    ++count_;
}

double FrameTimes::percentileMs(double q) const {
    if (count_ == 0) return 0;
    // The frame at rank ceil(q * n), as a sorted list of every frame would give it.
    const long long rank =
        std::clamp<long long>((long long)std::ceil(q * double(count_)), 1, count_);
    // Rank is at least 1, since 0 would match the first bucket even when empty.
    long long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[size_t(b)];
        if (seen >= rank) return kLowestMs * std::pow(10.0, (b + 0.5) / kPerDecade);
    }
    return kLowestMs * std::pow(10.0, double(kBuckets) / kPerDecade);
}

void addReportContributor(ReportContributor fn) { contributors().push_back(std::move(fn)); }
void clearReportContributors() { contributors().clear(); }

eng::Json buildReport(eng::World& world, const RunStats& stats) {
    eng::Json r = eng::Json::object();
    r["scene"] = world.sceneName().empty() ? eng::Json() : eng::Json(world.sceneName());
    r["level"] = nullptr;
    r["outcome"] = nullptr;
    r["game_time"] = world.clock().time();
    r["sun"] = nullptr;
    r["plants"] = nullptr;
    r["cards"] = nullptr;
    r["zombies_spawned"] = nullptr;
    r["zombies_left"] = nullptr;
    // Runs in registration order after the nulls, so contributors can replace them, and before the
    // run statistics, which overwrite any same-named field.
    for (auto& c : contributors()) c(r);
    r["seed"] = stats.seed;
    r["frames"] = stats.frames;
    r["wall_time"] = stats.wallSeconds;
    r["first_frame_ms"] = stats.firstFrameSeconds * 1e3;
    r["frame_ms_p50"] = stats.frameTimes.percentileMs(0.5);
    r["frame_ms_p99"] = stats.frameTimes.percentileMs(0.99);
    return r;
}

}  // namespace app
