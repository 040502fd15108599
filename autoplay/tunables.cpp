/*
 * Turns the tuning JSON into a Tunables value and answers lookups on it. fromJson starts from the
 * struct's defaults, lays the single numbers over them, then the name lists, the role quotas and
 * the plans per plant, and gives up at the first bad entry with a message in `error`. Quotas and
 * plans look their role words up in one table, so both accept the same spellings. The result is
 * plain data: plan and chooserOrder only read it, and shipped keeps one loaded value and hands out
 * copies.
 */
#include "autoplay/tunables.h"

#include "autoplay/fields.h"

namespace autoplay {
namespace {
// The only role words the data may use, matched exactly and in lower case. A new Role needs a row
// here, or no quota or plant entry can name it.
const std::map<std::string, Role, std::less<>> kRoles{
    {"producer", Role::Producer}, {"shooter", Role::Shooter}, {"booster", Role::Booster},
    {"defender", Role::Defender}, {"trap", Role::Trap},       {"mine", Role::Mine},
    {"bomb", Role::Bomb},         {"squash", Role::Squash},   {"chomper", Role::Chomper},
    {"charm", Role::Charm},       {"upgrade", Role::Upgrade}, {"skip", Role::Skip}};

}  // namespace

// The pointer leads into `plants`, so it lasts only as long as this Tunables and its entry do;
// keep the copy returned by shipped in a variable before asking it for a plan. A plant without an
// entry gives null.
const PlantPlan* Tunables::plan(std::string_view plant) const {
    auto it = plants.find(plant);
    return it == plants.end() ? nullptr : &it->second;
}

// By day the priority list is returned as it stands. At night the night names lead and the rest
// follow in priority order: night {a, b} with priority {c, a, d} gives a, b, c, d.
std::vector<std::string> Tunables::chooserOrder(bool day) const {
    if (day) return chooserPriority;
    std::vector<std::string> order = chooserNightFirst;
    // The search runs over the growing list, so a name repeated within the priority list is also
    // added just once.
    for (const auto& name : chooserPriority)
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    return order;
}

std::optional<Tunables> Tunables::fromJson(const eng::Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "/: expected an object";
        return std::nullopt;
    }
    Tunables t;
    const std::string root;
    // The chain stops at the first read that fails, so `error` tells of that field and later ones
    // are not tried.
    if (!readField(j, "thinkEvery", t.thinkEvery, error, root) ||
        !readField(j, "producersPerRow", t.producersPerRow, error, root) ||
        !readField(j, "producerUntil", t.producerUntil, error, root) ||
        !readField(j, "producerFirstSun", t.producerFirstSun, error, root) ||
        !readField(j, "threatPerPower", t.threatPerPower, error, root) ||
        !readField(j, "defenderColumn", t.defenderColumn, error, root) ||
        !readField(j, "defenderMinThreat", t.defenderMinThreat, error, root) ||
        !readField(j, "mineLead", t.mineLead, error, root) ||
        !readField(j, "bombThreshold", t.bombThreshold, error, root) ||
        !readField(j, "emergencyX", t.emergencyX, error, root) ||
        !readField(j, "squashMinHp", t.squashMinHp, error, root) ||
        !readField(j, "charmMinHp", t.charmMinHp, error, root) ||
        !readField(j, "defenderWorn", t.defenderWorn, error, root) ||
        !readField(j, "producerLateSun", t.producerLateSun, error, root) ||
        !readField(j, "traceEvery", t.traceEvery, error, root) ||
        !readField(j, "producerEvery", t.producerEvery, error, root) ||
        !readField(j, "producerPayback", t.producerPayback, error, root) ||
        !readField(j, "lastClear", t.lastClear, error, root) ||
        !readField(j, "passerLead", t.passerLead, error, root) ||
        !readField(j, "moveRoom", t.moveRoom, error, root) ||
        !readField(j, "saveBelow", t.saveBelow, error, root) ||
        !readField(j, "walkSpeed", t.walkSpeed, error, root) ||
        !readField(j, "powerDamage", t.powerDamage, error, root) ||
        !readField(j, "wallHold", t.wallHold, error, root) ||
        !readField(j, "shortBy", t.shortBy, error, root))
        return std::nullopt;
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(t.thinkEvery > 0)) {
        error = "/thinkEvery: expected a positive number";
        return std::nullopt;
    }
    if (!(t.walkSpeed > 0) || !(t.powerDamage > 0)) {
        // When both are bad, walkSpeed is the one named.
        error = t.walkSpeed > 0 ? "/powerDamage: expected a positive number"
                                : "/walkSpeed: expected a positive number";
        return std::nullopt;
    }
    if (!readNames(j, "chooserPriority", t.chooserPriority, error, root) ||
        !readNames(j, "chooserNightFirst", t.chooserNightFirst, error, root) ||
        !readNames(j, "spikeFirst", t.spikeFirst, error, root) ||
        !readNames(j, "passers", t.passers, error, root))
        return std::nullopt;
    // Without this key the map stays empty; a role not listed has no entry at all, while a listed
    // 0 is stored as 0.
    if (j.contains("chooserQuota")) {
        const auto& q = j["chooserQuota"];
        if (!q.is_object()) {
            error = "/chooserQuota: expected an object of roles";
            return std::nullopt;
        }
        for (const auto& [name, n] : q.items()) {
            auto role = kRoles.find(name);
            if (role == kRoles.end()) {
                error = "/chooserQuota/" + name + ": unknown role";
                return std::nullopt;
            }
            // The type is tested first, so the conversion runs only on whole numbers: 0 and 2
            // pass, 2.5 and -1 are refused.
            if (!n.is_number_integer() || n.get<int>() < 0) {
                error = "/chooserQuota/" + name + ": expected a count";
                return std::nullopt;
            }
            t.chooserQuota[role->second] = n.get<int>();
        }
    }
    if (j.contains("plants")) {
        const auto& plants = j["plants"];
        if (!plants.is_object()) {
            error = "/plants: expected an object of plant names";
            return std::nullopt;
        }
        for (const auto& [name, entry] : plants.items()) {
            const std::string at = "/plants/" + name;
            if (!entry.is_object() || !entry.contains("role") || !entry["role"].is_string()) {
                error = at + ": expected an object with a role";
                return std::nullopt;
            }
            auto role = kRoles.find(entry["role"].get<std::string>());
            if (role == kRoles.end()) {
                error = at + "/role: unknown role \"" + entry["role"].get<std::string>() + "\"";
                return std::nullopt;
            }
            // A fresh plan for each entry: flags or columns left out keep the struct's defaults,
            // not the values of the plant before.
            PlantPlan p;
            p.role = role->second;
            if (!readField(entry, "power", p.power, error, at) ||
                !readField(entry, "reach", p.reach, error, at) ||
                !readField(entry, "threshold", p.threshold, error, at))
                return std::nullopt;
            // Each key is paired with a pointer to its member of `p`, so one loop reads both
            // flags. Only a JSON boolean will do; 1 is refused.
            for (auto [key, flag] : {std::pair{"stopgap", &p.stopgap}, std::pair{"pea", &p.pea}}) {
                if (!entry.contains(key)) continue;
                if (!entry[key].is_boolean()) {
                    error = at + "/" + key + ": expected true or false";
                    return std::nullopt;
                }
                *flag = entry[key].get<bool>();
            }
            if (entry.contains("columns")) {
                const auto& c = entry["columns"];
                // The order of the tests matters: the size is known before the elements are
                // touched, and their types before they are converted. [3, 3] means a single
                // column, [5, 2] is refused.
                if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() ||
                    !c[1].is_number_integer() || c[0].get<int>() > c[1].get<int>()) {
                    error = at + "/columns: expected [first, last] columns";
                    return std::nullopt;
                }
                p.columnMin = c[0].get<int>();
                p.columnMax = c[1].get<int>();
            }
            t.plants[name] = p;
        }
    }
    return t;
}

// The static is filled on the first call, so data changed later in the run is not picked up.
// Callers get a copy and may alter it without affecting each other.
Tunables Tunables::shipped() {
    static const Tunables loaded = loadShipped<Tunables>(nullptr);
    return loaded;
}

}  // namespace autoplay
