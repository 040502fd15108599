#pragma once
// A level's spawn schedule as read from its data file: the nodes, flag waves and walker weights.
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"

// One node of a schedule. Absent values read as false and 0.
struct TimeNode {
    bool isWave = false;       // a flag wave: waits for an empty field
    float deltaTime = 0;       // seconds after the previous node's start
    bool isFinalWave = false;  // recomputed after loading: the last flag wave only
};

struct ZombieWeight {
    std::string name;  // template name under "Prefabs/Zombies"
    float weight = 0;
    int fromNode = 0;  // "fromNode": joins the mix at this node, so later waves grow harder
};

// A level's schedule, "Json/ZombieData/Level"+N.
struct TimeNodes {
    int totalZombies = 0;
    std::vector<TimeNode> info;
    std::vector<ZombieWeight> zombieWeights;

    // Reads a parsed schedule. Problems (wrong types, negative numbers, unknown walker names
    // when `knownNames` is given) are appended to `problems`; the bad entries are left out.
    static TimeNodes fromJson(const eng::Json& j, std::vector<std::string>& problems,
                              const std::map<std::string, int>* knownNames = nullptr);
};
