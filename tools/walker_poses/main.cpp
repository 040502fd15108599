// lawn-walker-poses [NAME...]: stands each catalogue walker (or the named ones) in a world of its
// own, lets it put on its looks, then stills it in its idle pose and prints every visible part as
// one JSON line: sprite, centre, size, rotation, flips and colour, in drawing order. The almanac
// pictures are composed from these parts by tools/art/walker_pictures.py.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/json.h"
#include "platform/render.h"
#include "platform/world.h"
#include "zombies/zombie.h"
#include "zombies/zombie_struct.h"

namespace {

struct Part {
    int layer, order, index;
    eng::Json json;
};

// Walks depth first, a parent before its children, which fixes the order that the stable sort in
// main keeps for ties. groupLayer is -1 until a SortingGroup is met; an inner group replaces the
// outer one's values for its subtree. An inactive object ends the walk for all below it.
void collect(eng::GameObject& o, std::vector<Part>& out, int groupLayer, int groupOrder) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.getComponent<eng::SortingGroup>()) {
        groupLayer = eng::sorting::layerIndex(g->sortingLayer);
        groupOrder = g->sortingOrder;
    }
    for (auto* sr : o.getComponents<eng::SpriteRenderer>()) {
        if (!sr->enabled() || sr->sprite.empty()) continue;
        const eng::Vec2 size = sr->worldSize();
        if (size.x <= 0 || size.y <= 0) continue;
        const eng::Vec2 scale = o.lossyScale();
        const eng::Vec2 base = size;
        // The object's position marks the sprite's pivot, so the centre lies off it by the pivot's
        // distance from the middle: pivot y 0 on a sprite 2 high gives +1. A mirrored scale turns
        // the offset round, and this has to happen before the rotation.
        const eng::Vec2 offset{(0.5f - sr->pivot.x) * base.x * (scale.x < 0 ? -1.f : 1.f),
                               (0.5f - sr->pivot.y) * base.y * (scale.y < 0 ? -1.f : 1.f)};
        const eng::Vec2 centre = o.position() + offset.rotated(o.rotation());
        const eng::Color c = sr->finalColor();
        // A mirrored scale and a set flip cancel each other out, hence the != in both flips.
        eng::Json j = {{"sprite", sr->sprite},
                       {"centre", {centre.x, centre.y}},
                       {"size", {size.x, size.y}},
                       {"rotation", o.rotation()},
                       {"flipX", sr->flipX != (scale.x < 0)},
                       {"flipY", sr->flipY != (scale.y < 0)},
                       {"colour", {c.r, c.g, c.b, c.a}}};
        const int layer = groupLayer >= 0 ? groupLayer : eng::sorting::layerIndex(sr->sortingLayer);
        // The group's order outweighs the sprite's own: group order 2 with sprite order -5 gives
        // 199995, still above group order 1 as long as sprite orders stay within 50000 of zero.
        const int order =
            groupLayer >= 0 ? groupOrder * 100000 + sr->sortingOrder : sr->sortingOrder;
        out.push_back({layer, order, static_cast<int>(out.size()), std::move(j)});
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out, groupLayer, groupOrder);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> wanted(argv + 1, argv + argc);
    for (int id = 0; id < 4000; ++id) {
        const ZombieStruct z = ZombieStructManager::GetZombieStructById(id);
        // An id of 0 in the result is taken to mean that the catalogue has no such entry.
        if (z.id == 0) continue;
        if (!wanted.empty() &&
            std::find(wanted.begin(), wanted.end(), z.zombieName) == wanted.end())
            continue;
        // A new world for each walker keeps the objects of the previous one out of this picture.
        eng::World world;
        world.makeCurrent();
        auto* walker = world.spawn("Prefabs/Zombies/" + z.zombieName, eng::Vec2{0, 0});
        if (!walker) {
            std::fprintf(stderr, "no template for %s\n", z.zombieName.c_str());
            continue;
        }
        world.tick(1.0 / 60);  // the walker's own start puts on its looks
        // Once its Zombie behaviour is gone, nothing in it can work against the idle pose set
        // below. This has to wait until after the first tick, which needs the behaviour for the
        // looks.
        for (auto* behaviour : walker->getComponents<Zombie>()) world.destroy(behaviour);
        if (auto* a = walker->getComponentInChildren<eng::Animator>(true);
            a && a->hasParameter("Idle")) {
            a->setBool("Idle", true);
            if (a->hasParameter("Walk")) a->setBool("Walk", false);
        }
        // 40 ticks are two thirds of a second, time for the animator to blend into the idle pose.
        // The walker is then put back at the origin, so the printed centres are relative to it.
        for (int i = 0; i < 40; ++i) world.tick(1.0 / 60);
        walker->setLocalPosition({0, 0});
        world.tick(1.0 / 60);
        std::vector<Part> parts;
        collect(*walker, parts, -1, 0);
        std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
        });
        eng::Json line = {{"name", z.zombieName}, {"parts", eng::Json::array()}};
        for (auto& p : parts) line["parts"].push_back(std::move(p.json));
        std::printf("%s\n", line.dump().c_str());
    }
    return 0;
}
