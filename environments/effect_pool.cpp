/*
 * Keeps a queue of sleeping effect copies for each PoolType and reuses them. GetObject() wakes a
 * copy, and when that copy is switched off its PooledObjectWatcher puts it back through
 * ReturnToPool(); if it is destroyed instead, the watcher has a replacement made. All copies are
 * created as children of the single manager in Instance. A type must be registered before
 * GetFromPool() can serve it, and IsShuttingDown stops the watchers from refilling the pools while
 * the manager is torn down.
 */
#include "environments/effect_pool.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

const char* poolTypeName(PoolType t) {
    switch (t) {
        case PoolType::Doom:
            return "Doom";
        case PoolType::CherryBigBoom:
            return "CherryBigBoom";
        case PoolType::NormalCrater:
            return "NormalCrater";
        case PoolType::SteelBomb:
            return "SteelBomb";
        case PoolType::SteelBullet:
            return "SteelBullet";
        case PoolType::ZombieNormalHeadDrop:
            return "ZombieNormalHeadDrop";
        case PoolType::ZombieNormalArmDrop:
            return "ZombieNormalArmDrop";
        case PoolType::ZombiePendantDrop:
            return "ZombiePendantDrop";
        case PoolType::Fire:
            return "Fire";
    }
    return "Unknown";
}

void DynamicObjectPoolManager::awake() {
    // Only one manager may be live. A second one destroys itself before it sets registered_, so
    // its onDestroy() leaves Instance and the scene subscription alone.
    if (Instance && Instance != this) {
        world().destroy(&gameObject());
        return;
    }
    Instance = this;
    registered_ = true;
    if (!gameObject().parent()) world().keepAcrossScenes(&gameObject());
    for (auto& item : poolTemplates) {
        // A bad entry is skipped with a warning and the remaining entries are still registered.
        if (!item.is_object() || !item.contains("type") || !item["type"].is_number_integer() ||
            !item.contains("template") || !item["template"].is_string()) {
            eng::log::warn(
                "DynamicObjectPoolManager: an entry of poolTemplates is not "
                "{\"type\": n, \"template\": key}");
            continue;
        }
        std::string key = item["template"].get<std::string>();
        auto tmpl = eng::resources::loadTemplate(key);
        if (!tmpl) {
            eng::log::warn("DynamicObjectPoolManager: template not found: " + key);
            continue;
        }
        // A missing or non-integer size becomes 0, which RegisterTemplate() replaces with
        // defaultInitialSize.
        int size = item.contains("initialSize") && item["initialSize"].is_number_integer()
                       ? item["initialSize"].get<int>()
                       : 0;
        RegisterTemplate(static_cast<PoolType>(item["type"].get<int>()), tmpl, size);
    }
    sceneLoadedSubscription_ = world().sceneLoaded.add([this](const std::string&) {
        // Whatever was handed out belonged to the old scene: take it all back.
        std::vector<eng::Ref<eng::GameObject>> out;
        // The active children are collected first and switched off afterwards, because
        // setActive(false) runs the watchers, and these change the pools. References are held
        // since a handler may destroy an object still on the list.
        for (size_t i = 0; i < gameObject().childCount(); ++i)
            if (gameObject().child(i)->activeSelf()) out.emplace_back(gameObject().child(i));
        for (auto& o : out)
            if (o) o->setActive(false);
    });
}

void DynamicObjectPoolManager::onDestroy() {
    if (!registered_) return;
    // Set before the copies go, so that their watchers neither queue them nor ask for
    // replacements.
    IsShuttingDown = true;
    world().sceneLoaded.remove(sceneLoadedSubscription_);
    if (Instance == this) Instance = nullptr;
}

// Makes a sleeping copy but does not queue it; the caller either queues it or hands it out. Null
// if the type has no template or the spawn fails.
eng::GameObject* DynamicObjectPoolManager::makeCopy(PoolType type) {
    auto it = templateDict_.find(type);
    if (it == templateDict_.end()) return nullptr;
    eng::GameObject* copy = world().spawn(*it->second, &gameObject());
    if (!copy) return nullptr;
    AttachWatcher(copy, type);
    return copy;
}

void DynamicObjectPoolManager::RegisterTemplate(PoolType type,
                                                std::shared_ptr<const eng::Template> tmpl,
                                                int initialSize) {
    if (templateDict_.count(type) || !tmpl || tmpl->roots.empty()) return;  // first one wins
    // Copies are made asleep: one wakes only when it is handed out.
    auto asleep = std::make_shared<eng::Template>(*tmpl);
    asleep->roots.resize(1);
    asleep->roots[0].active = false;
    // Must be stored before the loop below, because makeCopy() looks the template up here.
    templateDict_[type] = std::move(asleep);
    auto& queue = poolDict_[type];
    int n = initialSize > 0 ? initialSize : defaultInitialSize;
    for (int i = 0; i < n; ++i)
        if (auto* c = makeCopy(type)) queue.emplace_back(c);
}

