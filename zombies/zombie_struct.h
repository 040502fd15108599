#pragma once
// The walker catalogue: one fixed record per walker kind, built once on first use. A record's
// zombieName is the name of its template under "Prefabs/Zombies" and of its almanac picture.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plants/plant_struct.h"

// A value record; the empty record has every number 0 and every string empty.
struct ZombieStruct {
    int32_t id = 0;
    int32_t Cost = 0;
    int32_t CD = 0;
    EnvironmentType envType = EnvironmentType::Day;
    std::string zombieName;
    std::string ChineseName;
    std::string ZombieIntroduction;
    int32_t BaseHP = 0;
    int32_t Armor1HP = 0;  // head armour
    int32_t Armor2HP = 0;  // held armour (door)
    int32_t showLevel = 0;

    ZombieStruct() = default;
    ZombieStruct(int32_t id, int32_t Cost, int32_t CD, EnvironmentType envType,
                 std::string zombieName, std::string ChineseName, std::string ZombieIntroduction,
                 int32_t baseHP, int32_t armor1HP, int32_t armor2HP, int32_t showLevel);

    bool operator==(const ZombieStruct&) const = default;
};

// Static lookups over the catalogue. Single-record lookups return a copy of the first match in
// table order, or the empty record; list lookups return copies in table order.
class ZombieStructManager {
  public:
    static const std::vector<ZombieStruct>& ZombieStructDatabase();

    static ZombieStruct GetZombieStructById(int32_t ZombieStructId);
    static ZombieStruct GetZombieStructByCost(int32_t Cost);
    static std::vector<ZombieStruct> GetZombieStructByEnvironment(EnvironmentType envType);
    static std::vector<ZombieStruct> GetZombieStructByLevel(int32_t level);
    // field "id" (int32_t value) or "envtype" (EnvironmentType value), in any letter case.
    static std::vector<ZombieStruct> MatchZombieStruct(std::string_view field,
                                                       const std::any& value);
    static int32_t GetDataBaseLength();
};
