/*
 * Builds the level tables for the adventure, environment and mini-game modes. Each table is filled
 * by a lambda on the first call and kept for the life of the program, so callers may hold the
 * returned reference. The order of the add calls is the order in which a caller walks the levels,
 * and the 换页符 entries split that walk into rows.
 */
#include "frontend/level_catalogue.h"

#include "platform/statics.h"

namespace {
void 添加冒险模式(InsertionMap<冒险信息>& m, int level, std::string name, NormalGameType t) {
    m.add(level, {std::move(name), t});
}
void 添加环境模式(InsertionMap<环境信息>& m, int level, std::string name, EnvironmentType t) {
    m.add(level, {std::move(name), t});
}
}  // namespace

const InsertionMap<冒险信息>& 关卡返回代码::冒险模式() {
    static const InsertionMap<冒险信息> m = [] {
        InsertionMap<冒险信息> out;
        for (int i = 1; i <= 9; ++i)
            添加冒险模式(out, i, "1 - " + std::to_string(i), NormalGameType::草地白天);
        添加冒险模式(out, 换页符, "换页符", NormalGameType::草地白天);
        // Numbering restarts after the break: level 10 is named \"2 - 1\" and level 16 \"2 - 7\".
        for (int i = 10; i <= 16; ++i)
            添加冒险模式(out, i, "2 - " + std::to_string(i - 9), NormalGameType::草地夜晚);
        return out;
    }();
    return m;
}

const InsertionMap<环境信息>& 关卡返回代码::环境模式() {
    static const InsertionMap<环境信息> m = [] {
        InsertionMap<环境信息> out;
        const char* names[] = {"森林 - 1 - 1", "森林 - 1 - 2", "森林 - 1 - 3",
                               "森林 - 1 - 4", "森林 - 1 - 5", "森林 - 1 - 6",
                               "森林 - 2 - 1", "森林 - 2 - 2", "森林 - 3 - 1"};
        // Keys run from 51 to 59, and the loop bound must match the number of names.
        for (int i = 0; i < 9; ++i) 添加环境模式(out, 51 + i, names[i], EnvironmentType::Forest);
        添加环境模式(out, 71, "雪地 - 1 - 1", EnvironmentType::SnowIce);
        添加环境模式(out, 换页符, "换页符", EnvironmentType::Day);
        添加环境模式(out, 81, "钢铁 - 1 - 1", EnvironmentType::Steel);
        添加环境模式(out, 300, "测试关卡", EnvironmentType::Steel);
        添加环境模式(out, 241, "随机礼盒", EnvironmentType::Other);
        return out;
    }();
    return m;
}

const InsertionMap<std::string>& 关卡返回代码::小游戏模式() {
    static const InsertionMap<std::string> m = [] {
        InsertionMap<std::string> out;
        out.add(242, "真正的排山倒海！");
        out.add(243, "排山倒海");
        out.add(244, "树桩的梦想·一");
        out.add(245, "树桩的梦想·二");
        out.add(246, "树桩的梦想·三");
        out.add(247, "树桩的梦想·娱乐模式");
        out.add(248, "滑步的诀窍！");
        out.add(253, "狂轰滥炸！·一");
        out.add(换页符, "换页符");
        // The name carries colour markup and a line break, so whatever displays it must handle
        // rich text.
        out.add(201, "<color=red>琥珀联动：\n辣椒机枪射手！</color>");
        out.add(202, "<color=green>松塔联动：\n树人僵尸！</color>");
        return out;
    }();
    return m;
}

LAWN_STATICS(关卡返回代码)
