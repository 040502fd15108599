#pragma once
// The level catalogue of the three modes, in the order the level select walks them, and the
// mode and almanac page chosen on the main menu. A negative key is a row break, not a level.
#include <string>
#include <utility>
#include <vector>

#include "plants/plant_struct.h"

enum class 游戏模式 { 冒险模式 = 0, 小游戏模式 = 1, 无尽模式 = 2, 环境模式 = 3 };
enum class 图鉴模式 { 植物图鉴 = 0, 僵尸图鉴 = 1 };
enum class NormalGameType { 草地白天 = 0, 草地夜晚 = 1 };

struct 冒险信息 {
    std::string Name;
    NormalGameType Type = NormalGameType::草地白天;
};
struct 环境信息 {
    std::string Name;
    EnvironmentType Type = EnvironmentType::Forest;
};

// An ordered map that keeps insertion order (the catalogues are short).
template <class V>
class InsertionMap {
  public:
    void add(int key, V value) { items_.emplace_back(key, std::move(value)); }
    bool contains(int key) const {
        for (auto& [k, v] : items_)
            if (k == key) return true;
        return false;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    size_t size() const { return items_.size(); }

  private:
    std::vector<std::pair<int, V>> items_;
};

class 关卡返回代码 {
  public:
    static const InsertionMap<冒险信息>& 冒险模式();
    static const InsertionMap<环境信息>& 环境模式();
    static const InsertionMap<std::string>& 小游戏模式();
    static inline ::游戏模式 游戏模式 = ::游戏模式::冒险模式;
    static inline ::图鉴模式 图鉴模式 = ::图鉴模式::植物图鉴;

    static constexpr int 换页符 = -1;

    static void resetStatics() {
        游戏模式 = ::游戏模式::冒险模式;
        图鉴模式 = ::图鉴模式::植物图鉴;
    }
};
