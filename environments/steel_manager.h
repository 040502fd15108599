#pragma once
// The steel lawn's bombardment: from 5 s after the battle starts, bombs leave a launch point off
// the lawn on a ballistic arc and explode on the plants where they land.
#include <cstdint>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/statics.h"
#include "platform/time.h"

class SteelManager : public eng::Component {
  public:
    static inline SteelManager* Instance = nullptr;
    // Declared for the steel lawn's later rules; nothing reads them yet.
    static inline bool IsSteelMap = true, IsExistBomberCore = true, IsExistDefenderCore = false;
    static constexpr double kStartDelay = 5;
    static constexpr float kBombingInterval = 5;

    eng::Ref<eng::GameObject> launchPoint;
    float endAreaX = 0;
    float endAreaWidth = 1;
    float endAreaYMin = 0, endAreaYMax = 5;
    float bombInitialSpeed = 5;
    float gravity = 9.81f;
    int32_t minBombsPerLaunch = 1, maxBombsPerLaunch = 5;
    float initialRotationOffset = 0;
    bool enableInFlightRotation = true;
    float inFlightRotationSpeed = 180;
    bool faceTowardsVelocity = true;
    bool isBombingActive = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;  // lays the shadows once the bombs have moved and animated

    void StartBombing();
    void StopBombing();
    float bombSpawnInterval() const { return _bombSpawnInterval; }
    void setBombSpawnInterval(float seconds);
    void SpawnBombs();

    // The velocity that carries a bomb from `from` to `to` under `gravity` in |dx| / speed
    // seconds, and that flight time.
    eng::Vec2 launchVelocity(eng::Vec2 from, eng::Vec2 to) const;
    float flightTime(eng::Vec2 from, eng::Vec2 to) const;
    // Where a bomb aimed at `target` comes down: kept within the level's rows.
    eng::Vec2 landingPoint(eng::Vec2 target) const;

    static void resetStatics() {
        Instance = nullptr;
        IsSteelMap = true;
        IsExistBomberCore = true;
        IsExistDefenderCore = false;
    }

    template <class B>
    static void describe(B& b) {
        b.field("launchPoint", &SteelManager::launchPoint)
            .field("endAreaX", &SteelManager::endAreaX)
            .field("endAreaWidth", &SteelManager::endAreaWidth)
            .field("endAreaYMin", &SteelManager::endAreaYMin)
            .field("endAreaYMax", &SteelManager::endAreaYMax)
            .field("bombInitialSpeed", &SteelManager::bombInitialSpeed)
            .field("gravity", &SteelManager::gravity)
            .field("minBombsPerLaunch", &SteelManager::minBombsPerLaunch)
            .field("maxBombsPerLaunch", &SteelManager::maxBombsPerLaunch)
            .field("initialRotationOffset", &SteelManager::initialRotationOffset)
            .field("enableInFlightRotation", &SteelManager::enableInFlightRotation)
            .field("inFlightRotationSpeed", &SteelManager::inFlightRotationSpeed)
            .field("faceTowardsVelocity", &SteelManager::faceTowardsVelocity)
            .op("StartBombing", &SteelManager::StartBombing)
            .op("StopBombing", &SteelManager::StopBombing)
            .op("SpawnBombs", &SteelManager::SpawnBombs);
    }

  private:
    void onGameStart();
    eng::Routine flight(eng::Ref<eng::GameObject> bomb, std::string name, float t);
    // A bomb in flight, for its shadow: where it will land and how far down it is (0 to 1).
    struct Falling {
        eng::Ref<eng::GameObject> bomb;
        std::string name;
        float groundY = 0;
        float progress = 0;
    };
    std::vector<Falling> falling_;
    void updateRotation(eng::GameObject& bomb, eng::Vec2 velocity, float dt) const;
    float _bombSpawnInterval = -1;
    int gameStartSubscription_ = 0;
};

LAWN_STATICS(SteelManager)
