/*
 * Creates a fresh crater object for each request and destroys it on return, so nothing is reused
 * and the requested type has no effect.
 */
#include "lawn/standins/effect_pool_standin.h"

#include "platform/render.h"
#include "platform/world.h"

eng::GameObject* DynamicObjectPoolManager::GetObject(eng::World& world, PoolType) {
    auto* obj = world.createObject("NormalCrater");
    auto* sr = obj->addComponent<eng::SpriteRenderer>();
    sr->sortingLayer = "Default";
    return obj;
}

void DynamicObjectPoolManager::ReturnObject(eng::World& world, PoolType, eng::GameObject* obj) {
    if (obj) world.destroy(obj);
}