eng::GameObject* DynamicObjectPoolManager::GetFromPool(PoolType type) {
    auto it = poolDict_.find(type);
    if (it == poolDict_.end()) {
        eng::log::warn(fmt::format("{0}: the pool {1} does not exist; register {1} first",
                                   gameObject().name(), poolTypeName(type)));
        return nullptr;
    }
    auto& queue = it->second;
    eng::GameObject* obj = nullptr;
    // References to destroyed copies are thrown away on the way. With a queue of [destroyed, B,
    // C], B is handed out and C stays.
    while (!queue.empty() && !obj) {
        obj = queue.front().get();
        queue.pop_front();
        if (obj && obj->destroyed()) obj = nullptr;
    }
    // An empty queue makes the pool grow by one copy, with no upper limit. The new copy joins the
    // queue when it is switched off.
    if (!obj) obj = makeCopy(type);
    if (obj) obj->setActive(true);
    return obj;
}

void DynamicObjectPoolManager::ReturnToPool(PoolType type, eng::GameObject* obj) {
    if (!obj) return;
    auto it = poolDict_.find(type);
    if (it == poolDict_.end()) {
        world().destroy(obj);
        return;
    }
    // If the copy is still active, switching it off runs its watcher, which calls this method
    // again. The inner call queues the copy, and the search below then stops the outer call from
    // adding it a second time.
    obj->setActive(false);
    if (obj->parent() != &gameObject()) obj->setParent(&gameObject(), false);
    auto& queue = it->second;
    // A copy returned twice would be handed to two users at once: queue it once.
    for (auto& q : queue)
        if (q.get() == obj) return;
    queue.emplace_back(obj);
}

void DynamicObjectPoolManager::AttachWatcher(eng::GameObject* obj, PoolType type) {
    auto* w = obj->getComponent<PooledObjectWatcher>();
    if (!w) w = obj->addComponent<PooledObjectWatcher>();
    w->poolType = type;
}

void DynamicObjectPoolManager::HandleDestroyed(PoolType type) {
    // A replacement is wanted only while this manager is the live one and knows the type;
    // otherwise teardown would create new objects.
    if (IsShuttingDown || Instance != this || !templateDict_.count(type)) return;
    if (auto* c = makeCopy(type)) poolDict_[type].emplace_back(c);
}

size_t DynamicObjectPoolManager::queued(PoolType type) const {
    auto it = poolDict_.find(type);
    if (it == poolDict_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](auto& r) { return r && !r->destroyed(); }));
}

eng::GameObject* DynamicObjectPoolManager::GetObject(eng::World& world, PoolType type) {
    if (auto* m = Instance; m && !m->IsShuttingDown) {
        if (auto* o = m->GetFromPool(type)) return o;
    }
    // Also reached when the type is not registered or no copy could be made. This object gets no
    // watcher, which is how ReturnObject() knows to destroy it rather than pool it.
    auto* obj = world.createObject(poolTypeName(type));
    obj->addComponent<eng::SpriteRenderer>()->sortingLayer = "Effect";
    return obj;
}

void DynamicObjectPoolManager::ReturnObject(eng::World& world, PoolType type,
                                            eng::GameObject* obj) {
    if (!obj) return;
    if (auto* m = Instance; m && obj->getComponent<PooledObjectWatcher>())
        m->ReturnToPool(type, obj);
    else
        world.destroy(obj);
}

void PooledObjectWatcher::onDisable() {
    auto* m = DynamicObjectPoolManager::Instance;
    // A copy being destroyed must not go back into the queue; onDestroy() deals with it by asking
    // for a replacement.
    if (!m || gameObject().destroyed() || m->IsShuttingDown) return;
    m->ReturnToPool(poolType, &gameObject());
}

void PooledObjectWatcher::onDestroy() {
    auto* m = DynamicObjectPoolManager::Instance;
    if (m && !m->IsShuttingDown && !m->gameObject().destroyed()) m->HandleDestroyed(poolType);
}

void SwitchOffAfter::onEnable() {
    // The timer holds a reference instead of a raw pointer, so it does nothing if the object is
    // gone by then.
    eng::Ref<eng::GameObject> self(&gameObject());
    invoke("switchOff", seconds, [self] {
        if (auto* o = self.get()) o->setActive(false);
    });
}

// Without this, an old timer could cut the next use short. With seconds = 1, an effect switched
// off at 0.4 and reused at 0.5 would go dark at 1.0, after half its time.
void SwitchOffAfter::onDisable() { cancelInvoke("switchOff"); }

LAWN_COMPONENT(DynamicObjectPoolManager)
LAWN_COMPONENT(PooledObjectWatcher)
LAWN_COMPONENT(SwitchOffAfter)
LAWN_STATICS(DynamicObjectPoolManager)
