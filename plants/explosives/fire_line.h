#pragma once
// A row on fire for one second: a flame on every cell of the row, and whatever of the burnt
// side enters the fire takes the line's damage (again on every new entry). Side 0 burns walkers,
// side 1 plants.
#include <cstdint>
#include <string>

#include "platform/objects.h"
#include "platform/physics.h"

class Jalapeno_FireLine : public eng::Component {
  public:
    static constexpr double kLifetime = 1;

    int32_t Camp = 0;
    int32_t Attack = 0;
    int32_t Row = 0;
    std::string Jalapeno_Fire;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void Destroy();

    template <class B>
    static void describe(B& b) {
        b.field("Camp", &Jalapeno_FireLine::Camp)
            .field("Attack", &Jalapeno_FireLine::Attack)
            .field("Row", &Jalapeno_FireLine::Row)
            .field("Jalapeno_Fire", &Jalapeno_FireLine::Jalapeno_Fire)
            .op("Destroy", &Jalapeno_FireLine::Destroy);
    }
};
