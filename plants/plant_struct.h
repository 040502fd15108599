#pragma once
// The plant catalogue: one row per plant the player can own. A row's plantName is also its
// resource key ("Prefabs/Plants/" + name, "Sprites/Plants/" + name) and its card key.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class EnvironmentType : int32_t {
    Day = 0,
    SnowIce = 1,
    Forest = 2,
    Steel = 3,
    Special = 4,
    Phonograph = 5,
    Other = 6,
    Collaboration = 7,
};

// A value record; empty strings stand for "none".
struct PlantStruct {
    int32_t id = 0;
    int32_t GetLevel = 0;
    int32_t Cost = 0;
    int32_t HP = 0;
    float CD = 0;
    EnvironmentType envType = EnvironmentType::Day;
    std::string plantName;
    std::string ChineseName;
    std::string briefIntroduction;
    std::string CompletedIntroduction;
    bool IsPurpleCard = false;
    std::string BasePlantName;

    bool operator==(const PlantStruct&) const = default;
};

// Static lookups over the catalogue. Single-record lookups return a copy of the first match in
// list order, or the all-zero record; list lookups return copies in list order.
class PlantStructManager {
  public:
    static const std::vector<PlantStruct>& PlantStructDatabase();

    static PlantStruct GetPlantStructById(int32_t PlantStructId);
    static PlantStruct GetPlantStructByName(std::string_view PlantStructName);
    static PlantStruct GetPlantStructByGetLevel(int32_t GetLevel);
    static std::vector<PlantStruct> GetPlantStructsByGetLevel(int32_t GetLevel);
    static std::vector<PlantStruct> GetPlantStructByEnvironment(EnvironmentType envType);
    // field "id" (int32_t value) or "envtype" (EnvironmentType value), compared in lower case.
    static std::vector<PlantStruct> MatchPlantStruct(std::string_view field, const std::any& value);
    static int32_t GetDataBaseLength();
    // What a seed card of `name` is built from: its catalogue row, or a card that plants
    // something outside the catalogue (the random gift box); the all-zero record otherwise.
    static PlantStruct GetCardStructByName(std::string_view name);
};
