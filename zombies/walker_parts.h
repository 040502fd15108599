#pragma once
// Small helpers the walker kinds share: animation parameters that may be missing, parts found by
// any of their names, and one-off effects that clean up after themselves.
#include <initializer_list>
#include <string>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/objects.h"

class Zombie;

namespace walker_parts {
void setBool(const Zombie& z, const char* param, bool v);
bool getBool(const Zombie& z, const char* param);
// The first descendant of `z` named by one of `names`.
eng::GameObject* find(const Zombie& z, std::initializer_list<const char*> names);
void showRenderer(eng::GameObject* o, bool on);
void setSprite(eng::GameObject* o, const std::string& sprite);
// A copy of `tmpl` at `at` (skipped in performance mode), removed after `lifetime` seconds.
eng::GameObject* effect(const std::string& tmpl, eng::Vec2 at, double lifetime = 2.0);
// The row's walker height of the level record (0 without one).
float rowY(int32_t row);
int32_t lastRow();
}  // namespace walker_parts
