#pragma once
// Stand-in for the row fire of the explosive plants until it exists: burns once what stands in
// its row when it starts (side 0 walkers, side 1 plants) and records each line made.
#include <cstdint>
#include <vector>

#include "platform/objects.h"

class FireLineStandin : public eng::Component {
  public:
    struct Made {
        int32_t Camp, Attack, Row;
    };
    static inline std::vector<Made> made;
    static void resetStatics() { made.clear(); }

    int32_t Camp = 0;
    int32_t Attack = 0;
    int32_t Row = 0;

    void start() override;

    template <class B>
    static void describe(B& b) {
        b.field("Camp", &FireLineStandin::Camp)
            .field("Attack", &FireLineStandin::Attack)
            .field("Row", &FireLineStandin::Row);
    }
};
