#pragma once
// What the lobbers need from the detection region, the lobbed projectile and the walker.
#include <vector>

#include "platform/objects.h"

class Plant;

namespace lob {
// The walkers listed by the plant's detection region; null when the region has no list.
std::vector<eng::Ref<eng::GameObject>>* regionList(eng::GameObject* region);
int rowOf(const eng::GameObject& walker);  // -1 for anything but a walker
// Sends a freshly spawned lobbed projectile at `target`.
void launch(eng::GameObject& shot, eng::GameObject& target, Plant& thrower, int row);
}  // namespace lob
