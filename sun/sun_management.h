#pragma once
// The battle's sky-sun source and the container of every sun object; it also turns left
// presses on sun into pick-ups.
#include <string>

#include "platform/objects.h"

class SunManagement : public eng::Component {
  public:
    static constexpr float leftEdge = -4.4f;
    static constexpr float rightEdge = 2.8f;
    static constexpr float kFullMoonAbove = 3;  // r in [0, 10]: a full moon about 7 in 10
    static constexpr const char* kSunLayer = "Sun";

    std::string daySun = "Prefabs/Sun/Sun";
    std::string fullMoon = "Prefabs/Sun/FullMoon";
    std::string crescentMoon = "Prefabs/Sun/CrescentMoon";
    std::string createFunc;
    float minInterval = 10;
    float maxInterval = 20;
    float posY = 3.4f;

    void awake() override;
    void start() override;
    void update() override;

    void createSun();
    void createMoon();

    template <class B>
    static void describe(B& b) {
        b.field("daySun", &SunManagement::daySun)
            .field("fullMoon", &SunManagement::fullMoon)
            .field("crescentMoon", &SunManagement::crescentMoon)
            .field("minInterval", &SunManagement::minInterval)
            .field("maxInterval", &SunManagement::maxInterval)
            .field("posY", &SunManagement::posY)
            .op("createSun", &SunManagement::createSun)
            .op("createMoon", &SunManagement::createMoon);
    }

  private:
    void scheduleNext();
    void spawnSky(const std::string& key);
};
