#pragma once
// Pooled short-lived effects (explosions, craters, falling heads, arms and armour, steel bombs,
// fire): per-kind queues of inactive copies, handed out active and taken back when they switch
// themselves off.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/json.h"
#include "platform/objects.h"

enum class PoolType : int32_t {
    Doom = 0,
    CherryBigBoom = 1,
    NormalCrater = 2,
    SteelBomb = 3,
    SteelBullet = 4,
    ZombieNormalHeadDrop = 5,
    ZombieNormalArmDrop = 6,
    ZombiePendantDrop = 7,
    Fire = 8,
};
const char* poolTypeName(PoolType t);

namespace eng {
class Template;
}

class DynamicObjectPoolManager : public eng::Component {
  public:
    static inline DynamicObjectPoolManager* Instance = nullptr;
    bool IsShuttingDown = false;
    // [{"type": 2, "template": "Prefabs/Effects/Pool/NormalCrater", "initialSize": 4}, ...]
    eng::Json poolTemplates = eng::Json::array();
    int defaultInitialSize = 10;

    void awake() override;
    void onDestroy() override;

    void RegisterTemplate(PoolType type, std::shared_ptr<const eng::Template> tmpl,
                          int initialSize);
    eng::GameObject* GetFromPool(PoolType type);
    void ReturnToPool(PoolType type, eng::GameObject* obj);
    void AttachWatcher(eng::GameObject* obj, PoolType type);
    void HandleDestroyed(PoolType type);

    // For callers that do not hold the manager. Without a live manager (a bare test world) a
    // one-off object stands in and is destroyed on return, so callers never get nothing.
    static eng::GameObject* GetObject(eng::World& world, PoolType type);
    static void ReturnObject(eng::World& world, PoolType type, eng::GameObject* obj);

    size_t queued(PoolType type) const;  // live copies waiting in the queue
    static void resetStatics() { Instance = nullptr; }

    template <class B>
    static void describe(B& b) {
        b.field("poolTemplates", &DynamicObjectPoolManager::poolTemplates)
            .field("defaultInitialSize", &DynamicObjectPoolManager::defaultInitialSize);
    }

  private:
    eng::GameObject* makeCopy(PoolType type);
    std::map<PoolType, std::deque<eng::Ref<eng::GameObject>>> poolDict_;
    std::map<PoolType, std::shared_ptr<const eng::Template>> templateDict_;
    int sceneLoadedSubscription_ = 0;
    bool registered_ = false;
};

// On every pooled copy: hands the copy back when it switches off, replaces it when destroyed.
class PooledObjectWatcher : public eng::Component {
  public:
    PoolType poolType = PoolType::Doom;
    void onDisable() override;
    void onDestroy() override;
};

// Switches its object off `seconds` after it is switched on: how pooled effects end.
class SwitchOffAfter : public eng::Component {
  public:
    float seconds = 1;
    void onEnable() override;
    void onDisable() override;
    template <class B>
    static void describe(B& b) {
        b.field("seconds", &SwitchOffAfter::seconds);
    }
};
