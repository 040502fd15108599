#pragma once
// A walker's status records: what has been done to it (debuffs) and what it carries (buffs).
// Plain values; the walker's status operations change them.
#include <cstdint>

#include "zombies/walker_flag.h"

struct 僵尸debuff {
    float 减速 = 0;           // length of the last slow; stays set after the slow ends
    int32_t 中毒 = 0;         // poison layers, never below 0
    WalkerFlag 魅惑 = false;  // fights for the player
    bool 狂暴 = false;        // berserk
    bool 冻结 = false;        // declared; nothing reads it yet
};

struct 僵尸buff {
    bool 隐匿 = false;  // projectiles and the squash pass it by
    int32_t 坚韧 = 0;   // toughness layers
    bool 免疫秒杀 = false;
    bool 免疫冰冻 = false;
    bool 免疫魅惑 = false;
};

// Tints of the status states (the walkers' "_BlendColor").
enum class 僵尸材质状态 : int32_t { 正常 = 0, 减速 = 1, 中毒 = 3, 魅惑 = 4, 狂暴 = 5 };
