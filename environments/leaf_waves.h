#pragma once
// The leaf waves the forest meters release, the leaf decoration, and the forest option dialog.
#include <cstdint>
#include <string>

#include "platform/animation.h"
#include "platform/objects.h"

// Good leaves: poison every walker on the field each time the wave is shown.
class Leafs_Good : public eng::Component {
  public:
    static constexpr int32_t kLayers = 50;
    static constexpr int32_t kDreamLayers = 10;
    void onEnable() override;
    // Called by the wave's clip when it has played: hidden, it can act again.
    void hideWave() { gameObject().setActive(false); }

    template <class B>
    static void describe(B& b) {
        b.op("hideWave", &Leafs_Good::hideWave);
    }
};

// Bad leaves: every walker turns berserk; from difficulty 3 forest walkers double their points.
class Leafs_Bad : public eng::Component {
  public:
    void onEnable() override;
    void hideWave() { gameObject().setActive(false); }

    template <class B>
    static void describe(B& b) {
        b.op("hideWave", &Leafs_Bad::hideWave);
    }
};

class Leaf : public eng::Component {
  public:
    int32_t row = 0;
    std::string leafDrops;
    eng::Ref<eng::GameObject> forestZombie;
    eng::Ref<eng::Animator> leafAnimator;

    void start() override;
    void returnStatusToFalse();

    template <class B>
    static void describe(B& b) {
        b.field("row", &Leaf::row)
            .field("leafDrops", &Leaf::leafDrops)
            .field("forestZombie", &Leaf::forestZombie)
            .op("returnStatusToFalse", &Leaf::returnStatusToFalse);
    }
};
