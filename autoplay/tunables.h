#pragma once
// What the built-in player knows about each plant and how boldly it plays, read from data so it
// can be tuned without a rebuild.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace autoplay {

enum class Role {
    Producer,
    Shooter,
    Booster,
    Defender,
    Trap,
    Mine,
    Bomb,
    Squash,
    Chomper,
    Charm,
    Upgrade,
    Skip
};

struct PlantPlan {
    Role role = Role::Skip;
    float power = 0;    // shooters: how much of a row's threat it answers
    int columnMin = 0;  // preferred columns, inclusive
    int columnMax = 8;
    int reach = 1;         // bombs: cells around the target that the blast takes
    float threshold = 0;   // bombs: walker hit points in reach worth the blast (0: the default)
    bool stopgap = false;  // shooters: dug up to make room for a stronger one
    bool pea = false;      // shooters: fires peas, which a torchwood lights
};

struct Tunables {
    double thinkEvery = 0.2;      // game seconds between decisions
    float producersPerRow = 1.6;  // producers wanted per lawn row
    double producerUntil = 160;   // no new producers after this much battle time
    int producerFirstSun = 50;    // sun kept for a first shooter before producing
    float threatPerPower = 500;   // walker hit points one unit of shooter power holds off
    int defenderColumn = 6;
    int defenderMinThreat = 300;  // a row gets a defender once this much walks on it
    float mineLead = 3.6;         // world units a walker must be away while a mine arms
    float bombThreshold = 1100;   // walker hit points a blast must take
    float emergencyX = -1.2;      // a walker left of this is about to reach the house
    int squashMinHp = 500;
    int charmMinHp = 800;
    float defenderWorn = 0.35f;   // a defender below this share of its hit points counts as gone
    double producerLateSun = 50;  // sun kept besides the cost when replacing a lost producer
    std::vector<std::string> spikeFirst;  // walkers whose rolling balls a trap in front stops
    // Walkers that pass every plant and that only a blast stops: once one has been seen, each
    // row keeps a mine waiting for the next.
    std::vector<std::string> passers;
    float passerLead = 5.8f;  // world units a passer must be away while a mine arms for it
    float moveRoom = 0.6f;    // world units ahead of a passer that a moved mine lands
    // A row under attack with nothing to shoot: moves scored below this wait until the sun
    // left over still pays for a shooter.
    float saveBelow = 0;
    // A producer's sun comes every `producerEvery` seconds; one is planted only while the
    // level's time left pays back `producerPayback` times its cost, counting `lastClear` seconds
    // for the last wave.
    double producerEvery = 24;
    float producerPayback = 1.5f;
    double lastClear = 30;
    // Each row's need: the shooter power that kills its walkers, in the order they come, before
    // each reaches the row's front plant. Walkers cover `walkSpeed` world units a second, one
    // unit of power deals `powerDamage` a second, and a sound defender holds them `wallHold`
    // seconds more. A row short of power by more than `shortBy` is answered before producers.
    float walkSpeed = 0.23f;
    float powerDamage = 14;
    float wallHold = 60;
    float shortBy = -1;     // below 0: rows are judged by `threatPerPower` alone
    double traceEvery = 0;  // game seconds between board lines in the log; 0 for none
    std::vector<std::string> chooserPriority;
    // On a night lawn these go before the priority list: the night starts with 50 sun, and a
    // sun shroom costs 25 where a sunflower costs 50.
    std::vector<std::string> chooserNightFirst;
    // Cards of a role taken from the chooser before the priority list fills the rest.
    std::map<Role, int> chooserQuota;
    std::map<std::string, PlantPlan, std::less<>> plants;

    const PlantPlan* plan(std::string_view plant) const;
    // The chooser's order of preference on a day or a night lawn.
    std::vector<std::string> chooserOrder(bool day) const;

    // Unknown roles and wrong types are errors naming the path; nothing is half-read.
    static std::optional<Tunables> fromJson(const eng::Json& j, std::string& error);
    // The shipped tunables ("Json/Autoplay"); the defaults with a log line when they are broken.
    static Tunables shipped();
};

}  // namespace autoplay
