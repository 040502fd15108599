#pragma once
// The two forest meters beside a forest lawn. The forest value falls with the player's forest
// plants and projectiles, the polluted value with the forest walkers; each counts down, releases
// its leaf wave at 0 and starts again. The value glides to its target on the game clock.
#include <cstdint>

#include "platform/objects.h"
#include "platform/time.h"

class ForestMeter : public eng::Component {
  public:
    eng::Ref<eng::GameObject> slider;  // carries an eng::Slider, 0 .. maxValue
    int32_t maxValue = 100;
    int32_t initialValue = 30;
    float smoothSpeed = 1;
    eng::RoutineId currentMove;

    void update() override;

    void SetSliderValueSmooth(int32_t newValue);
    void IncreaseSliderValueSmooth(int32_t increment);
    virtual void DecreaseSliderValueSmooth(int32_t decrement) = 0;

    float value() const { return value_; }
    int32_t target() const { return target_; }
    bool moving() const { return static_cast<bool>(currentMove); }
    // Shows `v` at once, without a move (tests and the start value).
    void setValueNow(float v);

  protected:
    // The meter reached 0 at the end of a move.
    virtual void reachedZero() = 0;
    bool usable() const { return gameObject().activeInHierarchy(); }
    static void show(eng::GameObject* wave, eng::GameObject* sign);

  private:
    eng::Routine move(int32_t target);
    void arrive(int32_t target);
    void showValue();
    bool decided_ = false;
    float value_ = 20;
    int32_t target_ = 20;
};

class ForestSlider : public ForestMeter {
  public:
    eng::Ref<eng::GameObject> goodLeafs, goodLeafsSign;

    void DecreaseSliderValueSmooth(int32_t decrement) override;
    void plantBuff();
    void woodDreamBuff();

    // The battle's forest meter, when there is one.
    static ForestSlider* current();
    // The meter on `meter` (a plant's forestSlider), else the battle's; null outside a battle.
    static ForestSlider* of(eng::GameObject* meter);

    template <class B>
    static void describe(B& b) {
        b.field("slider", &ForestSlider::slider)
            .field("maxValue", &ForestSlider::maxValue)
            .field("initialValue", &ForestSlider::initialValue)
            .field("smoothSpeed", &ForestSlider::smoothSpeed)
            .field("goodLeafs", &ForestSlider::goodLeafs)
            .field("goodLeafsSign", &ForestSlider::goodLeafsSign)
            .op("plantBuff", &ForestSlider::plantBuff)
            .op("woodDreamBuff", &ForestSlider::woodDreamBuff);
    }

  protected:
    void reachedZero() override;
};

class ZombieForestSlider : public ForestMeter {
  public:
    eng::Ref<eng::GameObject> badLeafs, badLeafsSign;

    void DecreaseSliderValueSmooth(int32_t decrement) override;
    void zombieBuff();

    static ZombieForestSlider* current();
    static ZombieForestSlider* of(eng::GameObject* meter);

    template <class B>
    static void describe(B& b) {
        b.field("slider", &ZombieForestSlider::slider)
            .field("maxValue", &ZombieForestSlider::maxValue)
            .field("initialValue", &ZombieForestSlider::initialValue)
            .field("smoothSpeed", &ZombieForestSlider::smoothSpeed)
            .field("badLeafs", &ZombieForestSlider::badLeafs)
            .field("badLeafsSign", &ZombieForestSlider::badLeafsSign)
            .op("zombieBuff", &ZombieForestSlider::zombieBuff);
    }

  protected:
    void reachedZero() override;
};
