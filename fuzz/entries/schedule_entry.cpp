// Spawn schedules: the reader, with the values the spawner divides and counts with checked.
#include <cmath>

#include "fuzz/entries/checks.h"
#include "platform/json.h"
#include "platform/log.h"
#include "zombies/spawn_schedule.h"

namespace fuzz {

Outcome schedule(std::string_view input) {
    Outcome out;
    // Cleared first so that reported() can only find messages about this input.
    eng::log::clearHistory();
    auto json = eng::parseJson(input, kSource);
    if (!json) {
        if (!reported(kSource)) out.problem = "JSON refused without a message naming the file";
        return out;
    }
    // The reader gets this table, and the weights it keeps are checked against the same one below.
    static const std::map<std::string, int> walkers = {
        {"Zombie", 0}, {"ConeZombie", 1}, {"BucketZombie", 2}, {"FlagZombie", 3}};
    std::vector<std::string> problems;
    TimeNodes nodes = TimeNodes::fromJson(*json, problems, &walkers);
    // Nodes alone decide acceptance; weights without a node do not count.
    out.accepted = !nodes.info.empty();
    if (nodes.totalZombies < 0) out.problem = "negative walker total";
    for (auto& n : nodes.info)
        if (!(n.deltaTime >= 0) || !std::isfinite(n.deltaTime))
            out.problem = "node time not a time";
    for (auto& w : nodes.zombieWeights) {
        // Zero is allowed. NaN fails the comparison and infinity fails isfinite().
        if (!(w.weight >= 0) || !std::isfinite(w.weight)) out.problem = "weight not a weight";
        if (!walkers.count(w.name)) out.problem = "unknown walker kept";
    }
    return out;
}

}  // namespace fuzz
